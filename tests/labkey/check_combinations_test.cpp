// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever combination of the alternatives a student's course follows, the final lines that the
// key writes under it alone are accepted by the check with every alternative listed. The key's
// fields and the check are the functions that labkey runs, in this process: each combination
// costs a few microseconds a student, and the check grades each distinct line once.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "all_lab_tables.h"
#include "check.h"
#include "command_line.h"
#include "lab_click.h"
#include "read_file.h"
#include "results_of_lab.h"

namespace physlabs::labkey {
namespace {

const std::string kEveryAlternative = testing_support::ReadFile(PHYSLABS_TEST_DATA "/every_alternative.conf");

// The conventions of a lab with every alternative that the file lists, read as labkey reads a
// course's file.
results::Conventions EveryAlternative(const LabTableDefinition& lab) {
  results::Conventions all(AllSettings());
  all.Read(kEveryAlternative, "every_alternative.conf");
  return all.For(ConventionsSettingsOf(&lab));
}

TEST(CheckCombinations, TheFileListsEveryValueThatTheDefinitionsName) {
  results::Conventions read(AllSettings());
  read.Read(kEveryAlternative, "every_alternative.conf");
  for (const results::Conventions::Entry& entry : read.Entries()) {
    const results::SettingDefinition& definition = *entry.Definition;
    std::vector<std::string> named = definition.Defaults;
    if (!definition.Single) {
      for (const std::string& other : results::OtherValues(definition)) named.push_back(other);
    }
    EXPECT_EQ(entry.Values, named) << definition.Name;
  }
}

const char* const kNames[] = {"Иванов Александр", "Волкова Дарья", "Ivanov Aleksandr", "Петрова Мария",
                              "Сидоров Пётр",     "Ёлкин Фёдор",   "Кузнецова Анна",   "Smith John",
                              "Орлов Игорь",      "Лебедева Ольга", "Морозов Денис",   "Никитина Вера"};

TEST(CheckCombinations, CheckAcceptsTheFinalLinesOfEveryCombinationOfTheAlternatives) {
  const TFormatSettings format = TFormatSettings::Russian();
  const LineDecoder decoder("UTF-8");
  for (const LabTableDefinition* lab : AllLabTables()) {
    const results::Conventions every = EveryAlternative(*lab);
    const results::LabResultsDefinition& formula = ResultsOf(*lab);
    std::vector<std::string> varied;
    for (const results::Conventions::Entry& entry : every.Entries()) {
      if (entry.Values.size() > 1) varied.push_back(entry.Definition->Name);
    }
    const std::vector<results::Conventions> combinations = every.Alternatives(varied);
    EXPECT_GT(combinations.size(), 8u) << lab->Name;

    const std::vector<std::string> identifications =
        lab->Identification == Identification::RecordBookDigits ? AllEndings()
                                                                : std::vector<std::string>(std::begin(kNames), std::end(kNames));
    std::vector<ClickOutcome> tables;
    for (const std::string& identification : identifications) tables.push_back(ClickAfterStartup(*lab, identification, format));

    // Each identification's distinct reported lines, with a combination that gives each.
    const ResultsContext none{formula, every.For(results::SettingsOf(formula)), ","};
    const std::vector<std::string> columns = KeyColumnNames(*lab, &none);
    std::vector<std::map<std::string, std::size_t>> lines(identifications.size());
    std::size_t given = 0;
    for (std::size_t c = 0; c < combinations.size(); ++c) {
      const ResultsContext alone{formula, combinations[c].For(results::SettingsOf(formula)), ","};
      for (std::size_t i = 0; i < identifications.size(); ++i) {
        const std::vector<std::string> fields = KeyFields(identifications[i], tables[i], &alone);
        if (!fields.back().empty()) continue;  // the table gives no result
        std::string line = identifications[i];
        for (const std::string& key : formula.Checked) {
          for (const std::string& column : {key, key + " error"}) {
            const auto at = std::find(columns.begin(), columns.end(), column);
            line += ";" + fields[at - columns.begin()];
          }
        }
        lines[i].try_emplace(line, c);
        ++given;
      }
    }
    EXPECT_GT(given, 10 * combinations.size()) << lab->Name;

    // Graded in rounds, each with at most one line of an identification, so that none is
    // another's duplicate.
    const CheckInput input{*lab, format, none, CheckSettingsOf(every), nullptr};
    for (std::size_t round = 0;; ++round) {
      std::string reported;
      std::vector<const std::pair<const std::string, std::size_t>*> graded;  // each line, its combination
      for (const auto& distinct : lines) {
        if (distinct.size() <= round) continue;
        graded.push_back(&*std::next(distinct.begin(), static_cast<std::ptrdiff_t>(round)));
        reported += graded.back()->first + "\n";
      }
      if (reported.empty()) break;
      const Gradebook gradebook = CheckReportedResults(input, reported, decoder);
      ASSERT_EQ(gradebook.Rows.size(), graded.size()) << lab->Name;
      for (std::size_t r = 0; r < graded.size(); ++r) {
        EXPECT_EQ(VerdictWord(gradebook.Rows[r].Outcome), "accepted")
            << lab->Name << " " << graded[r]->first << " under " << results::ConventionsSummary(combinations[graded[r]->second])
            << ": " << gradebook.Rows[r].Reason;
      }
    }
  }
}

}  // namespace
}  // namespace physlabs::labkey
