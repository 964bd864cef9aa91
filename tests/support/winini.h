// Reading a WIN.INI text as the tests check it.
#pragma once

#include <string>

namespace testini {

// The value of key in the [intl] lines of a WIN.INI text (CR LF lines);
// "<none>" without such a line.
inline std::string IntlValue(const std::string& ini, const std::string& key) {
  size_t at = ini.find("\r\n" + key + "=");
  if (at == std::string::npos) return "<none>";
  at += 2 + key.size() + 1;
  return ini.substr(at, ini.find("\r\n", at) - at);
}

}  // namespace testini
