// SPDX-License-Identifier: GPL-3.0-or-later
// The conventions file as a teacher edits it: comments, both decimal marks, alternatives,
// and an error with the file and the line for every mistake.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

#include "conventions.h"
#include "cylinder_results.h"
#include "statistics.h"
#include "viscosity_results.h"

namespace physlabs::results {
namespace {

Conventions CylinderDefaults() { return Conventions(SettingsOf(cylinder::Results())); }
Conventions ViscosityDefaults() { return Conventions(SettingsOf(viscosity::Results())); }

struct Refusal {
  const char* text;
  const char* message;
};

// Each text, read over the fresh defaults, stops with its message.
void ExpectEachRefused(Conventions (*defaults)(), std::initializer_list<Refusal> cases) {
  for (const Refusal& c : cases) {
    Conventions conventions = defaults();
    try {
      conventions.Read(c.text, "course.conf");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ConventionsError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(Conventions, ReadsSettingsCommentsAndAlternatives) {
  Conventions c = CylinderDefaults();
  EXPECT_EQ(c.Number("student_t"), 2.776);
  EXPECT_EQ(c.Values("student_t"), (std::vector<std::string>{"2.776", "2.78"}));
  EXPECT_EQ(c.Values("cylinder.micrometer"), std::vector<std::string>{"0.01"});
  c.Read("\xEF\xBB\xBF# our course\r\n"
         "\n"
         "student_t = 2,78   # as the manual rounds it\r\n"
         "  error_combination=two-thirds\n"
         "cylinder.micrometer = 0.005 | 0,004\n",
         "course.conf");
  EXPECT_EQ(c.Number("student_t"), 2.78);
  EXPECT_EQ(c.Values("student_t"), std::vector<std::string>{"2.78"});
  EXPECT_EQ(c.Choice("error_combination"), "two-thirds");
  EXPECT_EQ(c.Number("cylinder.micrometer"), 0.005);
  EXPECT_EQ(c.Values("cylinder.micrometer"), (std::vector<std::string>{"0.005", "0.004"}));
  EXPECT_EQ(c.Number("cylinder.caliper"), 0.1);  // left out: the default
}

TEST(Conventions, NamesTheFileAndLineOfEachMistake) {
  ExpectEachRefused(CylinderDefaults, {
      {"# fine\nstudent = 2.776\n", "course.conf:2: unknown setting 'student'"},
      {"student_t 2.776\n", "course.conf:1: expected 'name = value', not 'student_t 2.776'"},
      {"student_t = two\n", "course.conf:1: student_t: 'two' is not a number"},
      {"student_t = 2.776 |\n", "course.conf:1: an empty value for student_t"},
      {"student_t =\n", "course.conf:1: an empty value for student_t"},
      {"cylinder.caliper = -0.1\n", "course.conf:1: cylinder.caliper must lie above 0, not -0.1"},
      {"confidence = 95\n", "course.conf:1: confidence must lie above 0 and below 1, not 95"},
      {"error_figures = 2\n",
       "course.conf:1: error_figures is one of one, two-if-first-is-1, two-if-first-is-1-or-2, not '2'"},
      {"student_t = 2.78\n\nstudent_t = 2.776\n", "course.conf:3: student_t is already set on line 1"},
  });
}

// Values that each pass alone but contradict each other stop the same way, at the line of the
// later of the two.
TEST(Conventions, NamesTheLineOfValuesThatContradictEachOther) {
  ExpectEachRefused(ViscosityDefaults, {
      {"# denser than the ball\nviscosity.oil_density = 7900\n",
       "course.conf:2: viscosity.oil_density = 7900 must lie below viscosity.ball_density = 7800: the ball sinks in "
       "the oil"},
      {"viscosity.oil_density = 800\nviscosity.ball_density = 7800 | 800\n",
       "course.conf:2: viscosity.oil_density = 800 must lie below viscosity.ball_density = 800: the ball sinks in "
       "the oil"},
      // No confidence below 1 gives a coefficient beyond 15247,03 for four degrees of freedom.
      {"student_t = 1e300\n",
       "course.conf:1: student_t must lie above 0 and below 15247, not 1e300: no confidence below 1 gives a larger "
       "one"},
      // 0,95 gives 2,7764451: 2,8 and 2,776 and 3 to their digits, never 2,5 or 2,77.
      {"confidence = 0.95\nstudent_t = 2.5\n",
       "course.conf:2: student_t = 2.5 is not Student's coefficient for five readings at confidence = 0.95: that "
       "is 2.77645, 2.8 to the digits given"},
      {"student_t = 2.776 | 2.77\n\nconfidence = 0,95\n",
       "course.conf:3: student_t = 2.77 is not Student's coefficient for five readings at confidence = 0.95: that "
       "is 2.77645, 2.78 to the digits given"},
      {"confidence = 0.95 | 0.99\n", "course.conf:1: confidence takes a single value"},
      // The final lines say P = 0,95 where the file sets no confidence.
      {"student_t = 2.5\n",
       "course.conf:1: student_t = 2.5 is not Student's coefficient for five readings at confidence = 0.95: that "
       "is 2.77645, 2.8 to the digits given"},
  });
}

// A confidence without a coefficient gets Student's quantile for four degrees of freedom, to
// three decimals as the tables print it and to two as the alternative; with one, each value
// must be that quantile to its own digits. (0,99: 4,6040949; 0,9: 2,1318468; 0,6827: 1,1416550.)
TEST(Conventions, TheCoefficientFollowsTheConfidence) {
  const struct {
    const char* text;
    std::vector<std::string> t;
  } cases[] = {
      {"confidence = 0.95\n", {"2.776", "2.78"}},
      {"confidence = 0,99\n", {"4.604", "4.60"}},
      {"confidence = 0.9\n", {"2.132", "2.13"}},
      {"confidence = 0.6827\n", {"1.142", "1.14"}},
      {"confidence = 0.95\nstudent_t = 2.78 | 2.776 | 2.7764 | 3\n", {"2.78", "2.776", "2.7764", "3"}},
      {"student_t = 2.8\n", {"2.8"}},  // a coefficient alone follows the default confidence
  };
  for (const auto& c : cases) {
    Conventions conventions = CylinderDefaults();
    conventions.Read(c.text, "course.conf");
    EXPECT_EQ(conventions.Values("student_t"), c.t) << c.text;
  }
  Conventions ninetyNine = CylinderDefaults();
  ninetyNine.Read("confidence = 0.99", "f");
  EXPECT_EQ(ninetyNine.Number("student_t"), 4.604);
}

TEST(Conventions, TheCommentedDefaultsReadBackAsTheDefaults) {
  const auto definitions = SettingsOf(cylinder::Results());
  const std::string file = CommentedConventions(definitions);
  EXPECT_NE(file.find("\n# Student's coefficient"), std::string::npos);
  EXPECT_NE(file.find("\nstudent_t = 2.776 | 2.78\n"), std::string::npos);
  EXPECT_NE(file.find("\ncylinder.micrometer = 0.01  # others: 0.005 | 0.004\n"), std::string::npos);
  EXPECT_NE(file.find("\nerror_figures = two-if-first-is-1  # others: one | two-if-first-is-1-or-2\n"), std::string::npos);
  for (std::size_t end = file.find('\n'); end != std::string::npos; end = file.find('\n', end + 1)) {
    EXPECT_LE(end - file.rfind('\n', end - 1), 97u) << file.substr(file.rfind('\n', end - 1), 97);
  }
  Conventions read = CylinderDefaults();
  read.Read(file, "defaults");
  for (std::size_t i = 0; i < definitions.size(); ++i) {
    EXPECT_EQ(read.Entries()[i].Values, definitions[i]->Defaults) << definitions[i]->Name;
  }
}

TEST(Conventions, AlternativesCombineEveryValueTheKeysFirst) {
  Conventions c = CylinderDefaults();
  c.Read("student_t = 2.776 | 2.78\ncylinder.caliper = 0.1 | 0.05\ncylinder.micrometer = 0.01\n", "f");
  const std::vector<Conventions> all = c.Alternatives({"student_t", "cylinder.caliper", "cylinder.micrometer"});
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Number("student_t"), 2.776);
  EXPECT_EQ(all[0].Number("cylinder.caliper"), 0.1);
  std::set<std::pair<double, double>> pairs;
  for (const Conventions& one : all) {
    EXPECT_EQ(one.Values("student_t").size(), 1u);
    pairs.insert({one.Number("student_t"), one.Number("cylinder.caliper")});
  }
  EXPECT_EQ(pairs.size(), 4u);
}

// The check works a table out once for the combinations that differ only in settings the
// lab's formula did not read.
TEST(Conventions, AReadLogHoldsTheSettingsAskedForOnItsThreadWhileItLives) {
  const Conventions c = CylinderDefaults();
  c.Number("student_t");  // before any log
  ConventionsReadLog outer;
  c.Choice("error_figures");
  {
    ConventionsReadLog inner;
    c.Number("cylinder.caliper");
    c.Number("cylinder.caliper");
    ASSERT_EQ(inner.Read().size(), 1u);
    EXPECT_EQ(inner.Read()[0]->Name, "cylinder.caliper");
  }
  std::set<std::string> names;
  for (const SettingDefinition* d : outer.Read()) names.insert(d->Name);
  EXPECT_EQ(names, (std::set<std::string>{"error_figures", "cylinder.caliper"}));
}

}  // namespace
}  // namespace physlabs::results
