// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include "utf8.h"

namespace physlabs::labkey {
namespace {

// Turns the arguments into Options, and supplies the usage text and the endings behind --all.
// ParseCommandLine works in two stages: one pass reads the options wherever they stand and sets
// the other arguments aside, then the combinations are tested, which has to wait for the whole
// line because either of two conflicting options may come first. Mistakes are thrown as
// UsageError. The names of labs in the usage and in the message about --all come from the caller's
// list.
OutputFormat ParseFormat(const std::string& name) {
  if (name == "text") return OutputFormat::Text;
  if (name == "tsv") return OutputFormat::Tsv;
  if (name == "csv") return OutputFormat::Csv;
  if (name == "json") return OutputFormat::Json;
  if (name == "html") return OutputFormat::Html;
  if (name == "xlsx") return OutputFormat::Xlsx;
  throw UsageError("unknown format '" + name + "' (text, tsv, csv, json, html or xlsx)");
}

std::string OneCharacter(const std::string& option, const std::string& value) {
  // The character's length in bytes must equal that of the whole value: "," passes with 1 of 1 and
  // a no-break space with 2 of 2, while ",," fails with 1 of 2. An empty value is refused as well.
  if (Utf8CharacterLength(value) == 0 || Utf8CharacterLength(value) != value.size()) {
    throw UsageError(option + " takes exactly one character");
  }
  return value;
}

// The names of the labs, in the list's order, or of those that take that identification:
// "cylinder, viscosity, plate, photocell", or with `last` before the last: "plate and photocell".
std::string LabNames(std::span<const LabTableDefinition* const> labs, const Identification* only,
                     const char* last = ", ") {
  std::vector<const std::string*> names;
  for (const LabTableDefinition* lab : labs) {
    if (only == nullptr || lab->Identification == *only) names.push_back(&lab->Name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only the gap before the final name takes `last`, so three names with " and " give "a, b and
    // c", and a single name gets no separator.
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += *names[i];
  }
  return text;
}

// A named constant because LabNames takes its filter by pointer, and an enumerator has no address.
constexpr Identification kRecordBook = Identification::RecordBookDigits;

}  // namespace

std::string Usage(std::span<const LabTableDefinition* const> labs) {
  // Both lists of labs follow the table passed in, but the options are fixed text, to be kept in
  // step with ParseCommandLine by hand.
  return std::string(
      "usage: labkey [options] LAB [--all | [--] TEXT...]\n"
      "       labkey --print-conventions [LAB]\n"
      "       labkey check LAB [--conventions FILE] [--roster FILE [--roster-encoding ENCODING]]\n"
      "                    [--decimal-separator C] [--input-encoding ENCODING]\n"
      "                    [--format csv|xlsx] [--csv-dialect plain|excel] < reported.csv\n"
      "Prints the table that each identification gives in the program LAB\n"
      "(" + LabNames(labs, nullptr) + ") right after its start.\n"
      "Without TEXT, reads one identification a line from standard input (UTF-8);\n"
      "empty lines are skipped.\n"
      "\n"
      "  --format text|tsv|csv|json|html|xlsx  output form (default text); html is a\n"
      "                               printable key for a whole group, with the worked\n"
      "                               results; xlsx a spreadsheet file of the csv's rows\n"
      "  --csv-dialect plain|excel    excel: csv as a Russian Excel opens it (UTF-8 with\n"
      "                               BOM, semicolons, decimal comma, no comment line)\n"
      "  --results                    the worked results that each report should reach\n"
      "  --conventions FILE           the course's conventions for the results\n"
      "  --print-conventions          writes the default conventions as a commented file\n"
      "  --all                        the endings 00 to 99 (" +
      LabNames(labs, &kRecordBook, " and ") + ")\n"
      "  --decimal-separator C        instead of the locale's decimal separator\n"
      "  --thousands-separator C      instead of the locale's thousands separator\n"
      "  --input-encoding ENCODING    of standard input, e.g. windows-1251 (default UTF-8)\n"
      "  --roster FILE                check: the group's list, one identification a line,\n"
      "                               or a CSV whose header names the identification\n"
      "  --roster-encoding ENCODING   of the roster (default that of standard input)\n"
      "  --                           every argument after it is a text\n"
      "  --help                       this text\n"
      "  --version                    the version of labkey\n"
      "check reads lines \"identification,value,error\" (two pairs for the photocell:\n"
      "gamma, then k), or the columns that a header line names, and writes a gradebook,\n"
      "a verdict a line, a summary on standard error; man labkey says how it decides.\n"
      "Exit codes: 0 the whole key is written; 1 it is not (input that cannot be read,\n"
      "a line not valid in the encoding, a failed write, a line that check cannot read);\n"
      "2 bad usage or a mistake in the conventions file.\n");
}

Options ParseCommandLine(std::span<const std::string> arguments,
                         std::span<const LabTableDefinition* const> labs) {
  Options options;
  std::optional<std::string> rosterEncoding;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An empty argument and a lone "-" are too short to be options and count as positional.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name value" or "--name=value"
    const auto equals = argument.find('=');
    // Without "=", find gives npos and substr returns the whole argument, so name is right in both
    // spellings.
    const std::string name = argument.substr(0, equals);
    // Call this at most once for an option: in the form "--name value" it moves i on to the next
    // argument, which the loop then skips. That argument is taken as it is, even when it starts
    // with "-".
    auto value = [&]() -> std::string {
      if (equals != std::string::npos) return argument.substr(equals + 1);
      if (i + 1 >= arguments.size()) throw UsageError(name + " needs a value");
      return arguments[++i];
    };
    // An option that takes a value, given twice, is a mistake of one of them.
    auto once = [&](bool given) {
      // Called before value(), so a repeated option is reported as such even when its second value
      // is missing or wrong.
      if (given) throw UsageError(name + " is given twice");
    };
    if (name == "--format") {
      once(options.FormatGiven);
      options.Format = ParseFormat(value());
      options.FormatGiven = true;
    } else if (name == "--csv-dialect") {
      once(options.ExcelCsv);
      const std::string dialect = value();
      if (dialect != "plain" && dialect != "excel") {
        throw UsageError("unknown csv dialect '" + dialect + "' (plain or excel)");
      }
      options.ExcelCsv = dialect == "excel";
    } else if (name == "--decimal-separator") {
      once(options.DecimalSeparator.has_value());
      options.DecimalSeparator = OneCharacter(name, value());
    } else if (name == "--thousands-separator") {
      once(options.ThousandSeparator.has_value());
      options.ThousandSeparator = OneCharacter(name, value());
    } else if (name == "--input-encoding") {
      options.InputEncoding = value();
      options.InputEncodingGiven = true;
    } else if (name == "--conventions") {
      once(options.ConventionsFile.has_value());
      options.ConventionsFile = value();
    } else if (name == "--roster") {
      once(options.RosterFile.has_value());
      options.RosterFile = value();
    } else if (name == "--roster-encoding") {
      once(rosterEncoding.has_value());
      rosterEncoding = value();
    } else if (argument == "--results") {
      // The options without a value compare the whole argument, not name, so "--results=yes" ends
      // up as an unknown option.
      options.Results = true;
    } else if (argument == "--print-conventions") {
      options.PrintConventions = true;
    } else if (argument == "--all") {
      options.All = true;
    } else if (argument == "--help" || argument == "-h") {
      // Returns before the tests below, so help needs no lab and is given even when the arguments
      // read so far do not go together. Lab is still null then.
      options.Help = true;
      return options;
    } else if (argument == "--version") {
      options.Version = true;
      return options;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }

  // "check" is a command only as the first positional argument. It is removed here, so that from
  // now on the first one left is the lab in either mode.
  if (!positional.empty() && positional.front() == "check") {
    options.Check = true;
    positional.erase(positional.begin());
  }
  // The first operand matters: two absent optionals compare equal, and without it a line that
  // names neither separator would be refused.
  if (options.DecimalSeparator && options.DecimalSeparator == options.ThousandSeparator) {
    throw UsageError("the decimal and the thousands separator cannot both be '" + *options.DecimalSeparator + "'");
  }
  if (options.PrintConventions && (options.Check || options.All || options.Results || options.FormatGiven ||
                                   options.ConventionsFile || options.RosterFile || positional.size() > 1)) {
    throw UsageError("--print-conventions takes no other option and at most a LAB");
  }
  if (options.RosterFile && !options.Check) throw UsageError("--roster is an option of check");
  if (rosterEncoding && !options.RosterFile) throw UsageError("--roster-encoding is for --roster");
  // Settled after the loop because --input-encoding may stand after --roster. With neither
  // encoding named, this is the default UTF-8 and RosterEncodingGiven stays false.
  options.RosterEncoding = rosterEncoding.value_or(options.InputEncoding);
  options.RosterEncodingGiven = rosterEncoding || options.InputEncodingGiven;
  // FormatGiven is tested because Format is Text by default; without that test a plain "check LAB"
  // would be refused.
  if (options.Check && options.FormatGiven && options.Format != OutputFormat::Csv && options.Format != OutputFormat::Xlsx) {
    throw UsageError("check writes its gradebook as csv or xlsx; --format takes no other form for it");
  }
  // This has to come before Html sets Results below, since it is meant for the option as the user
  // typed it.
  if (options.Check && options.Results) throw UsageError("check always works out the results; --results is not for it");
  // The one case besides help and version that returns with a null Lab. When a lab is named, it
  // goes on and is looked up like any other.
  if (options.PrintConventions && positional.empty()) return options;
  if (positional.empty()) throw UsageError("no lab named");
  for (const LabTableDefinition* lab : labs) {
    if (lab->Name == positional.front()) options.Lab = lab;
  }
  if (options.Lab == nullptr) throw UsageError("unknown lab '" + positional.front() + "'");
  // The lab itself is left out; begin() + 1 is valid because an empty list was refused above.
  options.Texts.assign(positional.begin() + 1, positional.end());
  if (options.Check && (!options.Texts.empty() || options.All)) {
    throw UsageError("check reads the reported results from standard input and takes no TEXT");
  }
  if (options.Format == OutputFormat::Html) options.Results = true;
  // The dialect implies csv with a decimal comma, so Format and DecimalSeparator are filled in
  // when absent. An explicit choice that contradicts it is an error rather than being overridden:
  // "--decimal-separator ." is refused, "," is accepted.
  if (options.ExcelCsv) {
    if (options.FormatGiven && options.Format != OutputFormat::Csv) throw UsageError("--csv-dialect is for --format csv");
    if (options.DecimalSeparator && *options.DecimalSeparator != ",") {
      throw UsageError("--csv-dialect excel writes the decimal comma, not '" + *options.DecimalSeparator + "'");
    }
    options.Format = OutputFormat::Csv;
    options.DecimalSeparator = ",";
  }
  // The texts on the command line must be UTF-8 whatever --input-encoding says, as that option
  // describes standard input only.
  for (const std::string& text : options.Texts) {
    if (!IsValidUtf8(text)) throw UsageError("a text is not valid UTF-8");
  }
  if (options.All) {
    // Lab is not null here: an unknown or absent lab has already thrown or returned.
    if (options.Lab->Identification != Identification::RecordBookDigits) {
      throw UsageError("--all is for the labs that take record-book digits (" + LabNames(labs, &kRecordBook) + ")");
    }
    if (!options.Texts.empty()) throw UsageError("--all takes no TEXT");
  }
  return options;
}

std::vector<std::string> AllEndings() {
  std::vector<std::string> endings;
  // The braces build a string of two characters, tens then units, which keeps the leading zero: 7
  // gives "07" and 42 gives "42".
  for (int n = 0; n < 100; ++n) endings.push_back({static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
  return endings;
}

}  // namespace physlabs::labkey
