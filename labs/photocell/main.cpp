// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "photocell_lab.h"

// Runs the photocell lab; the runner's result becomes the exit code.
int main(int argc, char* argv[]) {
  return physlabs::RunLabProgram(argc, argv, physlabs::photocell::Lab());
}
