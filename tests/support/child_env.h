// The environment a test gives the programs it starts.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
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

// Runs args[0] (a path, or with searchPath a name along PATH) with env, its
// standard output and error written to outPath and errPath; its exit status,
// 128 + the signal when killed, -1 when it did not start.
inline int SpawnAndWait(const std::vector<std::string>& args, const Env& env,
                        const std::string& outPath, const std::string& errPath,
                        bool searchPath) {
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  Block environment(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int result = -1;
  pid_t pid = 0;
  const int spawned =
      searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.envp())
                 : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.envp());
  if (spawned == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace testenv
