// SPDX-License-Identifier: GPL-3.0-or-later
// The answer key as a teacher runs it: the real executable, its output and its exit code.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "error_box_texts.h"
#include "labkey_process.h"

namespace {

using physlabs::testing_support::Labkey;
using physlabs::testing_support::ProcessResult;
using physlabs::testing_support::Streams;
using physlabs::NotAFloatBox;
using physlabs::OverflowBox;
using physlabs::testing_support::With;

// The first field of each line of a tsv key after its header: the identifications as kept.
std::vector<std::string> TsvIdentifications(const std::string& key) {
  // Cuts a line at its first tab; a line without one is kept whole, since find gives npos and
  // substr then takes the rest.
  std::istringstream lines(key);
  std::vector<std::string> identifications;
  std::string line;
  // The header has to go first, or it would count as an identification. An empty key fails both
  // reads and gives an empty list.
  std::getline(lines, line);
  while (std::getline(lines, line)) identifications.push_back(line.substr(0, line.find('\t')));
  return identifications;
}

// Fixes the decimal comma and the no-break space, so that the expected numbers do not hang on the
// locale of the test run.
const std::vector<std::string> kRussian{"--decimal-separator", ",", "--thousands-separator", "\u00A0"};

// One identification of one lab and the whole line expected for it. The line has 18 fields and so
// 17 tabs, whether the values are there or not: an identification that fails leaves its 15 values
// empty but keeps their tabs.
struct WorkedTable {
  const char* lab;
  const char* input;
  std::string line;  // the tsv line: the identification as written, the 15 values row by row,
                     // then error and notices
};

class LabkeyWorkedTables : public testing::TestWithParam<WorkedTable> {};

// The key of one identification is a header and one line. The comparison takes in everything after
// the first newline, the closing newline included, so a missing or an extra line fails as well.
TEST_P(LabkeyWorkedTables, PrintsTheFreshStartTableOfEachLab) {
  const WorkedTable& c = GetParam();
  // The "--" lets an input such as -5 through as an identification; without it the program takes
  // -5 for an option and ends with exit code 2.
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", c.lab, "--", c.input}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // Were there no newline at all, npos + 1 would wrap to 0 and the whole output would be compared,
  // which then fails with the output in view.
  const std::string secondLine = run.Out.substr(run.Out.find('\n') + 1);
  EXPECT_EQ(secondLine, std::string(c.line) + "\n");
}

// Cylinder and viscosity take a name, plate and photocell a number. The two numeric plate cases
// share their offsets: 37 and 200000 both gain 0.04, 0.07, 0.04, 0.01 and 0 in the first row, and
// their tenths 0.02, 0, 0.04, 0.06 and 0.08 in the second. The forty letters bring the last
// viscosity row to the change of notation: 993,00 is still written out, while values from a
// thousand up read 1,01E3. A text that is no number fills the error field, yet the exit code stays
// 0.
INSTANTIATE_TEST_SUITE_P(
    EveryLab, LabkeyWorkedTables,
    testing::Values(
        WorkedTable{"cylinder", "Иванов Александр",
                    "Иванов Александр\t"
                    "39,4\t39,1\t39,7\t39,7\t39,4\t39,02\t39,01\t39\t39,07\t39,04\t"
                    "8,9\t8,9\t8,9\t8,9\t8,9\t\t"},
        WorkedTable{"viscosity", "Иванов Александр",
                    "Иванов Александр\t"
                    "1,54\t1,55\t1,55\t1,53\t1,54\t39\t39\t39\t39\t39\t"
                    "101,00\t99,80\t99,80\t103,00\t101,00\t\t"},
        WorkedTable{"viscosity", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\t"
                    "1,54\t1,55\t1,55\t1,53\t1,54\t388\t388\t388\t388\t388\t"
                    "1,01E3\t993,00\t993,00\t1,02E3\t1,01E3\t\t"},
        WorkedTable{"plate", "37",
                    "37\t"
                    "37,04\t37,07\t37,04\t37,01\t37\t3,72\t3,7\t3,74\t3,76\t3,78\t"
                    "28,41\t26,87\t28,27\t28,43\t26,76\t\t"},
        WorkedTable{"plate", "200000",
                    "200000\t"
                    "200000,04\t200000,07\t200000,04\t200000,01\t200000\t"
                    "20000,02\t20000\t20000,04\t20000,06\t20000,08\t"
                    "1,5333E5\t1,45E5\t1,5245E5\t1,5333E5\t1,4422E5\t\t"},
        WorkedTable{"photocell", "37",
                    "37\t"
                    "37\t37\t37\t37\t37\t3\t4\t5\t6\t7\t36,35\t21,45\t13,41\t8,42\t6,84\t\t"},
        // A text that a spreadsheet would take for a formula gets an apostrophe.
        WorkedTable{"photocell", "-5",
                    "'-5\t"
                    "-50\t-50\t-50\t-50\t-50\t3\t4\t5\t6\t7\t-40,79\t-21,94\t-14,36\t-10,86\t-7,33\t\t"},
        WorkedTable{"plate", "abc",
                    "abc\t"
                    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t" + NotAFloatBox("abc") + "\t"},
        // The error box's text: the student's text isolated, its override shown by number.
        WorkedTable{"photocell", "\u202E37",
                    "\u202E37\t"
                    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t" +
                    NotAFloatBox("\u2068<U+202E>37\u2069") + "\t"},
        // and a zero width space copied with the number, which would not show
        WorkedTable{"plate", "3\u200B7",
                    "3\u200B" "7\t"
                    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t" +
                    NotAFloatBox("\u2068" "3<U+200B>7\u2069") + "\t"}));

// The text has 300 characters, so 300 - 2 * 128 = 44 are left out. The first 128 are all a; 128 +
// 44 = 172 of the 200 a are then used up, and the tail is the other 28 a and the 100 b.
TEST(Labkey, WritesTheErrorOfALongTextAsTheBoxShowsIt) {
  // The whole text is the identification; the error quotes its first and last 128 characters.
  const std::string text = std::string(200, 'a') + std::string(100, 'b');
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", "plate", "--", text}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // Sixteen tabs stand before the error: the one that ends the identification and one for each of
  // the 15 empty values.
  EXPECT_EQ(run.Out.substr(run.Out.find('\n') + 1),
            text + "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t" +
                NotAFloatBox("\u2068" + std::string(128, 'a') + "\u2026<44 characters left out>\u2026" +
                             std::string(28, 'a') + std::string(100, 'b') + "\u2069") +
                "\t\n");
}

// The cells come column by column, the row labels first, and keep their leading blanks. For "abc"
// the heading of the first column is already there when the number is refused, so it stays in the
// grid. For -1E200 the number itself is readable and its tenth is -1E199, but a square of it would
// be 1E400, beyond a double: each of the five columns holds INF and adds one notice, while the
// error stays null.
TEST(Labkey, PrintsFailuresAndNoticesInJsonExactlyAsTheGridHoldsThem) {
  // Only what follows "--" is exempt from being an option, so "abc" may stand before it; both are
  // identifications and keep their order in the key.
  const ProcessResult run = Labkey(With(kRussian, {"--format", "json", "plate", "abc", "--", "-1E200"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "[\n"
            "{\"lab\": \"plate\", \"input\": \"abc\", \"cells\": ["
            "[\"\", \"ТОЛЩИНА ПЛАСТИНЫ, (мм)\", \"ВЕРХ.МЕТКА, h1 (мм)\", \"НИЖН. МЕТКА, h2 (мм)\"], "
            "[\"     1\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"], "
            "[\"\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"]], "
            "\"error\": \"" + NotAFloatBox("abc") + "\", \"notices\": []},\n"
            "{\"lab\": \"plate\", \"input\": \"-1E200\", \"cells\": ["
            "[\"\", \"ТОЛЩИНА ПЛАСТИНЫ, (мм)\", \"ВЕРХ.МЕТКА, h1 (мм)\", \"НИЖН. МЕТКА, h2 (мм)\"], "
            "[\"     1\", \"   INF\", \"   -1E199\", \"   INF\"], "
            "[\"     2\", \"   INF\", \"   -1E199\", \"   INF\"], "
            "[\"     3\", \"   INF\", \"   -1E199\", \"   INF\"], "
            "[\"     4\", \"   INF\", \"   -1E199\", \"   INF\"], "
            "[\"     5\", \"   INF\", \"   -1E199\", \"   INF\"]], \"error\": null, "
            "\"notices\": [\"pow: OVERFLOW error\", \"pow: OVERFLOW error\", \"pow: OVERFLOW error\", "
            "\"pow: OVERFLOW error\", \"pow: OVERFLOW error\"]}\n"
            "]\n");
}

// A csv line ends in CR LF and getline takes away only the LF, hence the \r at the end of the
// expected lines. The apostrophe goes before the identification alone; the error quotes the text
// as it was typed. 1E400 is too large to be read as a double and so is an error, unlike -1E200 in
// the JSON test, which overflows only in the calculation.
TEST(Labkey, QuotesCsvFieldsAndGuardsTextsThatASpreadsheetWouldRun) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "csv", "photocell", "--", "=1+2", "1E400"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::string header, formula, overflow;
  std::getline(lines, header);
  std::getline(lines, formula);
  std::getline(lines, overflow);
  // This heading has a comma of its own and must be quoted, or it would split into two fields.
  // Only the start of the header is compared.
  const std::string firstValue = "identification,\"U, (В) НА ФОТОЭЛЕМЕНТЕ 1\"";
  EXPECT_EQ(header.substr(0, firstValue.size()), firstValue);
  EXPECT_EQ(formula, "'=1+2,,,,,,,,,,,,,,,," + NotAFloatBox("=1+2") + ",\r");
  EXPECT_EQ(overflow, "1E400,,,,,,,,,,,,,,,," + OverflowBox() + ",\r");
}

// One list on standard input with the identifications and the standard error it leads to. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ListCase {
  const char* name;
  std::vector<std::string> options;
  std::string input;
  std::vector<std::string> identifications;  // as the tsv key writes them
  std::string err;
};

class LabkeyLists : public testing::TestWithParam<ListCase> {};

TEST_P(LabkeyLists, ReadsOneIdentificationALineExactlyAsWritten) {
  const ListCase& c = GetParam();
  // No identification is given as an argument, which makes the program read the list from its
  // standard input.
  const ProcessResult run = Labkey(With(c.options, {"--format", "tsv", "cylinder"}), c.input);
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(TsvIdentifications(run.Out), c.identifications);
  // An empty expected text matters too: a list that is not typed at a terminal must bring no
  // prompt, and one without empty lines no notice.
  EXPECT_EQ(run.Err, c.err);
}

const char* const kIvanov1251 = "\xC8\xE2\xE0\xED\xEE\xE2";  // "Иванов" in windows-1251

// EmptyLines counts two lines before Ivanov, the second being a bare CR LF, two after it and one
// after я, which makes 5; the newline that ends the last line does not start another. A line of
// one blank or tab is not empty and is kept, the tab written as \t behind an apostrophe. In
// windows-1251 the bytes EF BB BF are the ordinary letters п»ї, so there they belong to the first
// identification.
INSTANTIATE_TEST_SUITE_P(
    StandardInput, LabkeyLists,
    testing::Values(
        ListCase{"LineEnds", {}, "Ivanov\r\nя\nPetrov", {"Ivanov", "я", "Petrov"}, ""},
        // Windows Notepad starts a UTF-8 file with a byte-order mark.
        ListCase{"ByteOrderMark", {}, "\xEF\xBB\xBFIvanov\r\n", {"Ivanov"}, ""},
        ListCase{"ByteOrderMarkOfNamedUtf8", {"--input-encoding", "utf-8"}, "\xEF\xBB\xBFя\n", {"я"}, ""},
        ListCase{"EmptyLines", {}, "\n\r\nIvanov\n\n\nя\n\n", {"Ivanov", "я"},
                 "labkey: skipped 5 empty lines\n"},
        ListCase{"OneEmptyLine", {}, "Ivanov\n\nя\n", {"Ivanov", "я"}, "labkey: skipped 1 empty line\n"},
        ListCase{"BlanksKept", {}, " Ivanov\nIvanov \n \n\t\n", {" Ivanov", "Ivanov ", " ", "'\\t"}, ""},
        ListCase{"Windows1251", {"--input-encoding", "windows-1251"},
                 std::string(kIvanov1251) + "\r\n" + kIvanov1251 + " \r\n", {"Иванов", "Иванов "}, ""},
        ListCase{"Cp1251WithoutByteOrderMark", {"--input-encoding", "CP1251"},
                 "\xEF\xBB\xBF" + std::string(kIvanov1251), {"п»їИванов"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt goes to standard error, so the key on standard output is the same as for a list from
// a file.
TEST(Labkey, ToldOnATerminalHowToEndTheList) {
  const ProcessResult run = Labkey({"--format", "tsv", "cylinder"}, Streams{.input = "Ivanov\n", .terminal = true});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(TsvIdentifications(run.Out), std::vector<std::string>{"Ivanov"});
  EXPECT_EQ(run.Err, "labkey: reading one identification a line until Ctrl+D\n");
}

struct HeadingCase {
  std::string identification;
  std::string heading;
};

class LabkeyHeadings : public testing::TestWithParam<HeadingCase> {};

// The heading is the first line of the text output. Quotes come with a blank at either end, a
// no-break space or tab included, with a leading quotation mark, and with an empty identification.
TEST_P(LabkeyHeadings, QuotesInTextAnIdentificationWhoseEndsWouldNotBeSeen) {
  const ProcessResult run = Labkey({"cylinder", "--", GetParam().identification});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), GetParam().heading);
}

// Inside quotes a quotation mark is escaped; one in the middle of an unquoted heading stays as it
// is. The cases have no names and are numbered from 0 in their order, so a new one at the end
// leaves the other test names alone.
INSTANTIATE_TEST_SUITE_P(
    Identifications, LabkeyHeadings,
    testing::Values(HeadingCase{"Иванов Александр", "cylinder: Иванов Александр"},
                    HeadingCase{" Иванов", "cylinder: \" Иванов\""},
                    HeadingCase{"Иванов ", "cylinder: \"Иванов \""},
                    HeadingCase{"Иванов\u00A0", "cylinder: \"Иванов\u00A0\""},
                    HeadingCase{"\tИванов", "cylinder: \"\\tИванов\""},
                    HeadingCase{"\"Иванов\"", "cylinder: \"\\\"Иванов\\\"\""},
                    HeadingCase{"Ива\"нов", "cylinder: Ива\"нов"},
                    HeadingCase{"", "cylinder: \"\""}));

// The header is kept here as element 0, so ending n stands at n + 1: "37" at 38 and "99" at 100,
// with 101 lines in all.
TEST(Labkey, GivesEveryEndingWithAll) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", "--all", "plate"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::vector<std::string> endings;
  for (std::string line; std::getline(lines, line);) endings.push_back(line.substr(0, line.find('\t')));
  // Has to stop the test on a wrong size, since the lines below index up to 100.
  ASSERT_EQ(endings.size(), 101u);
  EXPECT_EQ(endings[1], "00");
  EXPECT_EQ(endings[38], "37");
  EXPECT_EQ(endings[100], "99");
}

TEST(Labkey, LaysOutTheGridInText) {
  const ProcessResult run = Labkey(With(kRussian, {"cylinder", "Иванов\x1b[2J"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "cylinder: Иванов\\u001b[2J\n"
            "                              |     1  |     2  |     3 |     4  |     5\n"
            "ДЛИНА ЦИЛИНДРА h, мм)         |   5,4  |   5,1  |   5,7 |   5,7  |   5,4\n"
            "ДИАМЕТР ЦИЛИНДРА d,(мм)       |   5,02 |   5,01 |   5   |   5,07 |   5,04\n"
            "ПЛОТНОСТЬ МАТЕРИАЛА р, г/см3  |   8,9  |   8,9  |   8,9 |   8,9  |   8,9\n");
}

TEST(Labkey, FollowsTheLocaleUnlessTold) {
  // Under the C locale of the test run the decimal separator is the point.
  EXPECT_NE(Labkey({"--format", "tsv", "plate", "37.5"}).Out.find("\t37.54\t"), std::string::npos);
  // The refused number is reported within the key on standard output, which is why Out is searched
  // and not Err.
  EXPECT_NE(Labkey({"--format", "tsv", "plate", "37,5"}).Out.find("is not a valid"), std::string::npos);
}

// The arguments and streams of a run that must fail, with the exact text of its standard error.
struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  Streams streams;
  std::string err;
};

class LabkeyFailures : public testing::TestWithParam<FailureCase> {};

// Exit code 1 is for input or output that fails, 2 for bad usage. Standard error is compared
// whole, so a usage text or a notice of skipped lines beside the message would fail.
TEST_P(LabkeyFailures, EndWithOneLineAndExitCodeOne) {
  const FailureCase& c = GetParam();
  const ProcessResult run = Labkey(c.arguments, c.streams);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, c.err);
}

// On Linux each write to /dev/full fails with ENOSPC, whose system message ends this line.
const char* const kDiskFull = "labkey: cannot write the key: No space left on device\n";

// Line numbers count the empty lines that the key skips: both lists with a bad third line have an
// empty second one. The byte FF never occurs in UTF-8, and D0 opens a two-byte character that the
// input ends before completing. The directory can be opened but not read, and a descriptor open
// only for writing gives EBADF on a read.
INSTANTIATE_TEST_SUITE_P(
    Errors, LabkeyFailures,
    testing::Values(
        // A short key stays in the buffer until the close; a long one fails on a write.
        FailureCase{"ShortKeyOnFullDisk", {"plate", "37"}, {.stdoutPath = "/dev/full"}, kDiskFull},
        FailureCase{"LongKeyOnFullDisk", {"--all", "--format", "json", "plate"}, {.stdoutPath = "/dev/full"}, kDiskFull},
        FailureCase{"ListOnFullDisk", {"cylinder"}, {.input = "Ivanov\n", .stdoutPath = "/dev/full"}, kDiskFull},
        FailureCase{"HelpOnFullDisk", {"--help"}, {.stdoutPath = "/dev/full"}, kDiskFull},
        FailureCase{"VersionOnFullDisk", {"--version"}, {.stdoutPath = "/dev/full"}, kDiskFull},
        FailureCase{"DirectoryAsInput", {"cylinder"}, {.stdinPath = "/"},
                    "labkey: cannot read standard input: Is a directory\n"},
        FailureCase{"InputOpenOnlyForWriting", {"cylinder"}, {.stdinPath = "/dev/null", .stdinFlags = O_WRONLY},
                    "labkey: cannot read standard input: Bad file descriptor\n"},
        FailureCase{"LineNotUtf8", {"cylinder"}, {.input = "Ivanov\n\n\xFF\xFE\n"},
                    "labkey: line 3 of standard input is not valid UTF-8\n"},
        FailureCase{"LineCutOffInUtf8", {"cylinder"}, {.input = "\xD0"},
                    "labkey: line 1 of standard input is not valid UTF-8\n"},
        // 0x98 is the one byte that windows-1251 leaves undefined.
        FailureCase{"LineNotWindows1251", {"--input-encoding", "windows-1251", "cylinder"},
                    {.input = "\xC8\xE2\n\r\n\x98\n"},
                    "labkey: line 3 of standard input is not valid windows-1251\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Labkey, PrintsItsVersion) {
  const ProcessResult run = Labkey({"--version"});
  EXPECT_EQ(run.ExitCode, 0);
  // LABKEY_VERSION is joined to its neighbours by the compiler and so must be a string literal.
  EXPECT_EQ(run.Out, "labkey (physlabs) " LABKEY_VERSION "\n");
}

TEST(Labkey, PrintsTheUsageAloneWithoutArguments) {
  const ProcessResult run = Labkey({});
  EXPECT_EQ(run.ExitCode, 2);
  // rfind from position 0 can match only at the very start, so this asks that the usage comes
  // first, with no "labkey: " message before it.
  EXPECT_EQ(run.Err.rfind("usage: labkey ", 0), 0u) << run.Err;
  EXPECT_EQ(run.Out, "");
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string input;
};

class LabkeyUsage : public testing::TestWithParam<UsageCase> {};

// The message comes first and the usage on a line after it. Standard output must stay empty, so
// that a redirected key never holds part of an error.
TEST_P(LabkeyUsage, ReportsBadUsageOnStandardErrorWithExitCodeTwo) {
  const ProcessResult run = Labkey(GetParam().arguments, GetParam().input);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err.rfind("labkey: ", 0), 0u) << run.Err;
  EXPECT_NE(run.Err.find("\nusage: labkey "), std::string::npos) << run.Err;
  EXPECT_EQ(run.Out, "");
}

// The encoding cases come with a readable list, which leaves the encoding's name as the only thing
// wrong. The bytes C0 AF are an overlong form that UTF-8 forbids: as an argument they are bad
// usage with exit code 2, whereas a bad line on standard input ends with 1.
INSTANTIATE_TEST_SUITE_P(
    Errors, LabkeyUsage,
    testing::Values(UsageCase{{"pendulum", "1"}, ""},
                    UsageCase{{"--verbose", "plate", "1"}, ""},
                    UsageCase{{"plate", "-5"}, ""},  // an option, unless after "--"
                    UsageCase{{"--format", "xml", "plate", "1"}, ""},
                    UsageCase{{"--format"}, ""},
                    UsageCase{{"--all", "cylinder"}, ""},
                    UsageCase{{"--all", "plate", "37"}, ""},
                    UsageCase{{"--decimal-separator", ",,", "plate", "1"}, ""},
                    UsageCase{{"--input-encoding", "klingon", "cylinder"}, "Ivanov\n"},
                    UsageCase{{"--input-encoding", "", "cylinder"}, "Ivanov\n"},
                    UsageCase{{"--input-encoding", "UTF-16LE", "cylinder"}, "Ivanov\n"},
                    UsageCase{{"cylinder", "\xC0\xAF"}, ""}));

}  // namespace
