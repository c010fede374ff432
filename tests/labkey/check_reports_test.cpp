// SPDX-License-Identifier: GPL-3.0-or-later
// A group's reports as teachers have them, each graded as the man page says: a header that
// names its columns in an order of its own among others, lines that end in a carriage return
// alone, UTF-16 and Windows-1251 files, a workbook never saved as text, controls in a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "labkey_process.h"

namespace {

using physlabs::testing_support::Labkey;
using physlabs::testing_support::ProcessResult;
using physlabs::testing_support::Streams;

// The fields of one csv line of the gradebook, its quotes undone.
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += line[i];
    }
  }
  return fields;
}

// Each row of the gradebook as "identification: verdict, points; reason".
std::vector<std::string> Verdicts(const std::string& gradebook) {
  std::vector<std::string> rows;
  std::size_t start = gradebook.find("\r\n");  // after the header
  const std::vector<std::string> header = CsvFields(gradebook.substr(0, start));
  auto at = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  while (start != std::string::npos && start + 2 < gradebook.size()) {
    const std::size_t end = gradebook.find("\r\n", start + 2);
    const std::vector<std::string> fields = CsvFields(gradebook.substr(start + 2, end - start - 2));
    rows.push_back(fields[at("identification")] + ": " + fields[at("verdict")] + ", " + fields[at("points")] +
                   (fields.back().empty() ? "" : "; " + fields.back()));
    start = end;
  }
  return rows;
}

struct ReportCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string reported;
  std::vector<std::string> verdicts;
};

TEST(CheckReports, FindsTheColumnsByTheirHeader) {
  const ReportCase cases[] = {
      {"a Russian header in an order of its own, with № and notes and the empty column after the last",
       {"check", "viscosity"},
       "№;Примечание;Δη;η;ФИО;\r\n"
       "1;сдал в срок;0,03;2,35;Иванов Александр;\r\n"
       "2;;;2,35;Петров Пётр;\r\n",
       {"Иванов Александр: accepted, 1", "Петров Пётр: rejected, 0; eta: no error given"}},
      {"the key's own column names, in any case",
       {"check", "photocell"},
       "k error,K,Identification,gamma error,GAMMA\n0.03,0.95,37,0.07,0.94\n",
       {"37: accepted, 2"}},
      {"a column that only some lines fill is not given on the others",
       {"check", "cylinder"},
       "ФИО\tm\tΔm\tзаметки\nИванов Александр\t420\nИванов Алексей\t\t\tпропустил\n",
       {"Иванов Александр: rejected, 0; m: no error given", "Иванов Алексей: rejected, 0; m: no value given"}},
      {"a header of other words keeps today's order, and an empty column after the last is none",
       {"check", "cylinder"},
       "Студент;Масса, г;Ошибка;\nИванов Александр;420;4;\n",
       {"Иванов Александр: accepted, 1"}},
      {"a header that names a column twice is read in today's order",
       {"check", "cylinder"},
       "ФИО;m;Δm;масса\nИванов Александр;420;4;420\n",
       {"Иванов Александр: bad line, 0; 4 columns instead of 3 (identification, m, m error)"}},
      {"lines that end in a carriage return alone, header and all",
       {"check", "cylinder"},
       "ФИО,m,m error\rИванов Александр,420,4\rИванов Алексей,304,3\r\r",
       {"Иванов Александр: accepted, 1", "Иванов Алексей: accepted, 1"}},
  };
  for (const ReportCase& c : cases) {
    const ProcessResult run = Labkey(c.arguments, c.reported);
    EXPECT_EQ(Verdicts(run.Out), c.verdicts) << c.what << "\n" << run.Out << run.Err;
  }
}

// A carriage return alone ends a line of the key's list and of a roster as a line feed does.
TEST(CheckReports, ACarriageReturnAloneEndsALineEverywhere) {
  for (const char* lab : {"cylinder", "plate"}) {
    const std::string names = std::string(lab) == "plate" ? "37\n05\n\n" : "Иванов Александр\nПетрова Мария\n\n";
    std::string crOnly = names;
    for (char& c : crOnly) c = c == '\n' ? '\r' : c;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{lab}, {"--results", "--format", "csv", lab}}) {
      const ProcessResult lf = Labkey(arguments, names), cr = Labkey(arguments, crOnly);
      EXPECT_EQ(cr.Out, lf.Out) << lab;
      EXPECT_EQ(cr.Err, lf.Err);
    }
  }
  char path[] = "/tmp/labkey-roster-XXXXXX";
  close(mkstemp(path));
  std::ofstream(path, std::ios::binary) << "Иванов Александр\rПетрова Мария\r";
  const ProcessResult run = Labkey({"check", "cylinder", "--roster", path}, "Иванов Александр,420,4\r");
  std::remove(path);
  EXPECT_EQ(Verdicts(run.Out), (std::vector<std::string>{"Иванов Александр: accepted, 1", "Петрова Мария: no report, 0"}));
}

// A roster in a file that lives as long as the test.
struct RosterFile {
  explicit RosterFile(const std::string& text) {
    close(mkstemp(path));
    std::ofstream(path, std::ios::binary) << text;
  }
  ~RosterFile() { std::remove(path); }
  char path[32] = "/tmp/labkey-roster-XXXXXX";
};

// The labs of the record book's digits match a report to the roster by the table it gives, and
// write the roster's spelling; a table that two students of the roster give is theirs to settle.
TEST(CheckReports, MatchesTheDigitsByTheTableTheyGive) {
  const RosterFile roster("01\n37\n5\n05\n");
  const ProcessResult run = Labkey({"check", "plate", "--roster", roster.path},
                                   "1;1,55;0,08\n 37;1,54;0,07\n005;1;1\n99;1;1\n");
  EXPECT_EQ(Verdicts(run.Out), (std::vector<std::string>{
                                   "01: accepted, 1",
                                   "37: accepted, 1",
                                   "005: ambiguous, 0; 005: the roster's 5 and 05 give its table",
                                   "99: not on the list, 0; 99: not on the list",
                                   "5: no report, 0",
                                   "05: no report, 0",
                               }))
      << run.Out;
  // "1" and "001" are one student, 01, on two lines.
  const ProcessResult twice = Labkey({"check", "photocell", "--roster", roster.path}, "1;1;1;1;1\n001;1;1;1;1\n");
  EXPECT_EQ(twice.Err, "labkey check photocell: 3 no report, 2 duplicate\n");
  // Names are matched as they stand; a CSV roster's two students of one name are ambiguous.
  const RosterFile names("ФИО;e-mail\nИванов Александр;a@example.edu\nИванов Александр;b@example.edu\nИванов Александр;a@example.edu\n");
  const ProcessResult same = Labkey({"check", "cylinder", "--roster", names.path}, "Иванов Александр;420;4\n");
  EXPECT_EQ(Verdicts(same.Out), (std::vector<std::string>{
                                    "Иванов Александр: ambiguous, 0; Иванов Александр: the roster's Иванов Александр "
                                    "(a@example.edu) and Иванов Александр (b@example.edu) go by this name",
                                    "Иванов Александр: no report, 0",
                                    "Иванов Александр: no report, 0",
                                }));
}

// UTF-16 in either byte order with its mark, of a BMP-only text.
std::string Utf16(const std::u16string& text, bool little) {
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// Excel's "Unicode text", Windows-1251 of an old program and UTF-8 give one gradebook; only
// the file that no encoding names and that is not UTF-8 is said to be read as Windows-1251.
TEST(CheckReports, ReadsUtf16AndWindows1251AsUtf8) {
  const std::string utf8 = "ФИО\tm\tΔm\r\nИванов Александр\t420\t4\r\nИванов Алексей\t304\t3\r\n";
  const std::u16string utf16 = u"ФИО\tm\tΔm\r\nИванов Александр\t420\t4\r\nИванов Алексей\t304\t3\r\n";
  const std::string cp1251 = "\xD4\xC8\xCE\tm\t\xCC\xE0\xF1\xF1\xE0\r\n"  // ФИО, Масса: a header of other words
                             "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0\t420\t4\r\n"
                             "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE5\xE9\t304\t3\r\n";
  const ProcessResult expected = Labkey({"check", "cylinder"}, utf8);
  ASSERT_EQ(Verdicts(expected.Out), (std::vector<std::string>{"Иванов Александр: accepted, 1", "Иванов Алексей: accepted, 1"}));
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string bytes;
    std::string note;
  } files[] = {
      {"UTF-16 little-endian", {}, Utf16(utf16, true), ""},
      {"UTF-16 big-endian", {}, Utf16(utf16, false), ""},
      {"UTF-16 whatever is named", {"--input-encoding", "windows-1251"}, Utf16(utf16, true), ""},
      {"Windows-1251 found", {}, cp1251, "labkey: standard input is not UTF-8: read as windows-1251\n"},
      {"Windows-1251 named", {"--input-encoding", "CP1251"}, cp1251, ""},
  };
  for (const auto& file : files) {
    std::vector<std::string> arguments{"check", "cylinder"};
    arguments.insert(arguments.end(), file.arguments.begin(), file.arguments.end());
    const ProcessResult run = Labkey(arguments, file.bytes);
    EXPECT_EQ(run.Out, expected.Out) << file.what;
    EXPECT_EQ(run.Err, file.note + expected.Err) << file.what;
  }
  // A named encoding holds: the bytes that are not UTF-8 make bad lines.
  const ProcessResult named = Labkey({"check", "cylinder", "--input-encoding", "UTF-8"}, cp1251);
  EXPECT_EQ(named.ExitCode, 1);
  EXPECT_NE(named.Err.find("labkey: line 2: not valid UTF-8\n"), std::string::npos) << named.Err;
  // The roster's encoding is found on its own.
  char path[] = "/tmp/labkey-roster-XXXXXX";
  close(mkstemp(path));
  std::ofstream(path, std::ios::binary) << "\xC8\xE2\xE0\xED\xEE\xE2 \xC0\xEB\xE5\xEA\xF1\xE0\xED\xE4\xF0\n";
  const ProcessResult roster = Labkey({"check", "cylinder", "--roster", path}, "Иванов Александр;420;4\n");
  EXPECT_EQ(roster.Err, "labkey: the roster " + std::string(path) + " is not UTF-8: read as windows-1251\n"
                        "labkey check cylinder: 1 accepted\n");
  std::remove(path);
}

// A workbook given to check is named, with how to save it as text, and no line of it is read.
TEST(CheckReports, NamesAWorkbookInsteadOfReadingIt) {
  const ProcessResult xlsx = Labkey({"--format", "xlsx", "cylinder", "Иванов Александр"});
  ASSERT_EQ(xlsx.ExitCode, 0);
  const std::string saveAs = " workbook, not text: save it from the spreadsheet as CSV (File, Save as, \"CSV UTF-8\" or "
                             "\"Text CSV\") and give that file\n";
  const std::pair<std::string, std::string> books[] = {
      {xlsx.Out, "an xlsx"},
      {std::string("PK\x03\x04\x14\0\0\0\0\0", 10) + std::string(20, '\0') + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet", "an ods"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0'), "an xls"},
  };
  for (const auto& [bytes, kind] : books) {
    const ProcessResult run = Labkey({"check", "cylinder"}, bytes);
    EXPECT_EQ(run.ExitCode, 1) << kind;
    EXPECT_EQ(run.Out, "") << kind;
    EXPECT_EQ(run.Err, "labkey: standard input is " + kind + saveAs);
  }
}

// Controls in a name or a field are shown in the gradebook and in every message; the joiners
// and the soft hyphen that names use stay.
TEST(CheckReports, ShowsControlsInNamesAndMessages) {
  const std::string name = std::string("Ив\0ан\x1B[2Kов\x7F\u0085 А\u200C\u200D\u00AD", 31);
  const std::string shown = "Ив<U+0000>ан<U+001B>[2Kов<U+007F><U+0085> А\u200C\u200D\u00AD";
  const ProcessResult run = Labkey({"check", "cylinder"}, name + ";111.5;1.5\nБ\x01;4\x0B" "2\x01;4\n");
  EXPECT_EQ(Verdicts(run.Out), (std::vector<std::string>{shown + ": accepted, 1",
                                                         "Б<U+0001>: bad line, 0; '4<U+000B>2<U+0001>' is not a number"}));
  EXPECT_EQ(run.Err, "labkey: line 2: '4<U+000B>2<U+0001>' is not a number\nlabkey check cylinder: 1 accepted, 1 bad line\n");
}

}  // namespace

namespace {

// Lower-case Cyrillic names as code points and as UTF-8.
std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Blanks at either end do not count.
std::u32string Trimmed(const std::u32string& name) {
  const std::size_t first = name.find_first_not_of(U' ');
  return first == std::u32string::npos ? std::u32string() : name.substr(first, name.find_last_not_of(U' ') - first + 1);
}

std::size_t Levenshtein(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The suggestion for a name not on the roster is the entry of fewest edits (at most a quarter
// of its letters, 1 to 4), of those the shortest, of those the first: misspellings of 1 to 6
// edits among names that share their beginnings, measured here one by one.
TEST(CheckReports, SuggestsTheNearestEntryOfALargeRoster) {
  std::uint32_t state = 12345;
  auto next = [&](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  auto letter = [&] { return static_cast<char32_t>(U'а' + next(32)); };
  std::vector<std::u32string> roster;
  for (int i = 0; i < 600; ++i) {
    std::u32string name = i % 3 == 0 || roster.empty() ? std::u32string() : roster[next(roster.size())].substr(0, 4);
    for (std::size_t length = 3 + next(14); name.size() < length;) name += letter();
    if (i % 7 == 0) name.insert(next(name.size()), 1, U' ');
    roster.push_back(name);
  }
  std::string rosterText, reported;
  std::vector<std::u32string> queries;
  for (int i = 0; i < 600; ++i) {
    std::u32string query = roster[next(roster.size())];
    for (std::size_t edits = 1 + next(6); edits > 0; --edits) {
      const std::size_t at = next(query.size() + 1);
      const std::uint32_t kind = next(3);
      if (kind == 0 || at == query.size()) query.insert(at, 1, letter());
      else if (kind == 1 && query.size() > 1) query.erase(at, 1);
      else query[at] = letter();
    }
    if (std::find(roster.begin(), roster.end(), query) != roster.end()) continue;
    queries.push_back(query);
    reported += Utf8(query) + ";1;1\n";
  }
  for (const std::u32string& name : roster) rosterText += Utf8(name) + "\n";
  char path[] = "/tmp/labkey-roster-XXXXXX";
  close(mkstemp(path));
  std::ofstream(path, std::ios::binary) << rosterText;
  const ProcessResult run = Labkey({"check", "cylinder", "--roster", path}, reported);
  std::remove(path);
  const std::vector<std::string> verdicts = Verdicts(run.Out);
  ASSERT_GE(verdicts.size(), queries.size());
  std::size_t suggested = 0;
  for (std::size_t q = 0; q < queries.size(); ++q) {
    const std::u32string& query = queries[q];
    const std::size_t limit = std::clamp<std::size_t>(Trimmed(query).size() / 4, 1, 4);
    std::size_t bestDistance = limit + 1, best = 0;
    for (std::size_t i = 0; i < roster.size(); ++i) {
      const std::size_t distance = Levenshtein(Trimmed(query), Trimmed(roster[i]));
      if (distance < bestDistance || (distance == bestDistance && Trimmed(roster[i]).size() < Trimmed(roster[best]).size())) {
        bestDistance = distance;
        best = i;
      }
    }
    const std::string name = Utf8(query);
    const std::string expected = name + ": not on the list, 0; " + name + ": not on the list" +
                                 (bestDistance <= limit ? "; " + Utf8(roster[best]) + "?" : "");
    suggested += bestDistance <= limit;
    EXPECT_EQ(verdicts[q], expected);
  }
  EXPECT_GT(suggested, queries.size() / 3);  // the case is more than names far from all
}

}  // namespace
