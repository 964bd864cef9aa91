/*
 * Ties the writer tests to the running test's host root. Settings are appended to its settings.ini
 * and reloaded at once, and the WIN.INI path is given only after a profile read has made its
 * directory.
 */
#include "tests/writers/host_env.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/kernel/kernel.h"
#include "host/kernel/settings.h"
#include "tests/support/host_root.h"
#include "tests/support/peer.h"

const std::string& TestRoot() { return testroot::Dir(); }

void AddSetting(const std::string& key, const std::string& value) {
  std::ofstream out(hostRoot() + "/settings.ini", std::ios::app);
  out << key << " = " << value << "\n";
  // The line must reach the disk before the reload reads the file.
  out.close();
  hostReloadSettings();
}

std::string Profile(const char* app, const char* key) { return peer::Profile(app, key); }

std::string WinIniPath() {
  Profile("VX_INSTALL", "WINHSP_LOCATION");  // first use makes C:\WINHSP
  return hostPath("C:\\WINHSP\\WIN.INI");
}
