// SPDX-License-Identifier: GPL-3.0-or-later
// The key's worked results as a teacher uses them: in each form, under a course's
// conventions file, printed as html for a group, and checking the results that students
// reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "labkey_process.h"

namespace {

using physlabs::testing_support::Labkey;
using physlabs::testing_support::ProcessResult;

const std::vector<std::string> kComma{"--decimal-separator", ","};

std::vector<std::string> Args(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A file that lives as long as the test.
struct TemporaryFile {
  explicit TemporaryFile(const std::string& text) {
    char name[] = "/tmp/labkey-conventions-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    Path = name;
    std::ofstream(Path, std::ios::binary) << text;
  }
  ~TemporaryFile() { std::remove(Path.c_str()); }
  std::string Path;
};

struct FormCase {
  std::vector<std::string> arguments;
  std::vector<std::string> expected;  // each somewhere in the output
};

TEST(LabkeyResults, AddsTheWorkedResultsToEveryForm) {
  const FormCase cases[] = {
      {{"--results", "cylinder", "Иванов Александр"},
       {"conventions: student_t = 2.776; confidence = 0.95; error_combination = quadrature; "
        "error_figures = two-if-first-is-1; error_carry = keep-figures; cylinder.caliper = 0.1; cylinder.micrometer = 0.01\n\ncylinder: ",
        "    ⟨h⟩ = 39,46 мм\n", "  m = (420 ± 4) г, ε = 0,8 %, P = 0,95\n"}},
      {{"--results", "--format", "tsv", "viscosity", "Иванов Александр"},
       {"# conventions: student_t = 2.776;", "\terror\tnotices\teta\teta error\teta relative %\tresults problem\n",
        "\t101,00\t\t\t2,35\t0,03\t1,4\t\n"}},
      {{"--results", "--format", "csv", "photocell", "37"},
       {",error,notices,gamma,gamma error,gamma relative %,k,k error,k relative %,results problem\r\n",
        ",,,\"0,94\",\"0,07\",7,\"0,95\",\"0,03\",4,\r\n"}},
      {{"--results", "--format", "json", "plate", "37"},
       {"{\"conventions\": {\"student_t\": 2.776, ", "\"plate.processing\": \"per-column\"},\n\"records\": [\n",
        "\"n\": {\"symbol\": \"n\", \"unit\": \"\", \"values\": [1.5002025111381125, ",
        "\"final_line\": \"n = 1,54 ± 0,07, ε = 4 %, P = 0,95\"", "\n]}\n"}},
      // A table that gives no result says why, in the form's own place.
      {{"--results", "--format", "tsv", "viscosity", ""},
       {"\t\t\t\t\tη comes out infinite or undefined: this table gives no result\n"}},
      {{"--results", "plate", "abc"}, {"results: none, the program shows no table: 'abc' is not a valid floating point value.\n"}},
  };
  for (const FormCase& c : cases) {
    const ProcessResult run = Labkey(Args(kComma, c.arguments));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const std::string& part : c.expected) EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\nin\n" << run.Out;
  }
}

TEST(LabkeyResults, ReadsTheCoursesConventions) {
  const TemporaryFile file("# our course\nstudent_t = 2,78\nerror_figures = one\nviscosity.g = 9.8 # as the manual\n");
  const ProcessResult run = Labkey(Args(kComma, {"--results", "--conventions", file.Path, "viscosity", "Иванов Александр"}));
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  EXPECT_NE(run.Out.find("conventions: student_t = 2.78; confidence = 0.95; error_combination = quadrature; "
                         "error_figures = one; error_carry = keep-figures; viscosity.ball_density = 7800; viscosity.oil_density = 800; "
                         "viscosity.g = 9.8;"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("η = (2,34 ± 0,03) Па·с, ε = 1 %, P = 0,95"), std::string::npos) << run.Out;

  // A confidence alone gets its coefficient; 0,95 gives the default key byte for byte.
  // 4,604 · 0,1122497216 = 0,5167977
  const TemporaryFile ninetyNine("confidence = 0,99\n");
  const ProcessResult computed = Labkey(Args(kComma, {"--results", "--conventions", ninetyNine.Path, "cylinder", "Иванов Александр"}));
  EXPECT_NE(computed.Out.find("conventions: student_t = 4.604; confidence = 0.99;"), std::string::npos) << computed.Out;
  EXPECT_NE(computed.Out.find("    t·S = 4,604 · 0,11225 = 0,516798 мм\n"), std::string::npos) << computed.Out;
  EXPECT_NE(computed.Out.find(", P = 0,99\n"), std::string::npos) << computed.Out;
  const TemporaryFile ninetyFive("confidence = 0.95\n");
  EXPECT_EQ(Labkey(Args(kComma, {"--results", "--conventions", ninetyFive.Path, "--format", "json", "plate", "37"})).Out,
            Labkey(Args(kComma, {"--results", "--format", "json", "plate", "37"})).Out);

  // The defaults as a commented file read back give the key of no file at all.
  const ProcessResult defaults = Labkey({"--print-conventions"});
  ASSERT_EQ(defaults.ExitCode, 0);
  EXPECT_NE(defaults.Out.find("\nphotocell.intensity = 29\n"), std::string::npos);
  const TemporaryFile printed(defaults.Out);
  EXPECT_EQ(Labkey(Args(kComma, {"--results", "--conventions", printed.Path, "--format", "json", "plate", "37"})).Out,
            Labkey(Args(kComma, {"--results", "--format", "json", "plate", "37"})).Out);
}

TEST(LabkeyResults, AConventionsMistakeNamesTheFileAndLineWithExitCodeTwo) {
  const std::pair<const char*, const char*> cases[] = {
      {"student_t = 2.776\nstudent = 2\n", ":2: unknown setting 'student'\n"},
      {"\n\ncylinder.caliper = wide\n", ":3: cylinder.caliper: 'wide' is not a number\n"},
      {"error_combination = sum\n", ":1: error_combination is one of quadrature, two-thirds, not 'sum'\n"},
      // Values that pass alone but contradict each other: no eta = -0,402 from an oil denser
      // than the ball, no "h comes out zero" from a coefficient no confidence gives.
      {"viscosity.oil_density = 7900\n",
       ":1: viscosity.oil_density = 7900 must lie below viscosity.ball_density = 7800: the ball sinks in the oil\n"},
      {"student_t = 1e300\n", ":1: student_t must lie above 0 and below 15247, not 1e300: no confidence below 1 gives a larger one\n"},
      {"confidence = 0.99\nstudent_t = 2.776\n",
       ":2: student_t = 2.776 is not Student's coefficient for five readings at confidence = 0.99: that is 4.60409, "
       "4.604 to the digits given\n"},
  };
  for (const auto& [text, message] : cases) {
    const TemporaryFile file(text);
    const ProcessResult run = Labkey({"--results", "--conventions", file.Path, "cylinder", "x"});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "labkey: " + file.Path + message);
    EXPECT_EQ(run.Out, "");
  }
}

// The text of an HTML element with the five entities of the key undone.
std::string Unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

// The JSON string that starts at text[at] (a quote), its escapes undone; `at` moves past it.
std::string JsonStringAt(const std::string& text, std::size_t& at) {
  std::string value;
  for (++at; text[at] != '"'; ++at) {
    if (text[at] == '\\') {
      ++at;
      if (text[at] == 'u') {
        value += static_cast<char>(std::stoi(text.substr(at + 1, 4), nullptr, 16));
        at += 4;
      } else {
        value += text[at];
      }
    } else {
      value += text[at];
    }
  }
  ++at;
  return value;
}

struct JsonRecord {
  std::string Input;
  std::vector<std::string> Cells;  // [column][row], column by column
  std::vector<std::string> FinalLines;
};

std::vector<JsonRecord> RecordsOfJson(const std::string& json) {
  std::vector<JsonRecord> records;
  for (std::size_t at = json.find("{\"lab\": "); at != std::string::npos; at = json.find("{\"lab\": ", at)) {
    JsonRecord record;
    at = json.find("\"input\": ", at) + 9;
    record.Input = JsonStringAt(json, at);
    at = json.find("\"cells\": ", at) + 9;
    for (int cell = 0; cell < 24; ++cell) {
      at = json.find('"', at);
      record.Cells.push_back(JsonStringAt(json, at));
    }
    const std::size_t end = json.find("\n{\"lab\": ", at);
    for (std::size_t line = json.find("\"final_line\": \"", at); line < end; line = json.find("\"final_line\": \"", line)) {
      line += 14;
      record.FinalLines.push_back(JsonStringAt(json, line));
    }
    records.push_back(std::move(record));
  }
  return records;
}

TEST(LabkeyResults, TheHtmlKeyHoldsEveryStudentAsTheJsonKeyWithNoMarkupFromAName) {
  const std::string hostile[] = {"Иванов Александр", "<script>alert(1)</script>", "\"><img src=x onerror=alert(1)>",
                                 "O'Brien & Sons", "Петров</td></tr></table>"};
  std::string input;
  for (const std::string& name : hostile) input += name + "\n";
  for (const char* lab : {"cylinder", "viscosity"}) {
    const ProcessResult html = Labkey(Args(kComma, {"--format", "html", lab}), input);
    const ProcessResult json = Labkey(Args(kComma, {"--format", "json", "--results", lab}), input);
    ASSERT_EQ(html.ExitCode, 0) << html.Err;
    const std::vector<JsonRecord> records = RecordsOfJson(json.Out);
    ASSERT_EQ(records.size(), std::size(hostile));

    // Self-contained and inert: no script, no element that fetches, no markup of a name.
    for (const char* absent : {"<script", "<img", "url(", "@import", "<td></tr></table>"}) {
      EXPECT_EQ(html.Out.find(absent), std::string::npos) << absent;
    }
    EXPECT_FALSE(std::regex_search(html.Out, std::regex(R"(<[a-z]+[^>]*\s(src|href|on[a-z]+)=)")));
    const std::regex section(R"re(<section class="student" id="student-(\d+)">([\s\S]*?)</section>)re");
    const std::regex identification(R"re(<span class="identification">([^<]*)</span>)re");
    const std::regex cell(R"re(<td[^>]*>([^<]*)</td>)re");
    const std::regex finalLine(R"re(<div class="final">([\s\S]*?)</div>\n)re");
    std::size_t student = 0;
    for (auto s = std::sregex_iterator(html.Out.begin(), html.Out.end(), section); s != std::sregex_iterator(); ++s) {
      ASSERT_LT(student, records.size());
      const JsonRecord& record = records[student];
      EXPECT_EQ(std::stoul((*s)[1]), student + 1);
      const std::string body = (*s)[2];
      std::smatch id;
      ASSERT_TRUE(std::regex_search(body, id, identification)) << body;
      EXPECT_EQ(Unescaped(id[1]), record.Input);
      // The grid is written row by row; the json holds it column by column.
      std::vector<std::string> cells;
      for (auto c = std::sregex_iterator(body.begin(), body.end(), cell); c != std::sregex_iterator(); ++c) {
        cells.push_back(Unescaped((*c)[1]));
      }
      ASSERT_EQ(cells.size(), 24u);
      for (int column = 0; column < 6; ++column) {
        for (int row = 0; row < 4; ++row) {
          EXPECT_EQ(cells[row * 6 + column], record.Cells[column * 4 + row]) << lab << " " << record.Input;
        }
      }
      std::smatch final;
      ASSERT_TRUE(std::regex_search(body, final, finalLine));
      std::string lines;
      for (const std::string& line : record.FinalLines) lines += "<div>" + line + "</div>";
      EXPECT_EQ(Unescaped(final[1]), lines);
      ++student;
    }
    EXPECT_EQ(student, records.size());
  }
}

TEST(LabkeyResults, ThePhotocellsKeyDrawsItsPlot) {
  const ProcessResult html = Labkey(Args(kComma, {"--format", "html", "photocell", "37"}));
  ASSERT_EQ(html.ExitCode, 0) << html.Err;
  EXPECT_NE(html.Out.find(">Ф, лм</text>"), std::string::npos);
  EXPECT_NE(html.Out.find(">I, мкА</text>"), std::string::npos);
  std::size_t points = 0;
  for (std::size_t at = html.Out.find("<circle "); at != std::string::npos; at = html.Out.find("<circle ", at + 1)) ++points;
  EXPECT_EQ(points, 5u);
  EXPECT_NE(html.Out.find("stroke-dasharray"), std::string::npos);  // the fitted line
  EXPECT_NE(html.Out.find("@page"), std::string::npos);
  EXPECT_NE(html.Out.find("counter(page)"), std::string::npos);
}

TEST(LabkeyResults, ChecksReportedResultsLineByLine) {
  const TemporaryFile conventions("student_t = 2.776 | 2.78\n");
  const std::string reported =
      "identification,m,m error\r\n"
      "Иванов Александр,420,4\r\n"            // the key
      "Иванов Александр,424,4\r\n"            // within 1 %
      "Иванов Александр,\"420,1\",4\r\n"      // a decimal more than the error has
      "Ivanov Aleksandr,27140,60\r\n"         // the key of K = 157
      "Ivanov Aleksandr,27500,60\r\n"         // 1,3 % off
      "Ivanov Aleksandr,27140,90\r\n"         // an error no convention gives
      "Ivanov Aleksandr,27141,60\r\n"         // not rounded to the error's tens
      "Иванов Александр,420\r\n"              // a column short
      "Иванов Александр,abc,4\r\n"            // not a number
      "\r\n"
      "=1+1,1,1\r\n"                          // a name like a formula: kept as text
      ",420,4\r\n";                           // no name
  const ProcessResult run = Labkey(Args(kComma, {"check", "cylinder", "--conventions", conventions.Path}), reported);
  EXPECT_EQ(run.ExitCode, 1);  // some lines could not be read
  EXPECT_EQ(run.Out,
            "line,identification,verdict,points,m key,m key error,m deviation %,reason\r\n"
            "2,Иванов Александр,accepted,1,420,4,\"-0,03\",\r\n"
            "3,Иванов Александр,accepted,1,420,4,\"0,92\",\r\n"
            "4,Иванов Александр,rejected,0,420,4,\"-0,01\",m: value not rounded to its error's digit\r\n"
            "5,Ivanov Aleksandr,accepted,1,27140,60,\"0,00\",\r\n"
            "6,Ivanov Aleksandr,rejected,0,27140,60,\"1,33\",\"m: value off by more than 271,397 г\"\r\n"
            "7,Ivanov Aleksandr,rejected,0,27140,60,\"0,00\",\"m: error outside 55,3191 to 60\"\r\n"
            "8,Ivanov Aleksandr,rejected,0,27140,60,\"0,00\",m: value not rounded to its error's digit\r\n"
            "9,Иванов Александр,bad line,0,,,,\"2 columns instead of 3 (identification, m, m error)\"\r\n"
            "10,Иванов Александр,bad line,0,,,,'abc' is not a number\r\n"
            "12,'=1+1,rejected,0,\"57,4\",\"0,9\",\"-98,26\",\"m: value off by more than 0,573668 г, "
            "error outside 0,9 to 0,941541\"\r\n"
            "13,,bad line,0,,,,no identification\r\n");
  EXPECT_EQ(run.Err,
            "labkey: line 9: 2 columns instead of 3 (identification, m, m error)\n"
            "labkey: line 10: 'abc' is not a number\n"
            "labkey: line 13: no identification\n"
            "labkey check cylinder: 3 accepted, 5 rejected, 3 not read\n");

  // The photocell states two results; a record-book text that the program rejects is a bad line.
  const ProcessResult two = Labkey(Args(kComma, {"check", "photocell"}), "37;0,94;0,07;0,95;0,03\nabc;1;1;1;1\n");
  EXPECT_EQ(two.Out,
            "line,identification,verdict,points,gamma key,gamma key error,gamma deviation %,k key,k key error,"
            "k deviation %,reason\r\n"
            "1,37,accepted,2,\"0,94\",\"0,07\",\"-0,50\",\"0,95\",\"0,03\",\"0,08\",\r\n"
            "2,abc,bad line,0,,,,,,,the program does not take this identification: 'abc' is not a valid floating "
            "point value.\r\n");
}

}  // namespace
