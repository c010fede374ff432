// SPDX-License-Identifier: GPL-3.0-or-later
// labkey: the teacher's answer key. For each identification it prints the table that a fresh
// start of the lab's program shows after "ВВОД" with that text, computed by the programs' own
// core and labs.
#include <unistd.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <new>
#include <string>
#include <vector>

#include "all_lab_tables.h"
#include "check.h"
#include "check_roster.h"
#include "check_settings.h"
#include "command_line.h"
#include "conventions.h"
#include "failure.h"
#include "format_settings.h"
#include "gradebook_writer.h"
#include "identification_list.h"
#include "key_output.h"
#include "key_writers.h"
#include "key_writing.h"
#include "lab_results_table.h"
#include "parallel_records.h"

namespace physlabs::labkey {
namespace {

// Under Node.js the C library takes every standard stream for a terminal; Node.js knows.
bool StandardInputIsTerminal() {
#if defined(__EMSCRIPTEN__)
  return EM_ASM_INT({ return require('tty').isatty(0) ? 1 : 0; }) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

std::vector<std::string> ReadIdentifications(const LineDecoder& decoder) {
  if (StandardInputIsTerminal()) {
    std::fputs("labkey: reading one identification a line until Ctrl+D\n", stderr);
  }
  IdentificationList list = SplitIdentifications(ReadStandardInput(), decoder);
  if (list.EmptyLines > 0) {
    std::fprintf(stderr, "labkey: skipped %zu empty line%s\n", list.EmptyLines,
                 list.EmptyLines == 1 ? "" : "s");
  }
  return std::move(list.Identifications);
}

// The course's conventions: the defaults, over which the file is read. A file may set the
// settings of every lab and of the check; each part takes those of its own.
results::Conventions CourseConventions(const Options& options) {
  results::Conventions all(AllSettings());
  if (options.ConventionsFile) {
    std::ifstream file(*options.ConventionsFile, std::ios::binary);
    std::stringstream text;
    if (!file || !(text << file.rdbuf())) {
      throw Failure("cannot read the conventions " + *options.ConventionsFile + ": " + SystemReason(errno));
    }
    all.Read(text.str(), *options.ConventionsFile);
  }
  return all;
}

std::string ReadFileText(const std::string& path, const std::string& what) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  if (!file || !(text << file.rdbuf())) throw Failure("cannot read " + what + " " + path + ": " + SystemReason(errno));
  return text.str();
}

// The reported results from standard input, graded on every processor, the gradebook to
// standard output and the lines that could not be read to standard error.
int Check(const Options& options, const TFormatSettings& format, const results::Conventions& course,
          const ResultsContext& results) {
  const LineDecoder decoder(options.InputEncoding);
  std::optional<Roster> roster;
  if (options.RosterFile) {
    roster.emplace(SplitIdentifications(ReadFileText(*options.RosterFile, "the roster"), LineDecoder(options.RosterEncoding),
                                        "the roster " + *options.RosterFile)
                       .Identifications);
  }
  const CheckInput input{*options.Lab, format, results, CheckSettingsOf(course),
                         roster ? &*roster : nullptr};
  const std::string reported = ReadStandardInput();
  const Gradebook gradebook = CheckReportedResults(
      input, reported, decoder, [](std::size_t count, const std::function<void(std::size_t)>& each) {
        WriteRecordsInParallel(count, [&](std::size_t i, std::string&) { each(i); }, [](std::string&) {});
      });
  KeyOutput output("the verdicts");
  WriteGradebook(gradebook, options, format, course, output, WriteRecordsInParallel);
  output.Close();
  return ReportGradebook(gradebook, options);
}

int Run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fputs(Usage(AllLabTables()).c_str(), stderr);
    return 2;
  }
  const Options options = ParseCommandLine(arguments, AllLabTables());
  KeyOutput output;
  if (options.Help || options.Version) {
    output.Write(options.Help ? Usage(AllLabTables()) : "labkey (physlabs) " PHYSLABS_VERSION "\n");
    output.Close();
    return 0;
  }
  if (options.PrintConventions) {
    output.Write(results::CommentedConventions(ConventionsSettingsOf(options.Lab)));
    output.Close();
    return 0;
  }
  TFormatSettings format = FormatSettingsFromUserLocale();
  if (options.DecimalSeparator) format.DecimalSeparator = *options.DecimalSeparator;
  if (options.ThousandSeparator) format.ThousandSeparator = *options.ThousandSeparator;
  std::optional<ResultsContext> results;
  std::optional<results::Conventions> course;
  if (options.Results || options.Check) {
    course.emplace(CourseConventions(options));
    results.emplace(ResultsContext{ResultsOf(*options.Lab), course->For(results::SettingsOf(ResultsOf(*options.Lab))),
                                   format.DecimalSeparator});
  }
  if (options.Check) return Check(options, format, *course, *results);

  const LineDecoder decoder(options.InputEncoding);
  const std::vector<std::string> texts = options.All              ? AllEndings()
                                         : !options.Texts.empty() ? options.Texts
                                                                  : ReadIdentifications(decoder);

  WriteKey(options, texts, format, results ? &*results : nullptr, output, WriteRecordsInParallel);
  output.Close();
  return 0;
}

}  // namespace
}  // namespace physlabs::labkey

int main(int argc, char* argv[]) {
  using namespace physlabs::labkey;
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::fprintf(stderr, "labkey: %s\n%s", e.what(), Usage(physlabs::AllLabTables()).c_str());
    return 2;
  } catch (const physlabs::results::ConventionsError& e) {  // FILE:LINE: what is wrong
    std::fprintf(stderr, "labkey: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fputs("labkey: out of memory\n", stderr);
  } catch (const std::exception& e) {  // a Failure, the system's, or one that no table makes
    std::fprintf(stderr, "labkey: %s\n", e.what());
  } catch (...) {
    std::fputs("labkey: an unknown failure\n", stderr);
  }
  return 1;
}
