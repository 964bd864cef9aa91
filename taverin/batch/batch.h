#pragma once

// Walks the command line and runs its actions; returns the exit status.
int RunBatch(int argc, char** argv);
