// SPDX-License-Identifier: GPL-3.0-or-later
#include "key_run.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>

#include "check_roster.h"
#include "check_settings.h"
#include "conventions.h"
#include "gradebook_writer.h"
#include "input_text.h"
#include "key_forms.h"
#include "lab_click.h"
#include "results_of_lab.h"
#include "roster_list.h"
#include "write_key.h"

namespace physlabs::labkey {
namespace {

// The course's conventions: the defaults, over which the file is read. A file may set the
// settings of every lab and of the check; each part takes those of its own.
results::Conventions CourseConventions(const Options& options, const KeySources& sources) {
  results::Conventions all(AllSettings());
  if (options.ConventionsFile) all.Read(sources.Conventions(*options.ConventionsFile), *options.ConventionsFile);
  return all;
}

// The reported results graded, the gradebook to `output` and the lines that could not be read
// to standard error.
int Check(const Options& options, const TFormatSettings& format, const results::Conventions& course,
          const ResultsContext& results, const KeySources& sources, KeyOutput& output, const KeyRunners& runners) {
  // Where no encoding is named, a file that is not UTF-8 is read as Windows-1251, and said so.
  auto text = [](std::string bytes, bool named, const std::string& encoding, const std::string& source) {
    InputText read = ReadInputText(std::move(bytes), named ? std::optional(encoding) : std::nullopt, source);
    if (read.Note) std::fprintf(stderr, "labkey: %s\n", read.Note->c_str());
    return read;
  };
  std::optional<Roster> roster;
  if (options.RosterFile) {
    const std::string source = "the roster " + *options.RosterFile;
    const InputText list =
        text(sources.Roster(*options.RosterFile), options.RosterEncodingGiven, options.RosterEncoding, source);
    // The labs of the record book's digits take a number: a report names his student by the
    // table it gives.
    TableKeyFunction tableOf;
    if (options.Lab->Identification == Identification::RecordBookDigits) {
      tableOf = [&lab = *options.Lab, format](const std::string& identification) -> std::optional<std::string> {
        const ClickOutcome click = ClickAfterStartup(lab, identification, format);
        if (click.Error) return std::nullopt;
        std::string cells;
        for (const auto& column : click.Table.Cells) {
          for (const std::string& cell : column) cells += cell + '\n';
        }
        return cells;
      };
    }
    roster.emplace(ReadRosterList(list.Text, LineDecoder(list.Encoding), source), std::move(tableOf));
  }
  const CheckInput input{*options.Lab, format, results, CheckSettingsOf(course), roster ? &*roster : nullptr};
  const InputText reported = text(sources.Reported(), options.InputEncodingGiven, options.InputEncoding, "standard input");
  const LineDecoder decoder(reported.Encoding);
  Gradebook gradebook = CheckReportedResults(input, reported.Text, decoder, runners.Indices);
  WriteGradebook(gradebook, options, format, course, output, runners.Rows);
  output.Close();
  const int code = ReportGradebook(gradebook, options);
  // The rows' strings freed on all processors, as they were made: in one thread, freeing a
  // hundred thousand rows takes as long as writing them.
  runners.Indices(gradebook.Rows.size(), [&](std::size_t i) { gradebook.Rows[i] = {}; });
  return code;
}

}  // namespace

int RunKey(const Options& options, TFormatSettings format, const KeySources& sources, KeyOutput& output,
           const KeyRunners& runners) {
  if (options.PrintConventions) {
    output.Write(results::CommentedConventions(ConventionsSettingsOf(options.Lab)));
    output.Close();
    return 0;
  }
  if (options.Lab == nullptr) throw UsageError("no lab named");
  if (options.DecimalSeparator) format.DecimalSeparator = *options.DecimalSeparator;
  if (options.ThousandSeparator) format.ThousandSeparator = *options.ThousandSeparator;
  std::optional<ResultsContext> results;
  std::optional<results::Conventions> course;
  if (options.Results || options.Check) {
    course.emplace(CourseConventions(options, sources));
    results.emplace(ResultsContext{ResultsOf(*options.Lab), course->For(results::SettingsOf(ResultsOf(*options.Lab))),
                                   format.DecimalSeparator});
  }
  if (options.Check) return Check(options, format, *course, *results, sources, output, runners);

  const LineDecoder decoder(options.InputEncoding);
  const std::vector<std::string> texts = options.All              ? AllEndings()
                                         : !options.Texts.empty() ? options.Texts
                                                                  : sources.Identifications(decoder);
  WriteKey(options, texts, format, results ? &*results : nullptr, output, runners.Rows);
  output.Close();
  return 0;
}

RunFailure CurrentRunFailure() {
  try {
    throw;
  } catch (const UsageError& e) {
    return {2, e.what(), true};
  } catch (const results::ConventionsError& e) {
    return {2, e.what(), false};
  } catch (const std::bad_alloc&) {
    return {1, "out of memory", false};
  } catch (const std::exception& e) {  // a Failure, the system's, or one that no table makes
    return {1, e.what(), false};
  } catch (...) {
    return {1, "an unknown failure", false};
  }
}

}  // namespace physlabs::labkey
