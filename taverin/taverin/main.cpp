#include "taverin/taverin/batch.h"

int main(int argc, char** argv) {
  if (argc > 1) return RunBatch(argc, argv);
  return RunInteractive();
}
