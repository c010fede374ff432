// SPDX-License-Identifier: GPL-3.0-or-later
// The check's reasons in Russian, which the teacher's page shows, made beside the English ones
// of the gradebook's files: each form of reason in both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "all_lab_tables.h"
#include "check.h"
#include "results_of_lab.h"

namespace physlabs::labkey {
namespace {

// One input and the reasons expected for it. Both lists run parallel to the gradebook's rows, so
// they must be of one length: an accepted row still takes an entry, the empty string.
struct ReasonCase {
  std::string reported;                       // the lines of cylinder's reports
  std::vector<std::string> english, russian;  // each row's reason
};

TEST(CheckReasons, EachReasonIsGivenInRussianBesideItsEnglish) {
  // The reported lines and numbers below hold for cylinder alone, so the test stops here if
  // another lab comes first in the list.
  const LabTableDefinition& lab = *AllLabTables().front();
  ASSERT_EQ(lab.Name, "cylinder");
  const results::LabResultsDefinition& formula = ResultsOf(lab);
  const results::Conventions defaults(ConventionsSettingsOf(&lab));
  const ResultsContext results{formula, defaults.For(results::SettingsOf(formula)), ","};
  const TFormatSettings format = TFormatSettings::Russian();
  const CheckInput input{lab, format, results, CheckSettingsOf(defaults), nullptr};
  // An error of 0 gets the same reason as an empty field. The value 420,136 with error 3,569 is
  // refused because the key's line is 420 ± 4. In the "nearest" case the 4,18 % is not measured
  // from the printed 192, which would give 8 / 192 = 4,17 %. The last case gives one student two
  // lines, so each row names the other's line, counted from 1, and then the verdict it would have
  // alone.
  const ReasonCase cases[] = {
      {"Иванов Александр;420;4\n", {""}, {""}},
      {"Иванов Александр;420;\n", {"m: no error given"}, {"m: погрешность не указана"}},
      {"Иванов Александр;;4\n", {"m: no value given"}, {"m: значение не указано"}},
      {"Иванов Александр;420;0\n", {"m: no error given"}, {"m: погрешность не указана"}},
      {"Иванов Александр;420,136;3,569\n", {"m: not rounded: 420 ± 4"}, {"m: не округлён: 420 ± 4"}},
      {"Петров Пётр;140;1,7\n", {"m: rounded too coarsely: 140,2 ± 1,7"}, {"m: округлён слишком грубо: 140,2 ± 1,7"}},
      {"Петров Пётр;140,3;1,7\n", {"m: a slip from 140,2 ± 1,7"}, {"m: описка, должно быть 140,2 ± 1,7"}},
      {"Сидоров Пётр;200;3\n",
       {"m: nearest 192 ± 2: value 4,18 % off, error 3 instead of 2"},
       {"m: ближе всего 192 ± 2: значение отличается на 4,18 %, погрешность 3 вместо 2"}},
      {"Сидоров Пётр;abc;2\n", {"'abc' is not a number"}, {"«abc» — не число"}},
      {";420;4\n", {"no identification"}, {"нет идентификации"}},
      {"Иванов Александр;420;4\nИванов Александр;421;4\n",
       {"also on line 2; alone: accepted, 1 point", "also on line 1; alone: slip, 0,5 points; m: a slip from 420 ± 4"},
       {"также в строке 2; отдельно: принят, баллы: 1",
        "также в строке 1; отдельно: описка, баллы: 0,5; m: описка, должно быть 420 ± 4"}},
  };
  for (const ReasonCase& c : cases) {
    const Gradebook gradebook = CheckReportedResults(input, c.reported, LineDecoder("UTF-8"));
    // Stops before the loop indexes the expected lists by row, where a surplus row would read past
    // their end.
    ASSERT_EQ(gradebook.Rows.size(), c.english.size()) << c.reported;
    for (std::size_t r = 0; r < gradebook.Rows.size(); ++r) {
      EXPECT_EQ(gradebook.Rows[r].Reason, c.english[r]) << c.reported;
      EXPECT_EQ(gradebook.Rows[r].ReasonRu, c.russian[r]) << c.reported;
    }
  }
}

// Where a table gives no result, the reason is the printed key's own Russian one.
TEST(CheckReasons, ATableWithoutAResultSaysWhyInRussian) {
  const LabTableDefinition* plate = nullptr;
  for (const LabTableDefinition* lab : AllLabTables()) {
    if (lab->Name == "plate") plate = lab;
  }
  ASSERT_NE(plate, nullptr);
  const results::LabResultsDefinition& formula = ResultsOf(*plate);
  const results::Conventions defaults(ConventionsSettingsOf(plate));
  const ResultsContext results{formula, defaults.For(results::SettingsOf(formula)), ","};
  const TFormatSettings format = TFormatSettings::Russian();
  const CheckInput input{*plate, format, results, CheckSettingsOf(defaults), nullptr};
  std::string reported;
  // Every two-digit ending from 00 to 99, padded so that 7 becomes "07;1,5;0,1". The reported
  // value matters little, since only the rows without a result are looked at.
  for (int ending = 0; ending < 100; ++ending) reported += (ending < 10 ? "0" : "") + std::to_string(ending) + ";1,5;0,1\n";
  std::size_t without = 0;
  // Rows is a data member, so binding to it keeps the temporary gradebook alive through the loop.
  for (const GradebookRow& row : CheckReportedResults(input, reported, LineDecoder("UTF-8")).Rows) {
    if (row.Outcome != Verdict::NoResult) continue;
    ++without;
    // An English reason copied into the Russian field fails here.
    EXPECT_NE(row.ReasonRu, row.Reason);
    EXPECT_NE(row.ReasonRu.find("результата нет"), std::string::npos) << row.ReasonRu;
  }
  // Without one such table the loop would have checked nothing and still passed.
  EXPECT_GT(without, 0u);
}

}  // namespace
}  // namespace physlabs::labkey
