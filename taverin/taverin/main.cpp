/*
 * Brackets the run between hostStart and hostEnd; with arguments it is a batch run, otherwise
 * interactive, and that run's result becomes the exit status.
 */
#include "host/kernel/lifecycle.h"
#include "taverin/taverin/batch.h"

int main(int argc, char** argv) {
  hostStart();
  int status = argc > 1 ? RunBatch(argc, argv) : RunInteractive();
  hostEnd();
  return status;
}
