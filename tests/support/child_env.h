// The environment a test gives the programs it starts.
#pragma once

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern "C" char** environ;

namespace testenv {

using Env = std::map<std::string, std::string>;

// This process's environment; without LC_*, LANG and LANGUAGE when
// withoutLocale, so that a run sees only the locale the test gives it.
inline Env Current(bool withoutLocale) {
  Env env;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq == std::string::npos) continue;
    std::string key = kv.substr(0, eq);
    if (withoutLocale && (key.rfind("LC_", 0) == 0 || key == "LANG" || key == "LANGUAGE"))
      continue;
    env[key] = kv.substr(eq + 1);
  }
  return env;
}

// Sets each variable of changes in env; an empty value unsets it.
inline void Apply(Env& env, const Env& changes) {
  for (const auto& [k, v] : changes) {
    if (v.empty())
      env.erase(k);
    else
      env[k] = v;
  }
}

// env as posix_spawn takes it: "key=value" strings and the null-ended
// array pointing into them (kept in place, so not copied).
struct Block {
  explicit Block(const Env& env) {
    for (const auto& [k, v] : env) strings.push_back(k + "=" + v);
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  char** envp() { return pointers.data(); }

  std::vector<std::string> strings;
  std::vector<char*> pointers;
};

}  // namespace testenv
