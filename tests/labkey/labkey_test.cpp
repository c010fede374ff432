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

extern char** environ;

namespace {

struct ProcessResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs labkey with `arguments`, `input` on its standard input, under the C locale (so that
// the separators come from the options where a test needs them).
ProcessResult Labkey(const std::vector<std::string>& arguments, const std::string& input = "") {
  char folder[] = "/tmp/labkey-test-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string in = std::string(folder) + "/in", out = std::string(folder) + "/out",
                    err = std::string(folder) + "/err";
  std::ofstream(in, std::ios::binary) << input;

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv{LABKEY_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::vector<std::string> environment{"LC_ALL=C"};
  std::vector<char*> envp{environment[0].data(), nullptr};

  ProcessResult run;
  pid_t pid = 0;
  if (posix_spawn(&pid, LABKEY_PATH, &files, nullptr, pointers.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  run.Out = ReadFile(out);
  run.Err = ReadFile(err);
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  rmdir(folder);
  return run;
}

const std::vector<std::string> kRussian{"--decimal-separator", ",", "--thousands-separator", "\u00A0"};

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

struct WorkedTable {
  const char* lab;
  const char* input;
  const char* values;  // the 15 values of the tsv line, row by row, then error and notices
};

class LabkeyWorkedTables : public testing::TestWithParam<WorkedTable> {};

TEST_P(LabkeyWorkedTables, PrintsTheFreshStartTableOfEachLab) {
  const WorkedTable& c = GetParam();
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", c.lab, "--", c.input}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::string secondLine = run.Out.substr(run.Out.find('\n') + 1);
  // A text that a spreadsheet would take for a formula ("-5", "=1") gets an apostrophe.
  const std::string input = std::string("=+-@").find(c.input[0]) == std::string::npos
                                ? std::string(c.input)
                                : "'" + std::string(c.input);
  EXPECT_EQ(secondLine, input + "\t" + c.values + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    EveryLab, LabkeyWorkedTables,
    testing::Values(
        WorkedTable{"cylinder", "Иванов Александр",
                    "39,4\t39,1\t39,7\t39,7\t39,4\t39,02\t39,01\t39\t39,07\t39,04\t"
                    "8,9\t8,9\t8,9\t8,9\t8,9\t\t"},
        WorkedTable{"viscosity", "Иванов Александр",
                    "1,54\t1,55\t1,55\t1,53\t1,54\t39\t39\t39\t39\t39\t"
                    "101,00\t99,80\t99,80\t103,00\t101,00\t\t"},
        WorkedTable{"viscosity", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                    "1,54\t1,55\t1,55\t1,53\t1,54\t388\t388\t388\t388\t388\t"
                    "1,01E3\t993,00\t993,00\t1,02E3\t1,01E3\t\t"},
        WorkedTable{"plate", "37",
                    "37,04\t37,07\t37,04\t37,01\t37\t3,72\t3,7\t3,74\t3,76\t3,78\t"
                    "28,41\t26,87\t28,27\t28,43\t26,76\t\t"},
        WorkedTable{"plate", "200000",
                    "200000,04\t200000,07\t200000,04\t200000,01\t200000\t"
                    "20000,02\t20000\t20000,04\t20000,06\t20000,08\t"
                    "1,5333E5\t1,45E5\t1,5245E5\t1,5333E5\t1,4422E5\t\t"},
        WorkedTable{"photocell", "37",
                    "37\t37\t37\t37\t37\t3\t4\t5\t6\t7\t36,35\t21,45\t13,41\t8,42\t6,84\t\t"},
        WorkedTable{"photocell", "-5",
                    "-50\t-50\t-50\t-50\t-50\t3\t4\t5\t6\t7\t-40,79\t-21,94\t-14,36\t-10,86\t-7,33\t\t"},
        WorkedTable{"plate", "abc",
                    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t'abc' is not a valid floating point value.\t"}));

TEST(Labkey, PrintsFailuresAndNoticesInJsonExactlyAsTheGridHoldsThem) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "json", "plate", "abc", "--", "-1E200"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "[\n"
            "{\"lab\": \"plate\", \"input\": \"abc\", \"cells\": ["
            "[\"\", \"ТОЛЩИНА ПЛАСТИНЫ, (мм)\", \"ВЕРХ.МЕТКА, h1 (мм)\", \"НИЖН. МЕТКА, h2 (мм)\"], "
            "[\"     1\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"], "
            "[\"\", \"\", \"\", \"\"], [\"\", \"\", \"\", \"\"]], "
            "\"error\": \"'abc' is not a valid floating point value.\", \"notices\": []},\n"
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

TEST(Labkey, QuotesCsvFieldsAndGuardsTextsThatASpreadsheetWouldRun) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "csv", "photocell", "--", "=1+2", "1E400"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::string header, formula, overflow;
  std::getline(lines, header);
  std::getline(lines, formula);
  std::getline(lines, overflow);
  const std::string firstValue = "identification,\"U, (В) НА ФОТОЭЛЕМЕНТЕ 1\"";
  EXPECT_EQ(header.substr(0, firstValue.size()), firstValue);
  EXPECT_EQ(formula, "'=1+2,,,,,,,,,,,,,,,,'=1+2' is not a valid floating point value.,\r");
  EXPECT_EQ(overflow, "1E400,,,,,,,,,,,,,,,,Floating point overflow.,\r");
}

TEST(Labkey, ReadsOneIdentificationALineFromStandardInput) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", "cylinder"}), "Ivanov\r\n\nя");
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::vector<std::string> identifications;
  for (std::string line; std::getline(lines, line);) identifications.push_back(line.substr(0, line.find('\t')));
  EXPECT_EQ(identifications, (std::vector<std::string>{"identification", "Ivanov", "", "я"}));
}

TEST(Labkey, GivesEveryEndingWithAll) {
  const ProcessResult run = Labkey(With(kRussian, {"--format", "tsv", "--all", "plate"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  std::istringstream lines(run.Out);
  std::vector<std::string> endings;
  for (std::string line; std::getline(lines, line);) endings.push_back(line.substr(0, line.find('\t')));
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
  EXPECT_NE(Labkey({"--format", "tsv", "plate", "37,5"}).Out.find("is not a valid"), std::string::npos);
}

struct UsageCase {
  std::vector<std::string> arguments;
  std::string input;
};

class LabkeyUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(LabkeyUsage, ReportsBadUsageOnStandardErrorWithExitCodeTwo) {
  const ProcessResult run = Labkey(GetParam().arguments, GetParam().input);
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Err.rfind("labkey: ", 0), 0u) << run.Err;
  EXPECT_EQ(run.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LabkeyUsage,
    testing::Values(UsageCase{{}, ""}, UsageCase{{"pendulum", "1"}, ""},
                    UsageCase{{"--verbose", "plate", "1"}, ""},
                    UsageCase{{"plate", "-5"}, ""},  // an option, unless after "--"
                    UsageCase{{"--format", "xml", "plate", "1"}, ""},
                    UsageCase{{"--format"}, ""},
                    UsageCase{{"--all", "cylinder"}, ""},
                    UsageCase{{"--all", "plate", "37"}, ""},
                    UsageCase{{"--decimal-separator", ",,", "plate", "1"}, ""},
                    UsageCase{{"cylinder"}, "Ivanov\n\xFF\xFE\n"},
                    UsageCase{{"cylinder", "\xC0\xAF"}, ""}));

}  // namespace
