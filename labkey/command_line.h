// SPDX-License-Identifier: GPL-3.0-or-later
// The answer key's command line:
//   labkey [--format text|tsv|csv|json|html|xlsx] [--results] [--conventions FILE]
//          [--decimal-separator C] [--thousands-separator C]
//          [--input-encoding ENCODING] LAB [--all | [--] TEXT...]
//   labkey --print-conventions [LAB]
//   labkey check LAB [--conventions FILE] [--roster FILE [--roster-encoding ENCODING]]
//                [--decimal-separator C] [--input-encoding ENCODING] < reported.csv
//   labkey --help | --version
// Options may stand anywhere before "--"; after it every argument is a text, "-5" included.
// Without TEXT and --all, identifications are read from standard input, one a line.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "lab_table_definition.h"

namespace physlabs::labkey {

enum class OutputFormat { Text, Tsv, Csv, Json, Html, Xlsx };

struct Options {
  const LabTableDefinition* Lab = nullptr;
  OutputFormat Format = OutputFormat::Text;
  bool FormatGiven = false;                // --format named, not the default
  bool ExcelCsv = false;                   // --csv-dialect excel: csv as a Russian Excel reads it
  bool All = false;                        // the endings 00 to 99
  std::vector<std::string> Texts;          // empty: read standard input (unless All)
  std::optional<std::string> DecimalSeparator;
  std::optional<std::string> ThousandSeparator;
  std::string InputEncoding = "UTF-8";     // of standard input
  bool InputEncodingGiven = false;         // --input-encoding named it; else check finds it
  bool Help = false;
  bool Version = false;
  bool Results = false;                    // the worked results beside each table (always in html)
  std::optional<std::string> ConventionsFile;
  bool PrintConventions = false;           // the defaults as a commented file; Lab may stay null
  bool Check = false;                      // "check": reported results from standard input
  std::optional<std::string> RosterFile;   // check: the group's list, one identification a line
  std::string RosterEncoding;              // of the roster: --roster-encoding, else InputEncoding
  bool RosterEncodingGiven = false;        // named by either option
  bool RussianShown = false;  // check's csv as the teacher's page shows it, verdicts and reasons in
                              // Russian; set by the page, by no option
};

// Bad usage: the message goes to standard error and the exit code is 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options ParseCommandLine(std::span<const std::string> arguments,
                         std::span<const LabTableDefinition* const> labs);

// The texts of --all: the endings 00 to 99.
std::vector<std::string> AllEndings();

// The usage text, naming the labs of the list.
std::string Usage(std::span<const LabTableDefinition* const> labs);

}  // namespace physlabs::labkey
