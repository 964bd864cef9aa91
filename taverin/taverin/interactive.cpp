#include "taverin/taverin/batch.h"

// The window comes with the interactive start-up; until then a start
// without arguments does nothing.
int RunInteractive() { return 0; }
