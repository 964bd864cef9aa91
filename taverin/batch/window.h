// The window part of the program: a module beside the executable, loaded
// when the program starts without arguments, so that a command-line run
// never maps the window system.
#pragma once

inline constexpr char kWindowPartFile[] = "taverin-window.so";
inline constexpr char kWindowPartEntry[] = "TaverinWindowMain";

// The module's one entry point: runs the interactive program and returns its
// exit status.
extern "C" int TaverinWindowMain();
using WindowPartMain = int (*)();
