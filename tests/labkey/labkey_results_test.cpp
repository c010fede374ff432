// SPDX-License-Identifier: GPL-3.0-or-later
// The key's worked results as a teacher uses them: in each form, under a course's
// conventions file, printed as html for a group, and checking the results that students
// reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "error_box_texts.h"
#include "labkey_process.h"

namespace {

using physlabs::testing_support::Labkey;
using physlabs::testing_support::ProcessResult;
using physlabs::testing_support::Streams;
using physlabs::NotAFloatBox;
using physlabs::testing_support::With;

// Put in front of a run's arguments to fix the decimal comma in what labkey prints. The
// conventions line keeps its decimal points even so, as in student_t = 2.776. In comma-separated
// output a number such as 0,94 is then quoted.
const std::vector<std::string> kComma{"--decimal-separator", ","};

// A file that lives as long as the test.
struct TemporaryFile {
  explicit TemporaryFile(const std::string& text) {
    // mkstemp writes the unique name over the six X's, so name must be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/labkey-conventions-XXXXXX";
    const int fd = mkstemp(name);
    // The descriptor is not needed: mkstemp has created the file, and the stream below opens it
    // again by its path.
    close(fd);
    Path = name;
    // The unnamed stream is destroyed at the end of this statement, which flushes the text before
    // labkey is started. Binary mode keeps the bytes as given, which the rosters in windows-1251
    // need.
    std::ofstream(Path, std::ios::binary) << text;
  }
  // The file goes with the object, so a run that reads Path has to finish while the object is in
  // scope.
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
        "error_figures = two-if-first-is-1; error_carry = keep-figures; cylinder.caliper = 0.1; cylinder.micrometer = 0.01; "
        "cylinder.density_error = exact\n\ncylinder: ",
        "    ⟨h⟩ = Σx_i / n = 39,46 мм\n", "  m = (420 ± 4) г, ε = 0,8 %, P = 0,95\n"}},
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
      {{"--results", "plate", "abc"}, {"results: none, the program shows no table: " + NotAFloatBox("abc") + "\n"}},
  };
  for (const FormCase& c : cases) {
    const ProcessResult run = Labkey(With(kComma, c.arguments));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    for (const std::string& part : c.expected) EXPECT_NE(run.Out.find(part), std::string::npos) << part << "\nin\n" << run.Out;
  }
}

TEST(LabkeyResults, WritesCsvAsARussianExcelOpensIt) {
  // UTF-8 with a byte order mark, semicolons, the decimal comma whatever the locale, CR LF,
  // and the header as the first row: no comment line.
  const ProcessResult run = Labkey({"--csv-dialect", "excel", "--results", "photocell", "37", "a;b"});
  // No decimal separator was passed: the excel dialect brings its own comma, and the rows below
  // would show a point if it did not.
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // The mark has to be the very first bytes. The header cell "U, (В) НА ФОТОЭЛЕМЕНТЕ 1" stands
  // without quotes although it has a comma, because the semicolon is the separator here.
  EXPECT_TRUE(run.Out.starts_with("\xEF\xBB\xBFidentification;U, (В) НА ФОТОЭЛЕМЕНТЕ 1;")) << run.Out;
  EXPECT_EQ(run.Out.find("conventions"), std::string::npos);
  // The identification a;b contains the separator and must come out quoted, or its row would shift
  // by one column. It is no number for this lab, so the cells after it are empty.
  EXPECT_NE(run.Out.find(";notices;gamma;gamma error;gamma relative %;k;k error;k relative %;results problem\r\n"
                         "37;37;37;37;37;37;3;4;5;6;7;36,35;21,45;13,41;8,42;6,84;;;0,94;0,07;7;0,95;0,03;4;\r\n"
                         "\"a;b\";;;"),
            std::string::npos)
      << run.Out;
  // With the CR LF pairs taken out, a line feed that is left would be a line ended in another way.
  EXPECT_EQ(std::regex_replace(run.Out, std::regex("\r\n"), "").find('\n'), std::string::npos);
  // The tables alone, and the same as --format csv says it.
  EXPECT_EQ(Labkey({"--format", "csv", "--csv-dialect", "excel", "--decimal-separator", ",", "plate", "07"}).Out,
            Labkey({"--csv-dialect", "excel", "plate", "07"}).Out);

  // check's gradebook the same way.
  const ProcessResult gradebook = Labkey({"check", "--csv-dialect", "excel", "photocell"}, "37;0,94;0,07;0,95;0,03\n");
  // The reported 0,94 equals the printed key and still deviates by -0,50 %, so the deviation is
  // measured from the unrounded key, about 0,945. The two points are one for gamma and one for k.
  EXPECT_EQ(gradebook.Out,
            "\xEF\xBB\xBFline;identification;verdict;points;gamma verdict;gamma key;gamma key error;gamma deviation %;"
            "k verdict;k key;k key error;k deviation %;reason\r\n"
            "1;37;accepted;2;accepted;0,94;0,07;-0,50;accepted;0,95;0,03;0,08;\r\n");

  const std::vector<std::string> conflicts[] = {
      {"--csv-dialect", "excel", "--decimal-separator", ".", "plate", "37"},
      {"--csv-dialect", "excel", "--format", "json", "plate", "37"},
      {"--csv-dialect", "dos", "plate", "37"},
  };
  // The dialect settles the separator and the form, so an option that says otherwise is refused,
  // as is a dialect that labkey does not know. Standard output stays empty, so a redirected file
  // never holds a partial table.
  for (const std::vector<std::string>& arguments : conflicts) {
    const ProcessResult refused = Labkey(arguments);
    EXPECT_EQ(refused.ExitCode, 2) << arguments[1];
    EXPECT_EQ(refused.Out, "");
  }
}

TEST(LabkeyResults, ReadsTheCoursesConventions) {
  const TemporaryFile file("# our course\nstudent_t = 2,78\nerror_figures = one\nviscosity.g = 9.8 # as the manual\n");
  const ProcessResult run = Labkey(With(kComma, {"--results", "--conventions", file.Path, "viscosity", "Иванов Александр"}));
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
  const ProcessResult computed = Labkey(With(kComma, {"--results", "--conventions", ninetyNine.Path, "cylinder", "Иванов Александр"}));
  EXPECT_NE(computed.Out.find("conventions: student_t = 4.604; confidence = 0.99;"), std::string::npos) << computed.Out;
  EXPECT_NE(computed.Out.find("    t·S = 4,604 · 0,11225 = 0,516798 мм\n"), std::string::npos) << computed.Out;
  EXPECT_NE(computed.Out.find(", P = 0,99\n"), std::string::npos) << computed.Out;
  const TemporaryFile ninetyFive("confidence = 0.95\n");
  EXPECT_EQ(Labkey(With(kComma, {"--results", "--conventions", ninetyFive.Path, "--format", "json", "plate", "37"})).Out,
            Labkey(With(kComma, {"--results", "--format", "json", "plate", "37"})).Out);

  // The defaults as a commented file read back give the key of no file at all.
  const ProcessResult defaults = Labkey({"--print-conventions"});
  ASSERT_EQ(defaults.ExitCode, 0);
  EXPECT_NE(defaults.Out.find("\nphotocell.intensity = 29\n"), std::string::npos);
  // One value each, the key's, but where the tables differ in rounding alone; the methods and
  // readings that other courses take in a comment beside.
  for (const char* line : {"\nstudent_t = 2.776 | 2.78\n", "\nerror_carry = keep-figures  # others: recount\n",
                           "\nviscosity.processing = per-fall  # others: means-first\n",
                           "\nphotocell.gamma_theta = mean  # others: at-means | largest | none\n",
                           "\ncylinder.micrometer = 0.01  # others: 0.005 | 0.004\n"}) {
    EXPECT_NE(defaults.Out.find(line), std::string::npos) << line;
  }
  const TemporaryFile printed(defaults.Out);
  EXPECT_EQ(Labkey(With(kComma, {"--results", "--conventions", printed.Path, "--format", "json", "plate", "37"})).Out,
            Labkey(With(kComma, {"--results", "--format", "json", "plate", "37"})).Out);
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
      // Conventions that no course can mean: a coefficient of another confidence than the final
      // lines state, one that no table gives, points above an accepted result's.
      {"student_t = 1\n",
       ":1: student_t = 1 is not Student's coefficient for five readings at confidence = 0.95: that is 2.77645, "
       "3 to the digits given\n"},
      {"confidence = 0.0004\n",
       ":1: confidence = 0.0004 is too small: Student's coefficient for five readings at it is 0.000533333, 0.00 "
       "to 2 decimals\n"},
      {"check.slip = 1.5\n", ":1: check.slip is a whole number from 0 to 9, not 1.5\n"},
      {"check.slip = 10\n", ":1: check.slip is a whole number from 0 to 9, not 10\n"},
      {"check.slip_points = 2\n", ":1: check.slip_points must lie from 0 to 1, not 2: an accepted result gets 1 point\n"},
      {"check.not_rounded_points = 1,5\n",
       ":1: check.not_rounded_points must lie from 0 to 1, not 1,5: an accepted result gets 1 point\n"},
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
  // &amp; has to come last. In "&amp;lt;", the escaped form of the text "&lt;", undoing it first
  // would leave "&lt;" for a later step to turn into "<".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    // The search goes on behind the character just put in, so a new "&" is not joined with the
    // text after it: "&amp;amp;" becomes "&amp;" and stays so.
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

// The JSON string that starts at text[at] (a quote), its escapes undone; `at` moves past it.
std::string JsonStringAt(const std::string& text, std::size_t& at) {
  std::string value;
  // The ++at steps over the opening quote. The loop runs to the next quote without a backslash
  // before it, so the text must hold a complete string from at onwards.
  for (++at; text[at] != '"'; ++at) {
    if (text[at] == '\\') {
      ++at;
      if (text[at] == 'u') {
        // A single char takes the code, which is enough for escapes below 0x80. Letters beyond
        // that are expected in the json as plain UTF-8 and are copied byte by byte.
        value += static_cast<char>(std::stoi(text.substr(at + 1, 4), nullptr, 16));
        // This stops on the last of the four hex digits; the loop's own ++at then leaves the
        // escape.
        at += 4;
      } else {
        // Holds for an escaped quote, backslash or slash, which stand for themselves.
        value += text[at];
      }
    } else {
      value += text[at];
    }
  }
  ++at;
  return value;
}

// What the html key is compared with for one student. The 24 cells are 6 columns of 4 rows, so a
// cell is found at column * 4 + row.
struct JsonRecord {
  std::string Input;
  std::vector<std::string> Cells;  // [column][row], column by column
  std::vector<std::string> FinalLines;
};

std::vector<JsonRecord> RecordsOfJson(const std::string& json) {
  std::vector<JsonRecord> records;
  // The step searches from at itself without adding 1, because the body has moved at past the
  // start of the record it has just read. A name cannot imitate the marker, since its quotes are
  // escaped in the json.
  for (std::size_t at = json.find("{\"lab\": "); at != std::string::npos; at = json.find("{\"lab\": ", at)) {
    JsonRecord record;
    // 9 is the length of the searched key with its colon and space, so at lands on the opening
    // quote, where JsonStringAt has to start.
    at = json.find("\"input\": ", at) + 9;
    record.Input = JsonStringAt(json, at);
    at = json.find("\"cells\": ", at) + 9;
    for (int cell = 0; cell < 24; ++cell) {
      // Looking for the next quote jumps over the brackets and commas between the cells. It relies
      // on the cells being strings: a bare number would be passed over and the count of 24 would
      // run into the next field.
      at = json.find('"', at);
      record.Cells.push_back(JsonStringAt(json, at));
    }
    // The next record limits the search for final lines, so this one does not collect its
    // neighbour's. For the last record end is npos, and the loop then stops when find returns
    // npos, which is not less than itself.
    const std::size_t end = json.find("\n{\"lab\": ", at);
    for (std::size_t line = json.find("\"final_line\": \"", at); line < end; line = json.find("\"final_line\": \"", line)) {
      // 14 leads to the quote that opens the value: 12 characters of the quoted name, the colon
      // and the space. The searched text includes that quote, so a final_line that is not a string
      // is skipped.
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
    const ProcessResult html = Labkey(With(kComma, {"--format", "html", lab}), input);
    const ProcessResult json = Labkey(With(kComma, {"--format", "json", "--results", lab}), input);
    ASSERT_EQ(html.ExitCode, 0) << html.Err;
    const std::vector<JsonRecord> records = RecordsOfJson(json.Out);
    ASSERT_EQ(records.size(), std::size(hostile));

    // Self-contained and inert: no script, no element that fetches, no markup of a name.
    for (const char* absent : {"<script", "<img", "url(", "@import", "<td></tr></table>"}) {
      EXPECT_EQ(html.Out.find(absent), std::string::npos) << absent;
    }
    EXPECT_FALSE(std::regex_search(html.Out, std::regex(R"(<[a-z]+[^>]*\s(src|href|on[a-z]+)=)")));
    const std::regex section(R"re(<section class="student" id="student-(\d+)">([\s\S]*?)</section>)re");
    const std::regex identification(R"re(<bdi class="identification">([^<]*)</bdi>)re");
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

TEST(LabkeyResults, TheHtmlKeyIsRussianThroughout) {
  // Whatever the locale: the conventions page, each setting's meaning, the footers and every
  // reason why a table gives no result.
  for (const char* locale : {"C", "C.UTF-8", "ru_RU.UTF-8"}) {
    const std::tuple<const char*, const char*, std::string> cases[] = {
        {"cylinder", "Иванов Александр", "<code>cylinder.caliper = 0.1</code> Приборная погрешность штангенциркуля"},
        // A zero distance, a cell INF.
        {"viscosity", "", "Результатов нет: η получается бесконечным или неопределённым: по этой таблице результата нет"},
        {"plate", "-1e308", "Результатов нет: в ячейке [1][1] «INF» — не число"},
        {"photocell", "37", "<code>photocell.gamma_theta = mean</code> Приборная часть θ погрешности γ"},
    };
    for (const auto& [lab, identification, expected] : cases) {
      const ProcessResult html = Labkey(With(kComma, {"--format", "html", lab, "--", identification}),
                                        Streams{.locale = locale});
      ASSERT_EQ(html.ExitCode, 0) << html.Err;
      EXPECT_NE(html.Out.find(expected), std::string::npos) << lab << ": " << expected;
      EXPECT_EQ(html.Out.find("comes out"), std::string::npos) << lab;
      EXPECT_EQ(html.Out.find("is not a number"), std::string::npos) << lab;
      // Every setting says what it means, in Russian.
      const std::regex setting(R"re(<div><code>([^<]*)</code>([^<]*)</div>)re");
      std::size_t settings = 0;
      for (auto m = std::sregex_iterator(html.Out.begin(), html.Out.end(), setting); m != std::sregex_iterator(); ++m) {
        ++settings;
        EXPECT_TRUE(std::regex_search((*m)[2].str(), std::regex("[а-яА-Я]{4}"))) << (*m)[1] << ":" << (*m)[2];
      }
      EXPECT_GE(settings, 7u) << lab;
      EXPECT_NE(html.Out.find("<div class=\"footer\">Соглашения: student_t = 2.776;"), std::string::npos);
    }
  }
}

TEST(LabkeyResults, TheHtmlKeyFitsAPhone) {
  const ProcessResult html = Labkey(With(kComma, {"--format", "html", "photocell", "37"}));
  ASSERT_EQ(html.ExitCode, 0) << html.Err;
  EXPECT_NE(html.Out.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
  EXPECT_NE(html.Out.find("<div class=\"scroll\"><table class=\"grid\">"), std::string::npos);  // scrolls in its box
  EXPECT_NE(html.Out.find(".scroll { max-width: 100%; overflow-x: auto; }"), std::string::npos);
  EXPECT_NE(html.Out.find("svg { display: block; margin: 2mm 0; break-inside: avoid; max-width: 100%; height: auto; }"),
            std::string::npos);
}

TEST(LabkeyResults, AHeadingIsolatesAStudentsBidirectionalText) {
  // Formatting characters are shown as escapes, where they could reorder the heading unseen;
  // letters written from the right keep their order inside an isolate.
  const std::string override = "Иванов \u202Eвонави", isolate = "\u2067Петров\u2069\u2069", hebrew = "שלום עליכם";
  const ProcessResult text = Labkey(With(kComma, {"cylinder", override, isolate, hebrew}));
  ASSERT_EQ(text.ExitCode, 0) << text.Err;
  EXPECT_NE(text.Out.find("cylinder: Иванов \\u202eвонави\n"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find("cylinder: \\u2067Петров\\u2069\\u2069\n"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find("cylinder: \u2068שלום עליכם\u2069\n"), std::string::npos) << text.Out;

  const ProcessResult html = Labkey(With(kComma, {"--format", "html", "cylinder", override, hebrew}));
  ASSERT_EQ(html.ExitCode, 0) << html.Err;
  EXPECT_NE(html.Out.find("<bdi class=\"identification\">Иванов \\u202eвонави</bdi></h2>"), std::string::npos);
  EXPECT_NE(html.Out.find("<bdi class=\"identification\">שלום עליכם</bdi></h2>"), std::string::npos);
  EXPECT_EQ(html.Out.find("\u202E"), std::string::npos);
}

TEST(LabkeyResults, ThePhotocellsKeyDrawsItsPlot) {
  const ProcessResult html = Labkey(With(kComma, {"--format", "html", "photocell", "37"}));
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

// One reported line and the verdict on it. After the points, row holds for each result its
// verdict, key, key error and deviation, and the reason comes last.
struct CheckCase {
  std::string lab, line;
  std::string row;  // the gradebook's row for the line, from its verdict on
};

// A course's file that lists every alternative of each setting that other courses take.
const std::string kEveryAlternative = PHYSLABS_TEST_DATA "/every_alternative.conf";

// Each line alone, so that none is another's duplicate; the conventions list every alternative
// of t, the errors' combination and figures, the instruments and the methods.
TEST(LabkeyResults, ChecksEachResultAgainstEveryCombinationOfTheAlternatives) {
  const CheckCase cases[] = {
      {"cylinder", "Иванов Александр;420;4", "accepted,1,accepted,420,4,\"-0,03\","},
      {"cylinder", "Ivanov Aleksandr;27140;60", "accepted,1,accepted,27140,60,\"0,00\","},
      // What an alternative gives is accepted, and named.
      {"photocell", "08;1,9;0,1;1,94;0,03",
       "accepted,2,accepted,\"1,93\",\"0,10\",\"-1,58\",accepted,\"1,94\",\"0,03\",\"0,25\","
       "gamma: as under error_figures = one"},
      {"plate", "01;1,5;0,1",
       "accepted,1,accepted,\"1,55\",\"0,08\",\"-3,00\",\"n: as under error_figures = one, "
       "plate.processing = means-first\""},
      // Right but not rounded, or with more figures than the error's digit.
      {"cylinder", "Иванов Александр;420,136;3,569",
       "not rounded,\"0,5\",not rounded,420,4,\"0,00\",m: not rounded: 420 ± 4"},
      {"cylinder", "Иванов Александр;420,1;3,6", "not rounded,\"0,5\",not rounded,420,4,\"-0,01\",m: not rounded: 420 ± 4"},
      {"cylinder", "Иванов Александр;420,1;4", "not rounded,\"0,5\",not rounded,420,4,\"-0,01\",m: not rounded: 420 ± 4"},
      {"cylinder", "Волкова Дарья;156,300;1,800",
       "not rounded,\"0,5\",not rounded,\"156,3\",\"1,8\",\"0,01\",\"m: not rounded: 156,3 ± 1,8\""},
      {"cylinder", "Ivanov Aleksandr;27141;60", "not rounded,\"0,5\",not rounded,27140,60,\"0,00\",m: not rounded: 27140 ± 60"},
      // A slip of one unit of the last digit, in the value or the error.
      {"cylinder", "Иванов Александр;421;4", "slip,\"0,5\",slip,420,4,\"0,21\",m: a slip from 420 ± 4"},
      {"cylinder", "Ivanov Aleksandr;27150;60", "slip,\"0,5\",slip,27140,60,\"0,04\",m: a slip from 27140 ± 60"},
      // A slip in the value with the error wrong too is no slip.
      {"cylinder", "Ivanov Aleksandr;27150;70",
       "rejected,0,rejected,27140,60,\"0,04\",\"m: nearest 27140 ± 60: value 0,04 % off, error 70 instead of 60\""},
      // Where one rule writes the error 1,8 and another 2, 156 ± 1,8 is the error unrounded.
      {"cylinder", "Волкова Дарья;156;1,8",
       "not rounded,\"0,5\",not rounded,\"156,3\",\"1,8\",\"-0,18\",m: not rounded: 156 ± 2 under error_figures = one"},
      {"cylinder", "Иванов Александр;420;0", "rejected,0,rejected,420,4,\"-0,03\",m: no error given"},
      // Further off: rejected, with the deviation from the nearest alternative.
      {"cylinder", "Иванов Александр;424;4", "rejected,0,rejected,420,4,\"0,92\",\"m: nearest 420 ± 4: value 0,92 % off\""},
      {"cylinder", "Ivanov Aleksandr;27140;90",
       "rejected,0,rejected,27140,60,\"0,00\",\"m: nearest 27140 ± 60: value 0,00 % off, error 90 instead of 60\""},
      {"cylinder", "Иванов Александр;;4", "rejected,0,rejected,420,4,,m: no value given"},
      // A value rounded to its own error's digit is not called unrounded.
      {"photocell", "55;1,1;0,1;1,36;0,03",
       "rejected,1,rejected,\"1,36\",\"0,08\",\"-18,96\",accepted,\"1,36\",\"0,03\",\"-0,14\",\"gamma: nearest 1,36 ± 0,08: "
       "value -18,96 % off, error 0,1 instead of 0,08\""},
      {"cylinder", "Иванов Александр;430,5;4", "rejected,0,rejected,420,4,\"2,47\",\"m: nearest 420 ± 4: value 2,47 % off, "
       "value not rounded to its error's digit\""},
      // A table that gives no result, under any method.
      {"plate", "00;;", "no result,0,no result,,,,n comes out infinite or undefined: this table gives no result"},
      {"plate", "00;1,5;0,1", "no result,0,no result,,,,n comes out infinite or undefined: this table gives no result"},
      // Lines that cannot be read.
      {"cylinder", "Иванов Александр;420", "bad line,0,,,,,\"2 columns instead of 3 (identification, m, m error)\""},
      {"cylinder", "Иванов Александр;abc;4", "bad line,0,,,,,'abc' is not a number"},
      {"cylinder", ";420;4", "bad line,0,,,,,no identification"},
      {"photocell", "abc;1;1;1;1",
       "bad line,0,,,,,,,,,the program does not take this identification: " + NotAFloatBox("abc")},
  };
  for (const CheckCase& c : cases) {
    const ProcessResult run = Labkey(With(kComma, {"check", c.lab, "--conventions", kEveryAlternative}), c.line + "\n");
    const std::vector<std::string> rows = {run.Out.substr(0, run.Out.find("\r\n")),
                                           run.Out.substr(run.Out.find("\r\n") + 2)};
    const std::size_t comma = rows[1].find(',', rows[1].find(',') + 1);
    EXPECT_EQ(rows[1].substr(comma + 1), c.row + "\r\n") << c.line;
    EXPECT_EQ(run.ExitCode, c.row.starts_with("bad line") ? 1 : 0) << c.line;
  }
}

// The default conventions give one value a setting, the key's: of everything near the key, only
// the key's own final line is accepted. Иванов Александр's viscosity is 2,35 ± 0,03 (2,347 ±
// 0,032), and so is nearly every student's: the oil is the same.
TEST(LabkeyResults, TheDefaultConventionsAcceptTheKeysFinalLineAlone) {
  const std::pair<std::string, std::string> cases[] = {
      {"2,35;0", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",eta: no error given"},
      {"2,35;0,01", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,01 instead of 0,03\""},
      {"2,35;0,02", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,02 instead of 0,03\""},
      {"2,35;0,03", "accepted,1,accepted,\"2,35\",\"0,03\",\"0,12\","},
      {"2,35;0,04", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,04 instead of 0,03\""},
      {"2,35;0,05", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,05 instead of 0,03\""},
      {"2,35;0,06", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,06 instead of 0,03\""},
      {"2,35;0,07", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,12\",\"eta: nearest 2,35 ± 0,03: value 0,12 % off, error "
                    "0,07 instead of 0,03\""},
      // A slip is one unit of the value's last digit with the error right; a value to fewer
      // digits than its error is rounded too coarsely.
      {"2,36;0,03", "slip,\"0,5\",slip,\"2,35\",\"0,03\",\"0,55\",\"eta: a slip from 2,35 ± 0,03\""},
      {"2,36;0,04", "rejected,0,rejected,\"2,35\",\"0,03\",\"0,55\",\"eta: nearest 2,35 ± 0,03: value 0,55 % off, error "
                    "0,04 instead of 0,03\""},
      {"2,3;0,03", "rounded too coarsely,\"0,5\",rounded too coarsely,\"2,35\",\"0,03\",\"-2,01\",\"eta: rounded too "
                   "coarsely: 2,35 ± 0,03\""},
      {"2,346;0,032", "not rounded,\"0,5\",not rounded,\"2,35\",\"0,03\",\"-0,05\",\"eta: not rounded: 2,35 ± 0,03\""},
  };
  for (const auto& [reported, row] : cases) {
    const ProcessResult run = Labkey(With(kComma, {"check", "viscosity"}), "Иванов Александр;" + reported + "\n");
    EXPECT_EQ(run.Out.substr(run.Out.find("\r\n1,") + 2), "1,Иванов Александр," + row + "\r\n") << reported;
  }
  // The plate's 1,5 ± 0,1 is the means-first final line under error_figures = one, not a slip
  // from 1,54 ± 0,07.
  EXPECT_NE(Labkey(With(kComma, {"check", "plate"}), "37;1,5;0,1\n").Out.find(",rejected,0,rejected,\"1,54\",\"0,07\","),
            std::string::npos);
  // Too coarse stays too coarse where unrounded results are accepted.
  const TemporaryFile ignore("check.rounding = ignore\n");
  EXPECT_NE(Labkey(With(kComma, {"check", "viscosity", "--conventions", ignore.Path}), "Иванов Александр;2,3;0,03\n")
                .Out.find(",rounded too coarsely,\"0,5\",rounded too coarsely,"),
            std::string::npos);
}

TEST(LabkeyResults, ChecksUnderTheCheckSettingsOfTheConventions) {
  const TemporaryFile conventions("check.rounding = ignore\ncheck.slip = 2\ncheck.slip_points = 0,25\n");
  const ProcessResult run = Labkey(With(kComma, {"check", "cylinder", "--conventions", conventions.Path}),
                                   "Иванов Александр;420,136;3,569\nВолкова Дарья;156,5;1,8\nIvanov Aleksandr;27170;60\n");
  EXPECT_EQ(run.Out,
            "line,identification,verdict,points,m verdict,m key,m key error,m deviation %,reason\r\n"
            "1,Иванов Александр,accepted,1,accepted,420,4,\"0,00\",\"m: not rounded, accepted by check.rounding = "
            "ignore: 420 ± 4\"\r\n"
            "2,Волкова Дарья,slip,\"0,25\",slip,\"156,3\",\"1,8\",\"0,14\",\"m: a slip from 156,3 ± 1,8\"\r\n"
            "3,Ivanov Aleksandr,rejected,0,rejected,27140,60,\"0,11\",\"m: nearest 27140 ± 60: value 0,11 % off\"\r\n");
  EXPECT_EQ(run.Err, "labkey check cylinder: 1 accepted, 1 slip, 1 rejected\n");

  // The check's settings take one value each.
  const TemporaryFile two("\ncheck.rounding = enforce | ignore\n");
  const ProcessResult refused = Labkey({"check", "cylinder", "--conventions", two.Path}, "");
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_EQ(refused.Err, "labkey: " + two.Path + ":2: check.rounding takes a single value\n");
}

// A gradebook as a teacher keeps it: a header in Russian, tabs pasted from a spreadsheet,
// empty rows, thousands with a no-break space, a formula-like name, a line in another encoding.
TEST(LabkeyResults, ReadsTheLinesOfARealGradebook) {
  const std::string reported =
      "\xEF\xBB\xBFФИО\tМАССА, г\tПОГРЕШНОСТЬ\r\n"
      "Иванов Александр\t420\t4\r\n"
      "\t\t\r\n"
      "\r\n"
      "Ivanov Aleksandr\t27\u00A0140\t60\r\n"
      "Ivanov Aleksandr \t28 720\t60\r\n"
      "Ivanov Aleksandrs\t27 14\t60\r\n"
      "=1+1\t\"57,4\"\t\"0,9\"\r\n"
      "\xC8\xE2\xE0\xED\xEE\xE2\t420\t4\r\n"
      "\t4\xB2" "0\t4\r\n";
  // Named, the encoding is kept where a line is not valid in it.
  const ProcessResult run = Labkey(With(kComma, {"check", "cylinder", "--input-encoding", "UTF-8"}), reported);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Out,
            "line,identification,verdict,points,m verdict,m key,m key error,m deviation %,reason\r\n"
            "2,Иванов Александр,accepted,1,accepted,420,4,\"-0,03\",\r\n"
            "5,Ivanov Aleksandr,accepted,1,accepted,27140,60,\"0,00\",\r\n"
            "6,Ivanov Aleksandr ,accepted,1,accepted,28720,60,\"-0,01\",\r\n"
            "7,Ivanov Aleksandrs,bad line,0,,,,,'27 14' is not a number\r\n"
            "8,'=1+1,accepted,1,accepted,\"57,4\",\"0,9\",\"0,06\",\r\n"
            "9,\\xC8\\xE2\\xE0\\xED\\xEE\\xE2,bad line,0,,,,,not valid UTF-8\r\n"
            "10, 4\\xB20 4,bad line,0,,,,,not valid UTF-8\r\n");
  EXPECT_EQ(run.Err,
            "labkey: line 7: '27 14' is not a number\nlabkey: line 9: not valid UTF-8\n"
            "labkey: line 10: not valid UTF-8\nlabkey check cylinder: 4 accepted, 3 bad line\n");
}

// With the group's list, a misspelt name is not graded against another student's table.
TEST(LabkeyResults, ChecksAgainstTheRoster) {
  const TemporaryFile roster("Ёлкин Фёдор\nИванов Александр\nВолкова Дарья\nПетрова Мария\n");
  const ProcessResult run = Labkey(With(kComma, {"check", "cylinder", "--roster", roster.Path}),
                                   "Елкин Федор;1;1\n"
                                   "Иванов Александр;420;4\n"
                                   " иванов александр;420;4\n"
                                   "Иванов Алексндр;420;4\n"
                                   "Сидоров Пётр;1;1\n"
                                   "Волкова Дарья;156,3;1,8\n"
                                   "Волкова Дарья;156;2\n");
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Out,
            "line,identification,verdict,points,m verdict,m key,m key error,m deviation %,reason\r\n"
            "1,Елкин Федор,not on the list,0,,,,,Елкин Федор: not on the list; Ёлкин Фёдор?\r\n"
            "2,Иванов Александр,accepted,1,accepted,420,4,\"-0,03\",\r\n"
            "3, иванов александр,not on the list,0,,,,, иванов александр: not on the list; Иванов Александр?\r\n"
            "4,Иванов Алексндр,not on the list,0,,,,,Иванов Алексндр: not on the list; Иванов Александр?\r\n"
            "5,Сидоров Пётр,not on the list,0,,,,,Сидоров Пётр: not on the list\r\n"
            "6,Волкова Дарья,duplicate,0,accepted,\"156,3\",\"1,8\",\"0,01\",\"also on line 7; alone: accepted, 1 point\"\r\n"
            "7,Волкова Дарья,duplicate,0,rejected,\"156,3\",\"1,8\",\"-0,18\",\"also on line 6; alone: rejected, 0 points; "
            "m: nearest 156,3 ± 1,8: value -0,18 % off, error 2 instead of 1,8\"\r\n"
            ",Ёлкин Фёдор,no report,0,,,,,\r\n"
            ",Петрова Мария,no report,0,,,,,\r\n");
  EXPECT_EQ(run.Err, "labkey check cylinder: 1 accepted, 4 not on the list, 2 no report, 2 duplicate\n");

  // Without a roster, the same identification twice is still reported.
  const ProcessResult alone = Labkey(With(kComma, {"check", "cylinder"}), "Иванов Александр;420;4\nИванов Александр;420;4\n");
  EXPECT_EQ(alone.Err, "labkey check cylinder: 2 duplicate\n");
}

// Every text of a csv gradebook that may begin as a file gave it cannot become a formula in a
// spreadsheet: the identification, a roster's field, a reason that starts with the identification.
TEST(LabkeyResults, GradebookTextsFromTheFilesAreSafeFromFormulas) {
  const TemporaryFile roster("identification;email\nИванов Александр;=cmd|x\n");
  const ProcessResult run = Labkey(With(kComma, {"check", "cylinder", "--roster", roster.Path}),
                                   "Иванов Александр;420;4\n=1+1;420;4\n");
  EXPECT_EQ(run.Out,
            "line,identification,email,verdict,points,m verdict,m key,m key error,m deviation %,reason\r\n"
            "1,Иванов Александр,'=cmd|x,accepted,1,accepted,420,4,\"-0,03\",\r\n"
            "2,'=1+1,,not on the list,0,,,,,'=1+1: not on the list\r\n");
}

// The oil and the plate are everyone's: η and n hardly tell one table from another, the
// student's own worked quantities do. Иванов Александр and Сидоров Александр have the same
// table; Волкова Дарья's ⟨t⟩ is 72,44 ± 0,98 s; 38's ⟨d⟩ 38,03 ± 0,04, ⟨h2⟩ 28,5 ± 1,1 mm.
TEST(LabkeyResults, AWorkedQuantityOfAnotherStudentsTableNamesWhose) {
  const TemporaryFile viscosity("Иванов Александр\nСидоров Александр\nВолкова Дарья\nПетрова Мария\n");
  const ProcessResult run = Labkey(With(kComma, {"check", "viscosity", "--roster", viscosity.Path}),
                                   "ФИО;⟨t⟩;Δt;η;Δη\n"
                                   "Иванов Александр;100,9;1,6;2,35;0,03\n"
                                   "Сидоров Александр;100,9;1,6;2,35;0,03\n"
                                   "Петрова Мария;100,9;1,6;2,35;0,03\n"
                                   "Волкова Дарья;72;1;2,35;0,03\n");
  EXPECT_EQ(run.Out,
            "line,identification,verdict,points,eta verdict,eta key,eta key error,eta deviation %,"
            "t verdict,t key,t key error,t deviation %,reason\r\n"
            "2,Иванов Александр,accepted,2,accepted,\"2,35\",\"0,03\",\"0,12\",accepted,\"100,9\",\"1,6\",\"-0,02\",\r\n"
            "3,Сидоров Александр,accepted,2,accepted,\"2,35\",\"0,03\",\"0,12\",accepted,\"100,9\",\"1,6\",\"-0,02\",\r\n"
            "4,Петрова Мария,rejected,1,accepted,\"2,35\",\"0,03\",\"0,13\",rejected,70,1,\"44,43\","
            "\"t: a copy of the table of Иванов Александр, Сидоров Александр\"\r\n"
            "5,Волкова Дарья,accepted,2,accepted,\"2,35\",\"0,03\",\"0,14\",accepted,72,1,\"-0,61\",\r\n");
  // Without a roster, a wrong ⟨t⟩ is only wrong.
  const ProcessResult alone = Labkey(With(kComma, {"check", "viscosity"}), "ФИО;η;Δη;t;t error\nПетрова Мария;2,35;0,03;100,9;1,6\n");
  EXPECT_NE(alone.Out.find(",rejected,70,1,\"44,43\",\"t: nearest 70 ± 1: value 44,43 % off, error 1,6 instead of 1\"\r\n"),
            std::string::npos)
      << alone.Out;

  const TemporaryFile plate("37\n38\n");
  const ProcessResult digits = Labkey(With(kComma, {"check", "plate", "--roster", plate.Path}),
                                      "identification,n,n error,d,d error,h2,h2 error\n"
                                      "38,\"1,54\",\"0,07\",\"37,03\",\"0,04\",\"27,7\",\"1,1\"\n");
  EXPECT_NE(digits.Out.find("\r\n2,38,rejected,1,accepted,\"1,54\",\"0,07\",\"-0,27\",rejected,\"38,03\",\"0,04\",\"-2,63\","
                            "rejected,\"28,5\",\"1,1\",\"-2,79\",d: a copy of the table of 37; h2: a copy of the table of 37\r\n"),
            std::string::npos)
      << digits.Out;
}

// The roster and the reports each in its own encoding grade as both in UTF-8 do.
TEST(LabkeyResults, ChecksAgainstARosterInAnEncodingOfItsOwn) {
  const std::string rosterUtf8 = "Иванов Александр\nПетрова Мария\n";
  const std::string rosterCp1251 = "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0\n"
                                   "\xCF\xE5\xF2\xF0\xEE\xE2\xE0 \xCC\xE0\xF0\xE8\xFF\n";
  const std::string reportedUtf8 = "Иванов Александр;420;4\nИванов Алексндр;420;4\n";
  const std::string reportedCp1251 = "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0;420;4\n"
                                     "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xED\xE4\xF0;420;4\n";
  const TemporaryFile utf8(rosterUtf8), cp1251(rosterCp1251);
  const ProcessResult both = Labkey(With(kComma, {"check", "cylinder", "--roster", utf8.Path}), reportedUtf8);
  EXPECT_EQ(both.ExitCode, 0);
  EXPECT_NE(both.Out.find(",Петрова Мария,no report,"), std::string::npos) << both.Out;
  EXPECT_NE(both.Out.find("Иванов Алексндр: not on the list; Иванов Александр?"), std::string::npos) << both.Out;
  const std::pair<std::vector<std::string>, const std::string*> apart[] = {
      {{"--roster", cp1251.Path, "--roster-encoding", "windows-1251"}, &reportedUtf8},
      {{"--roster-encoding=CP1251", "--roster", cp1251.Path, "--input-encoding", "UTF-8"}, &reportedUtf8},
      {{"--roster", utf8.Path, "--roster-encoding", "UTF-8", "--input-encoding", "windows-1251"}, &reportedCp1251},
      {{"--input-encoding", "windows-1251", "--roster", cp1251.Path}, &reportedCp1251},  // the reports' encoding
  };
  for (const auto& [options, reported] : apart) {
    std::vector<std::string> arguments{"check", "cylinder"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProcessResult run = Labkey(With(kComma, arguments), *reported);
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, both.Out) << options.front();
    EXPECT_EQ(run.Err, both.Err);
  }
}

TEST(LabkeyResults, CheckCommandLineMistakesAndAFullDisk) {
  const std::pair<std::vector<std::string>, std::string> usage[] = {
      {{"check", "cylinder", "--format", "json"}, "labkey: check writes its gradebook as csv or xlsx; --format takes no other form for it\n"},
      {{"--decimal-separator", ",", "--thousands-separator", ",", "cylinder", "x"},
       "labkey: the decimal and the thousands separator cannot both be ','\n"},
      {{"--roster", "list.txt", "cylinder", "x"}, "labkey: --roster is an option of check\n"},
      {{"check", "cylinder", "--roster-encoding", "windows-1251"}, "labkey: --roster-encoding is for --roster\n"},
      {{"check", "cylinder", "--conventions", "a", "--conventions", "b"}, "labkey: --conventions is given twice\n"},
      {{"--print-conventions", "--results", "cylinder"}, "labkey: --print-conventions takes no other option and at most a LAB\n"},
  };
  for (const auto& [arguments, message] : usage) {
    const ProcessResult run = Labkey(arguments, "");
    EXPECT_EQ(run.ExitCode, 2) << message;
    EXPECT_TRUE(run.Err.starts_with(message)) << run.Err;
  }
  const ProcessResult help = Labkey({"--help"});
  EXPECT_NE(help.Out.find("labkey check LAB [--conventions FILE] [--roster FILE [--roster-encoding ENCODING]]\n"
                          "                    [--decimal-separator C] [--input-encoding ENCODING]\n"
                          "                    [--format csv|xlsx] [--csv-dialect plain|excel] < reported.csv\n"),
            std::string::npos);

  physlabs::testing_support::Streams full;
  full.input = "Иванов Александр,420,4\n";
  full.stdoutPath = "/dev/full";
  const ProcessResult run = Labkey({"check", "cylinder"}, full);
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Err, "labkey: cannot write the verdicts: No space left on device\n");
}

}  // namespace
