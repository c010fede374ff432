// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "plate_lab.h"

// Runs the plate lab; the runner's result becomes the exit code.
int main(int argc, char* argv[]) {
  return physlabs::RunLabProgram(argc, argv, physlabs::plate::Lab());
}
