// The help manager: help instances over a help library, shown in a help
// window with back, forward and the index.
//
// A library is a program path or a bare file name; a bare name is searched
// along the setting "helppath" (directories separated by ";"), by default the
// program's directory and its language/<ll> directories.
//
// Test setting: help_record = <file> appends one line per panel shown
// ("panel <id> <title>", "index", "using", "missing <id>") and nothing is
// put on screen.
//
// Fault seam: hostCreateHelpInstance, hostAssociateHelp.
#pragma once

#include <cstdint>

#include "host/window/window.h"

struct HostHelp;
using HHELP = HostHelp*;

struct HelpInit {
  const char* tutorial;      // nullptr: none
  uint32_t helpTableId;      // id of the help table (kept; panels are shown by id)
  HMODULE helpTableModule;   // nullptr: none named
  HMODULE actionBarModule;   // nullptr: none
  const char* title;         // the help window's title (queue code page)
  bool showPanelIds;         // the panel id in the window's title
  const char* library;       // path or bare name of the help library
};

// Help-instance return codes (*rc).
enum : uint32_t {
  kHelpOk = 0,
  kHelpNoLibrary = 0x1001,   // the library cannot be found or read
  kHelpBadLibrary = 0x1002,  // it is not a help library
  kHelpBadArgument = 0x1003,
};

// Creates an instance and loads the library. nullptr (and *rc non-zero) on
// failure; *rc may be non-zero for an instance that came back too.
HHELP hostCreateHelpInstance(HCONN conn, const HelpInit* init, uint32_t* rc);
bool hostDestroyHelpInstance(HHELP help);
// Binds it to a frame window (or hostDesktop()); its help window is owned by it.
bool hostAssociateHelp(HHELP help, HWIN frame);
// Shows panel id; panel 0 is the how-to-use-help panel. false when unknown.
bool hostHelpDisplayPanel(HHELP help, uint32_t panelId);
bool hostHelpShowIndex(HHELP help);
// The help window, once shown (nullptr before).
HWIN hostHelpWindow(HHELP help);
// The panel on display (0 = how to use help), kHelpNoPanel when none.
constexpr uint32_t kHelpNoPanel = 0xFFFFFFFFu;
uint32_t hostHelpCurrentPanel(HHELP help);
