// The entry point of the window part; the executable finds it by name.
#include "taverin/batch/window.h"

#include "taverin/taverin/mainwin.h"

extern "C" int TaverinWindowMain() { return RunInteractive(); }
