// SPDX-License-Identifier: GPL-3.0-or-later
#include "conventions.h"

#include <algorithm>
#include <cmath>

#include "decimal_text.h"

namespace physlabs::results {
namespace {

// Turns a text of "name = value" lines into checked settings laid over a list of defaults, and
// writes such text back from the definitions. Read cuts each line into a name and its
// alternatives, EntryOf and CheckedValue turn these into an entry, and CheckTogether runs last,
// since a setting may depend on one written further down. An entry keeps its values as text and as
// numbers in step, and refers to its definition by pointer. Number, Choice and Values look entries
// up through Find, which also tells the read logs alive on the thread which settings a calculation
// used.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty pieces are kept, so "2.776 |" gives "2.776" and "", and CheckedValue can refuse the
// second. Even an empty text gives one piece, so an entry read from a file has a first value for
// Number and Choice to return.
std::vector<std::string> SplitAlternatives(const std::string& text) {
  std::vector<std::string> values;
  std::size_t start = 0;
  while (true) {
    const auto bar = text.find('|', start);
    // Without a further bar the count wraps to a huge number, which substr cuts to the end of the
    // text.
    values.push_back(Trimmed(text.substr(start, bar - start)));
    if (bar == std::string::npos) return values;
    start = bar + 1;
  }
}

// A bound as a message writes it: 15247, 1.
std::string WholeText(double bound) { return FixedText(RoundToPlace(DecimalOf(bound), 0), 0, "."); }

// Checks one value of a setting and gives it in canonical form (a number with a point).
std::string CheckedValue(const SettingDefinition& definition, const std::string& value, double& number,
                         const std::string& where) {
  if (value.empty()) throw ConventionsError(where + "an empty value for " + definition.Name);
  if (!definition.Choices.empty()) {
    if (std::find(definition.Choices.begin(), definition.Choices.end(), value) == definition.Choices.end()) {
      std::string allowed;
      for (const std::string& choice : definition.Choices) allowed += (allowed.empty() ? "" : ", ") + choice;
      throw ConventionsError(where + definition.Name + " is one of " + allowed + ", not '" + value + "'");
    }
    // A choice still gets a number, so that Numbers stays as long as Values.
    number = 0;
    return value;
  }
  number = ConventionNumber(value);
  if (std::isnan(number)) throw ConventionsError(where + definition.Name + ": '" + value + "' is not a number");
  // The upper end is open and zero passes only with ZeroAllowed. With Below left infinite there is
  // no upper limit here, as ReadDecimal has already refused numbers that are not finite.
  const bool inRange = (number > 0 || (definition.ZeroAllowed && number == 0)) && number < definition.Below;
  // Because the upper end is open, the message names the whole number before it: Below = 101 reads
  // "from 1 to 100", or "from 0" where zero is allowed.
  if (definition.Whole && !(number == std::floor(number) && inRange)) {
    throw ConventionsError(where + definition.Name + " is a whole number" +
                           (std::isinf(definition.Below) ? std::string()
                                                         : std::string(" from ") + (definition.ZeroAllowed ? "0" : "1") +
                                                               " to " + WholeText(definition.Below - 1)) +
                           ", not " + value);
  }
  // AtMost itself is accepted. This comes before the general range test, so a value beyond both
  // limits is reported with AtMostWhy.
  if (number > definition.AtMost) {
    throw ConventionsError(where + definition.Name + " must lie " + (definition.ZeroAllowed ? "from 0" : "above 0") +
                           " to " + WholeText(definition.AtMost) + ", not " + value +
                           (definition.AtMostWhy.empty() ? "" : ": " + definition.AtMostWhy));
  }
  if (!inRange) {
    throw ConventionsError(
        where + definition.Name + (definition.ZeroAllowed ? " must not lie below 0" : " must lie above 0") +
        (std::isinf(definition.Below) ? std::string() : " and below " + WholeText(definition.Below)) +
        ", not " + value + (std::isinf(definition.Below) || definition.BelowWhy.empty() ? "" : ": " + definition.BelowWhy));
  }
  // Only the separator changes, "0,05" to "0.05". Trailing zeros stay, because CheckTogether takes
  // the precision of a value from its last written digit.
  std::string canonical = value;
  std::replace(canonical.begin(), canonical.end(), ',', '.');
  return canonical;
}

// Values[i] and Numbers[i] describe the same alternative, in the order given. An error in any
// value throws before the caller's entry is replaced.
Conventions::Entry EntryOf(const SettingDefinition& definition, const std::vector<std::string>& values,
                           const std::string& where) {
  if (definition.Single && values.size() > 1) throw ConventionsError(where + definition.Name + " takes a single value");
  Conventions::Entry entry{&definition, {}, {}};
  for (const std::string& value : values) {
    double number = 0;
    entry.Values.push_back(CheckedValue(definition, value, number, where));
    entry.Numbers.push_back(number);
  }
  return entry;
}

}  // namespace

double ConventionNumber(const std::string& text) {
  const auto reading = ReadDecimal(text);
  return reading ? reading->Value : std::nan("");
}

// Defaults pass the same checks as values from a file, so a bad one throws here, with the
// setting's name where the file and line would stand. Settings are not compared with each other
// until Read.
Conventions::Conventions(std::vector<const SettingDefinition*> definitions) {
  for (const SettingDefinition* definition : definitions) entries_.push_back(EntryOf(*definition, definition->Defaults, definition->Name + " default: "));
}

namespace {
// The innermost log alive on this thread, the head of a chain through outer_. Being per thread, it
// needs no lock.
thread_local ConventionsReadLog* currentLog = nullptr;
}  // namespace

ConventionsReadLog::ConventionsReadLog() : outer_(currentLog) { currentLog = this; }
// Restores the enclosing log, so logs must end in the reverse order of their creation and on the
// same thread, as scoped objects do.
ConventionsReadLog::~ConventionsReadLog() { currentLog = outer_; }

// The definition goes to the enclosing logs too, since a result being worked out around an inner
// one depends on the same settings. Each log holds it once, in order of first use.
void ConventionsReadLog::Note(const SettingDefinition* definition) {
  for (ConventionsReadLog* log = currentLog; log != nullptr; log = log->outer_) {
    if (std::find(log->read_.begin(), log->read_.end(), definition) == log->read_.end()) log->read_.push_back(definition);
  }
}

// An unknown name here is a mistake in the program, hence logic_error; names from a file are
// looked up in Read, which throws ConventionsError. Entries() does not pass through here, so
// walking the entries leaves no trace in a log.
const Conventions::Entry& Conventions::Find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.Definition->Name == name) {
      if (currentLog != nullptr) ConventionsReadLog::Note(entry.Definition);
      return entry;
    }
  }
  throw std::logic_error("no convention named " + std::string(name));
}

double Conventions::Number(std::string_view name) const { return Find(name).Numbers.front(); }
const std::string& Conventions::Choice(std::string_view name) const { return Find(name).Values.front(); }
const std::vector<std::string>& Conventions::Values(std::string_view name) const { return Find(name).Values; }

std::vector<Conventions> Conventions::Alternatives(const std::vector<std::string>& names) const {
  std::vector<Conventions> all{*this};
  // Settings outside `names` also drop to their first value, so a result holds exactly one value
  // per setting.
  for (Entry& entry : all.front().entries_) {  // the key's own combination first
    entry.Values.resize(1);
    entry.Numbers.resize(1);
  }
  for (const std::string& name : names) {
    // Taken from this object, because the copies in `all` have already been cut to one value.
    const Entry& source = Find(name);
    std::vector<Conventions> grown;
    // Each name multiplies the list: two values, then three, give 1, 2, then 6 sets. The value
    // loop is the outer one, so the set made of first values stays at the front.
    for (std::size_t value = 0; value < source.Values.size(); ++value) {
      for (Conventions conventions : all) {
        for (Entry& entry : conventions.entries_) {
          if (entry.Definition == source.Definition) entry = {entry.Definition, {source.Values[value]}, {source.Numbers[value]}};
        }
        grown.push_back(std::move(conventions));
      }
    }
    all = std::move(grown);
  }
  return all;
}

// Entries come in the order of `definitions` and are matched by address, not by name. A definition
// that is not held here is passed over without an error.
Conventions Conventions::For(const std::vector<const SettingDefinition*>& definitions) const {
  Conventions subset({});
  for (const SettingDefinition* definition : definitions) {
    for (const Entry& entry : entries_) {
      if (entry.Definition == definition) subset.entries_.push_back(entry);
    }
  }
  return subset;
}

void Conventions::Read(const std::string& text, const std::string& fileName) {
  // Runs parallel to entries_, which Read never lengthens or reorders. Lines count from 1, so 0
  // means not set in this file.
  std::vector<int> setOnLine(entries_.size(), 0);
  std::size_t start = 0;
  // A file saved by Windows Notepad starts with the byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) start = 3;
  for (int line = 1; start < text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // The "#" found may belong to a later line or not exist; the smaller position then is the
    // line's own end. Trimming also removes the carriage return of Windows line ends.
    const std::string content = Trimmed(text.substr(start, std::min(end, text.find('#', start)) - start));
    start = end + 1;
    if (content.empty()) continue;
    const std::string where = fileName + ":" + std::to_string(line) + ": ";
    // The first "=" divides the line; a further one becomes part of the value.
    const auto equals = content.find('=');
    if (equals == std::string::npos) throw ConventionsError(where + "expected 'name = value', not '" + content + "'");
    const std::string name = Trimmed(content.substr(0, equals));
    const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.Definition->Name == name; });
    if (entry == entries_.end()) throw ConventionsError(where + "unknown setting '" + name + "'");
    int& previous = setOnLine[entry - entries_.begin()];
    if (previous != 0) {
      throw ConventionsError(where + name + " is already set on line " + std::to_string(previous));
    }
    previous = line;
    *entry = EntryOf(*entry->Definition, SplitAlternatives(content.substr(equals + 1)), where);
  }
  // Reached only when every line was accepted. A throw here or above leaves the entries already
  // replaced as they are.
  CheckTogether(setOnLine, fileName);
}

namespace {

// A number that follows from a setting, as the steps show numbers: six figures, 2.77645.
std::string ShownFollow(double follows) {
  const DecimalDigits shown = RoundHalfUp(DecimalOf(follows), 6);
  return FixedText(shown, std::min(0, LastDigitPlace(shown)), ".");
}

}  // namespace

// The settings that bind each other, once the whole file is read: those set here are checked
// against each other and against the defaults of the others, at the line of the later one.
void Conventions::CheckTogether(const std::vector<int>& setOnLine, const std::string& fileName) {
  // Gives -1 for a setting not held, and the check that needs it is skipped, as in a subset made
  // by For.
  auto index = [&](const std::string& name) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].Definition->Name == name) return static_cast<int>(i);
    }
    return -1;
  };
  auto where = [&](int line) { return fileName + ":" + std::to_string(line) + ": "; };
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    const SettingDefinition& definition = *entry.Definition;
    // A pair is checked only if this file set one of the two. Every alternative of one must lie
    // strictly below every alternative of the other, so equal values are refused.
    if (const int other = index(definition.BelowSetting); other >= 0 && (setOnLine[i] || setOnLine[other])) {
      for (std::size_t a = 0; a < entry.Numbers.size(); ++a) {
        for (std::size_t b = 0; b < entries_[other].Numbers.size(); ++b) {
          if (entry.Numbers[a] < entries_[other].Numbers[b]) continue;
          throw ConventionsError(where(std::max(setOnLine[i], setOnLine[other])) + definition.Name + " = " +
                                 entry.Values[a] + " must lie below " + definition.BelowSetting + " = " +
                                 entries_[other].Values[b] + (definition.BelowWhy.empty() ? "" : ": " + definition.BelowWhy));
        }
      }
    }
    // The coefficient follows the confidence that the final lines state, set here or not.
    const int source = index(definition.FollowsFrom);
    if (source < 0 || definition.Follow == nullptr || (!setOnLine[source] && !setOnLine[i])) continue;
    const Entry& from = entries_[source];
    // Only the key's value of the source counts; its further alternatives have no effect on this
    // setting.
    const double follows = definition.Follow(from.Numbers.front());
    if (!setOnLine[i]) {  // computed: at each place, the first of equal numbers kept
      std::vector<std::string> values;
      // With 2.77645 and places -3 and -2 the values become 2.776 and 2.78. With 2.5 and places -1
      // and -2, "2.50" equals "2.5" and is dropped.
      for (const int place : definition.FollowPlaces) {
        const DecimalDigits rounded = RoundToPlace(DecimalOf(follows), place);
        const std::string text = FixedText(rounded, place, ".");
        // A result can vanish in rounding: 0.004 at place -2 is "0.00", which could not serve as a
        // value.
        if (!(ValueOf(rounded) > 0)) {
          throw ConventionsError(where(setOnLine[source]) + from.Definition->Name + " = " + from.Values.front() +
                                 " is too small: " + definition.FollowName + " it is " + ShownFollow(follows) +
                                 ", " + text + " to " + std::to_string(-place) + " decimals");
        }
        if (std::none_of(values.begin(), values.end(),
                         [&](const std::string& v) { return ConventionNumber(v) == ConventionNumber(text); })) {
          values.push_back(text);
        }
      }
      // Computed values pass the same checks as written ones, and an error names the line of the
      // source, the only one of the two in the file.
      entry = EntryOf(definition, values, where(setOnLine[source]));
      continue;
    }
    for (std::size_t v = 0; v < entry.Values.size(); ++v) {
      // The value was parsed when its entry was made, so the reading exists. Written zeros count:
      // against 2.77645, "2.78" is accepted, but "2.780" is compared with 2.776 and refused.
      const int place = ReadDecimal(entry.Values[v])->LastPlace;
      const DecimalDigits expected = RoundToPlace(DecimalOf(follows), place);
      if (ValueOf(expected) == entry.Numbers[v]) continue;
      throw ConventionsError(where(std::max(setOnLine[i], setOnLine[source])) + definition.Name + " = " +
                             entry.Values[v] + " is not " + definition.FollowName + " " + from.Definition->Name +
                             " = " + from.Values.front() + ": that is " + ShownFollow(follows) + ", " +
                             FixedText(expected, std::min(0, place), ".") + " to the digits given");
    }
  }
}

std::string ConventionsSummary(const Conventions& conventions) {
  std::string summary;
  for (const Conventions::Entry& entry : conventions.Entries()) {
    summary += (summary.empty() ? "" : "; ") + entry.Definition->Name + " = " + entry.Values.front();
  }
  return summary;
}

// A choice's other values are worked out from Choices, in that order, and Others is then ignored;
// a number has no such list, so its definition states them.
std::vector<std::string> OtherValues(const SettingDefinition& definition) {
  if (definition.Choices.empty()) return definition.Others;
  std::vector<std::string> others;
  for (const std::string& choice : definition.Choices) {
    if (std::find(definition.Defaults.begin(), definition.Defaults.end(), choice) == definition.Defaults.end()) {
      others.push_back(choice);
    }
  }
  return others;
}

namespace {

// A paragraph as comment lines of at most 96 characters, broken at blanks.
std::string CommentLines(const std::string& paragraph) {
  // Two characters go to the "# " in front.
  constexpr std::size_t kWidth = 96 - 2;
  std::string out;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    std::size_t end = paragraph.size();
    if (end - start > kWidth) {
      // A blank exactly kWidth after the start still fits, as it is not written. A word longer
      // than the line has no usable blank before that point, so the line runs on to the next
      // blank.
      end = paragraph.rfind(' ', start + kWidth);
      if (end == std::string::npos || end <= start) end = paragraph.find(' ', start + kWidth);
      if (end == std::string::npos) end = paragraph.size();
    }
    out += "# " + paragraph.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string ValuesText(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += (text.empty() ? "" : " | ") + value;
  return text;
}

std::string SettingLine(std::string_view name, std::string_view valuesText) {
  return std::string(name) + " = " + std::string(valuesText);
}

std::string CommentedConventions(std::span<const SettingDefinition* const> definitions) {
  std::string out = CommentLines(
      "Conventions of the worked results (labkey --conventions FILE). One setting a line, \"name = value\"; "
      "\"#\" starts a comment. A setting left out gets the value shown here, the key's. A course that takes "
      "another writes it instead; the comment beside a setting names the other values that courses take. "
      "Several values, \"a | b\": the key uses the first one and \"labkey check\" also accepts the results "
      "that the others give.");
  for (const SettingDefinition* definition : definitions) {
    // The comment must hold no line break: only the start of each piece gets a "#", and Read would
    // take the rest for a setting.
    out += "\n" + CommentLines(definition->Comment) + SettingLine(definition->Name, ValuesText(definition->Defaults));
    const std::vector<std::string> others = OtherValues(*definition);
    // Placed behind a "#", so Read skips these values when the written file is read back.
    if (!others.empty()) out += "  # others: " + ValuesText(others);
    out += "\n";
  }
  return out;
}

}  // namespace physlabs::results
