#include "tests/writers/host_env.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

const std::string& TestRoot() { return testroot::Dir(); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

void AddSetting(const std::string& key, const std::string& value) {
  std::ofstream out(hostRoot() + "/settings.ini", std::ios::app);
  out << key << " = " << value << "\n";
  out.close();
  hostReloadSettings();
}

std::string Profile(const char* app, const char* key) { return peer::Profile(app, key); }

std::string WinIniPath() {
  Profile("VX_INSTALL", "WINHSP_LOCATION");  // first use makes C:\WINHSP
  return hostPath("C:\\WINHSP\\WIN.INI");
}
