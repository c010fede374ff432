// SPDX-License-Identifier: GPL-3.0-or-later
// A group's reports as teachers have them, each graded as the man page says: a header that
// names its columns in an order of its own among others, lines that end in a carriage return
// alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "labkey_process.h"

namespace {

using physlabs::testing_support::Labkey;
using physlabs::testing_support::ProcessResult;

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
  while (start != std::string::npos && start + 2 < gradebook.size()) {
    const std::size_t end = gradebook.find("\r\n", start + 2);
    const std::vector<std::string> fields = CsvFields(gradebook.substr(start + 2, end - start - 2));
    rows.push_back(fields[1] + ": " + fields[2] + ", " + fields[3] + (fields.back().empty() ? "" : "; " + fields.back()));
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

}  // namespace
