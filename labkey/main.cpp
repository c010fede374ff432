// SPDX-License-Identifier: GPL-3.0-or-later
// labkey: the teacher's answer key. For each identification it prints the table that a fresh
// start of the lab's program shows after "ВВОД" with that text, computed by the programs' own
// core and labs.
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "all_lab_tables.h"
#include "checked_output.h"
#include "command_line.h"
#include "failure.h"
#include "format_settings.h"
#include "identification_list.h"
#include "key_run.h"
#include "parallel_records.h"

namespace physlabs::labkey {
namespace {

// Under Node.js the C library takes every standard stream for a terminal; Node.js knows.
bool StandardInputIsTerminal() {
#if defined(__EMSCRIPTEN__)
  // Asks about descriptor 0 through JavaScript; the ternary turns the answer into the int that
  // EM_ASM_INT returns.
  return EM_ASM_INT({ return require('tty').isatty(0) ? 1 : 0; }) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

std::vector<std::string> ReadIdentifications(const LineDecoder& decoder) {
  // The prompt goes to standard error, as the note on skipped lines does, so that a redirected
  // standard output stays free of both.
  if (StandardInputIsTerminal()) {
    std::fputs("labkey: reading one identification a line until Ctrl+D\n", stderr);
  }
  IdentificationList list = SplitIdentifications(ReadStandardInput(), decoder);
  if (list.EmptyLines > 0) {
    std::fprintf(stderr, "labkey: skipped %zu empty line%s\n", list.EmptyLines,
                 list.EmptyLines == 1 ? "" : "s");
  }
  // A member of a local is not moved on return by itself: without std::move the whole list would
  // be copied.
  return std::move(list.Identifications);
}

std::string ReadFileText(const std::string& path, const std::string& what) {
  // Binary, so that no platform translates line ends and the text keeps the file's own bytes.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  if (!file || !(text << file.rdbuf())) throw Failure("cannot read " + what + " " + path + ": " + SystemReason(errno));
  return text.str();
}

// Returns 2 with the usage on standard error when there are no arguments, 0 after --help or
// --version, otherwise the code of RunKey; exceptions pass through to main.
int Run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fputs(Usage(AllLabTables()).c_str(), stderr);
    return 2;
  }
  const Options options = ParseCommandLine(arguments, AllLabTables());
  KeyOutput output(options.Check ? "the verdicts" : "the key");
  if (options.Help || options.Version) {
    output.Write(options.Help ? Usage(AllLabTables()) : "labkey (physlabs) " PHYSLABS_VERSION "\n");
    output.Close();
    return 0;
  }
  // Given in the order of KeySources' members. Nothing is read yet: the two lambdas only fix the
  // noun for the error message, such as "the roster".
  const KeySources sources{
      ReadIdentifications,
      ReadStandardInput,
      [](const std::string& path) { return ReadFileText(path, "the conventions"); },
      [](const std::string& path) { return ReadFileText(path, "the roster"); },
  };
  return RunKey(options, FormatSettingsFromUserLocale(), sources, output, {WriteRecordsInParallel, RunIndicesInParallel});
}

}  // namespace
}  // namespace physlabs::labkey

int main(int argc, char* argv[]) {
  using namespace physlabs::labkey;
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (...) {
    const RunFailure failure = CurrentRunFailure();
    // Printed inside the handler, while Message still points into a live exception. The temporary
    // usage text lasts until fprintf returns, so its c_str() stays valid for the call.
    std::fprintf(stderr, "labkey: %s\n%s", failure.Message, failure.BadUsage ? Usage(physlabs::AllLabTables()).c_str() : "");
    return failure.ExitCode;
  }
}
