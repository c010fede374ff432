// SPDX-License-Identifier: GPL-3.0-or-later
// The course's conventions for the worked results, as a small text file that a teacher edits:
//
//   # comments from "#" to the end of a line
//   student_t = 2.776 | 2.78      the first value is the key's; check accepts every one
//   cylinder.caliper = 0.05
//
// Every setting has a documented default, the one value the key uses (two only where the
// practicum's own tables differ in rounding alone); a name not known or a value not allowed is
// an error that names the file and the line.
#pragma once

#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace physlabs::results {

struct SettingDefinition {
  std::string Name;                   // "student_t", "cylinder.caliper"
  std::string NameRu;                 // what the teacher's page calls it: "Коэффициент Стьюдента"
  std::string Comment;                // what it is and its unit, one paragraph
  std::string CommentRu;              // the same in Russian: the printed key's and the teacher's page's
  std::vector<std::string> Defaults;  // the key's value first; a second only where it differs in rounding
  std::vector<std::string> Others;    // for a number, the other values a course may choose
  std::vector<std::string> Choices;   // the names allowed; empty for a number
  double Below = std::numeric_limits<double>::infinity();  // a number lies in (0, Below)
  double AtMost = std::numeric_limits<double>::infinity();  // and no higher than this
  std::string AtMostWhy;     // the reason said with a value above it: "an accepted result gets 1 point"
  bool Whole = false;        // a whole number
  std::string BelowSetting;  // and below every value of this setting: "viscosity.ball_density"
  std::string BelowWhy;      // the reason said with a value beyond either: "the ball sinks in the oil"
  bool Single = false;       // takes one value, no alternatives
  // A number that follows from another setting, as Student's t from the confidence: where a
  // file sets that one alone, this one's values are Follow(it) rounded at each of FollowPlaces;
  // where it sets both, each value must be Follow(it) rounded to the value's own last digit.
  std::string FollowsFrom;
  double (*Follow)(double) = nullptr;
  std::string FollowName;  // what Follow gives, before the other's name: "Student's coefficient for five readings at"
  std::vector<int> FollowPlaces;
  bool ZeroAllowed = false;  // a number lies in [0, Below): points that may be none
};

class ConventionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Conventions {
 public:
  // The defaults of every setting of `definitions`; the definitions must outlive the conventions.
  explicit Conventions(std::vector<const SettingDefinition*> definitions);

  // The key's value: the first one given.
  double Number(std::string_view name) const;
  const std::string& Choice(std::string_view name) const;
  // Every value given, the key's first, as written (numbers with a decimal point).
  const std::vector<std::string>& Values(std::string_view name) const;

  // One set of conventions per combination of the values given for the settings named by
  // `names`, each with a single value for them; the first combination is the key's own.
  std::vector<Conventions> Alternatives(const std::vector<std::string>& names) const;

  // The same values for these settings alone (a course's file set for one lab).
  Conventions For(const std::vector<const SettingDefinition*>& definitions) const;

  // Reads a conventions file over these conventions. Throws ConventionsError
  // "FILE:LINE: what is wrong".
  void Read(const std::string& text, const std::string& fileName);

  struct Entry {
    const SettingDefinition* Definition;
    std::vector<std::string> Values;
    std::vector<double> Numbers;  // the values of a number setting, parsed
  };
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  const Entry& Find(std::string_view name) const;
  void CheckTogether(const std::vector<int>& setOnLine, const std::string& fileName);
  std::vector<Entry> entries_;
};

// The settings that conventions are asked for on this thread while a log lives (logs nest):
// what a result worked out under them depends on, so that a combination of alternatives that
// differs only in others gives the same.
class ConventionsReadLog {
 public:
  ConventionsReadLog();
  ~ConventionsReadLog();
  ConventionsReadLog(const ConventionsReadLog&) = delete;
  ConventionsReadLog& operator=(const ConventionsReadLog&) = delete;

  const std::vector<const SettingDefinition*>& Read() const { return read_; }
  static void Note(const SettingDefinition* definition);

 private:
  std::vector<const SettingDefinition*> read_;
  ConventionsReadLog* outer_;
};

// The key's values, "student_t = 2.776; confidence = 0.95; ...", for the head of a key.
std::string ConventionsSummary(const Conventions& conventions);

// The values other than the defaults that a course may choose: a number's Others, a choice's
// other Choices.
std::vector<std::string> OtherValues(const SettingDefinition& definition);

// Values as a conventions file lists them: "2.776 | 2.78".
std::string ValuesText(const std::vector<std::string>& values);

// One setting's line of a conventions file, without its end: "student_t = 2.776 | 2.78".
std::string SettingLine(std::string_view name, std::string_view valuesText);

// The file that --print-conventions writes: every setting with its comment and its defaults,
// the other values a course may choose in a comment beside them.
std::string CommentedConventions(std::span<const SettingDefinition* const> definitions);

// A number as a conventions file writes it, with a decimal comma or point; NaN for anything else.
double ConventionNumber(const std::string& text);

}  // namespace physlabs::results
