// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "check_reading.h"
#include "first_rows.h"
#include "decimal_text.h"
#include "final_line.h"
#include "html_key_texts.h"
#include "lab_click.h"

namespace physlabs::labkey {
namespace {

using results::DecimalReading;

// Every combination of the alternatives that the conventions list, the key's own first, each
// named by the settings in which it differs from the key's: "error_figures = one".
struct Combinations {
  explicit Combinations(const results::Conventions& conventions) {
    std::vector<std::string> varied;
    for (const results::Conventions::Entry& entry : conventions.Entries()) {
      if (entry.Values.size() > 1) varied.push_back(entry.Definition->Name);
    }
    All = conventions.Alternatives(varied);
    for (const std::string& name : varied) {
      for (const results::Conventions::Entry& entry : conventions.Entries()) {
        if (entry.Definition->Name == name) Varied.push_back(entry.Definition);
      }
    }
    for (const results::Conventions& combination : All) {
      std::string choices;
      for (std::size_t v = 0; v < varied.size(); ++v) {
        const std::vector<std::string>& values = conventions.Values(varied[v]);
        const std::string& chosen = combination.Values(varied[v]).front();
        choices += static_cast<char>(std::find(values.begin(), values.end(), chosen) - values.begin());
      }
      Choices.push_back(std::move(choices));
    }
    for (const results::Conventions& combination : All) {
      std::string name;
      for (std::size_t i = 0; i < combination.Entries().size(); ++i) {
        const results::Conventions::Entry& entry = combination.Entries()[i];
        if (entry.Values.front() == conventions.Entries()[i].Values.front()) continue;
        name += (name.empty() ? "" : ", ") + entry.Definition->Name + " = " + entry.Values.front();
      }
      Names.push_back(std::move(name));
    }
  }
  std::vector<results::Conventions> All;
  std::vector<std::string> Names;  // "" for the key's own
  std::vector<const results::SettingDefinition*> Varied;  // the settings that list alternatives
  std::vector<std::string> Choices;  // per combination, the index of each Varied setting's value
};

// What one combination gives for one result.
struct Candidate {
  bool Valid = false;
  double Value = 0, Error = 0;  // unrounded
  const results::Quantity* Quantity = nullptr;
  std::size_t Combination = 0;
  bool IsRounded = false;  // Rounded is made only for a candidate that can match
  results::RoundedResult Rounded;
  double RoundedValue = 0, RoundedError = 0;
};

// A unit of the reported number's last figure: that of its last written digit, or for a whole
// number of its last nonzero one ("60": the tens).
double LastFigureUnit(const DecimalReading& number) {
  return std::pow(10.0, std::max(number.LastPlace, number.LastNonzeroPlace));
}

// The reported number lies within half of `unit` of the unrounded one, as a number rounded to
// that unit does, with room for the doubles' noise.
bool WithinHalfUnit(double reported, double unrounded, double unit) {
  return std::fabs(reported - unrounded) <= 0.5 * unit * (1 + 1e-9) + 1e-12 * std::fabs(unrounded);
}

// Whether the candidate's final line can be exactly this value and error, written to the digit
// of 10^p: rounded there, each moves by at most half a unit of it, and p lies no higher than the
// error's last written or last nonzero digit.
bool CanBe(const Candidate& k, const DecimalReading& value, const DecimalReading& error) {
  const double unit = LastFigureUnit(error);
  return WithinHalfUnit(error.Value, k.Error, unit) && WithinHalfUnit(value.Value, k.Value, unit);
}

// Whether the final line of the candidate can be this value and error, or they rounded: an
// error rounded to one figure or more moves by less than itself, and the value rounded to its
// last digit by less than half of it.
bool CanRoundTo(const Candidate& k, double value, double error) {
  const double slack = 1 + 1e-9;
  return std::fabs(error - k.Error) <= k.Error * slack && std::fabs(value - k.Value) <= 2 * k.Error * slack;
}

// The results of one line's table under each combination, worked out when first asked for:
// a line that the key's own conventions accept costs one. A combination that differs from one
// worked out already only in settings that its formula did not read (the rounding rule's, or
// another method's) gives the same results.
class LineResults {
 public:
  LineResults(const CheckInput& input, const Combinations& combinations, const TLabTable& table)
      : input_(input), combinations_(combinations), table_(table) {}

  std::size_t Count() const { return combinations_.All.size(); }

  const results::LabResults& Worked(std::size_t c) {
    for (ReadSet& set : readSets_) {
      const auto found = set.Worked.find(ChoicesOn(set.Varied, c));
      if (found != set.Worked.end()) return *worked_[found->second];
    }
    {
      results::ConventionsReadLog log;
      worked_.push_back(std::make_unique<results::LabResults>(
          results::WorkedResults(input_.Results.Lab, table_, combinations_.All[c])));
      std::vector<std::size_t> varied;
      for (std::size_t v = 0; v < combinations_.Varied.size(); ++v) {
        const auto& read = log.Read();
        if (std::find(read.begin(), read.end(), combinations_.Varied[v]) != read.end()) varied.push_back(v);
      }
      auto set = std::find_if(readSets_.begin(), readSets_.end(), [&](const ReadSet& s) { return s.Varied == varied; });
      if (set == readSets_.end()) set = readSets_.insert(readSets_.end(), ReadSet{varied, {}});
      set->Worked.emplace(ChoicesOn(varied, c), worked_.size() - 1);
    }
    return *worked_.back();
  }

  Candidate Get(std::size_t c, const std::string& key) {
    const results::Quantity* q = Worked(c).Find(key);
    if (q == nullptr) return {};
    return Candidate{true, q->Value, q->Error, q, c};
  }

  // The place of the last digit that the candidate's error keeps by its combination's rule,
  // without the rest of the final line; errors that several combinations share are converted
  // to decimal once.
  int ErrorPlace(const Candidate& k) {
    if (k.IsRounded) return k.Rounded.Place;
    auto [at, added] = errorDigits_.try_emplace(k.Error);
    if (added) at->second = results::DecimalOf(k.Error);
    const results::Conventions& conventions = combinations_.All[k.Combination];
    return results::RoundError(at->second, results::FiguresRuleOf(conventions), results::CarryRuleOf(conventions)).Place;
  }

  // The candidate's final line by its combination's rounding rule.
  Candidate& Round(Candidate& k) const {
    if (k.IsRounded) return k;
    k.Rounded = results::Rounded(*k.Quantity, combinations_.All[k.Combination], input_.Format.DecimalSeparator);
    k.RoundedValue = results::ValueOf(k.Rounded.Value);
    k.RoundedError = results::ValueOf(k.Rounded.Error);
    k.IsRounded = true;
    return k;
  }

 private:
  // The results worked out whose formula read these settings (indices into Varied), by the
  // values it read.
  struct ReadSet {
    std::vector<std::size_t> Varied;
    std::unordered_map<std::string, std::size_t> Worked;
  };

  std::string ChoicesOn(const std::vector<std::size_t>& varied, std::size_t c) const {
    std::string choices;
    for (const std::size_t v : varied) choices += combinations_.Choices[c][v];
    return choices;
  }

  const CheckInput& input_;
  const Combinations& combinations_;
  const TLabTable& table_;
  std::vector<std::unique_ptr<results::LabResults>> worked_;
  std::unordered_map<double, DecimalDigits> errorDigits_;
  std::vector<ReadSet> readSets_;
};

// Written down to the digit of 10^place: "40,12" at -2; a whole number also where the zeros at
// its end only fill the units up to that digit ("27140" at 10^1).
bool WrittenTo(const DecimalReading& reading, int place) {
  return reading.LastPlace == place || (place > 0 && reading.LastPlace >= 0 && reading.LastPlace <= place);
}

// The reported value has no figure below its reported error's last one: 40,12 ± 0,04; written
// as whole numbers, where the zeros at the end only fill the units, 27140 ± 60.
bool RoundedToItsError(const DecimalReading& value, const DecimalReading& error) {
  if (value.LastPlace < 0 || error.LastPlace < 0) return value.LastPlace >= error.LastPlace;
  return value.LastNonzeroPlace >= error.LastNonzeroPlace;
}

double RoundedAt(double value, int place) { return results::ValueOf(results::RoundToPlace(results::DecimalOf(value), place)); }

// A reason in English, as the gradebook's files give it, and in Russian, as the teacher's page
// shows it, made side by side.
struct Said {
  std::string English, Russian;
};
Said Say(std::string_view english, std::string_view russian) { return {std::string(english), std::string(russian)}; }
Said Same(const std::string& text) { return {text, text}; }  // numbers, names, settings
Said operator+(Said a, const Said& b) { return {a.English + b.English, a.Russian + b.Russian}; }
template <typename Graded>
void SetReason(Graded& graded, Said reason) {
  graded.Reason = std::move(reason.English);
  graded.ReasonRu = std::move(reason.Russian);
}
template <typename Graded>
Said ReasonOf(const Graded& graded) {
  return {graded.Reason, graded.ReasonRu};
}

Said Under(const Combinations& combinations, std::size_t c) {
  return combinations.Names[c].empty() ? Said{} : Say(" under ", " при ") + Same(combinations.Names[c]);
}

Said KeyText(const Candidate& candidate) { return Same(candidate.Rounded.ValueText + " ± " + candidate.Rounded.ErrorText); }

struct ReportedResult {
  std::optional<DecimalReading> Value, Error;  // none where the field is blank
};

ResultGrade GradeResult(const CheckInput& input, const Combinations& combinations, LineResults& line,
                        const std::string& key, const ReportedResult& reported) {
  ResultGrade grade;
  // Each combination in turn, the key's own first, until one gives the reported line; the
  // key's columns show the first that gives the result at all.
  std::vector<Candidate> candidates;  // grown as the combinations are tried
  std::optional<std::size_t> shown;
  const bool given = reported.Value && reported.Error;
  for (std::size_t c = 0; c < line.Count(); ++c) {
    candidates.push_back(line.Get(c, key));
    Candidate& k = candidates.back();
    if (!k.Valid) continue;
    if (!shown) {
      shown = c;
      line.Round(k);
      grade.KeyValue = k.Rounded.ValueText;
      grade.KeyError = k.Rounded.ErrorText;
      if (!given) break;
      grade.Deviation = (reported.Value->Value - k.Value) / std::fabs(k.Value) * 100;
    }
    if (!CanBe(k, *reported.Value, *reported.Error)) continue;
    line.Round(k);
    if (reported.Value->Value == k.RoundedValue && reported.Error->Value == k.RoundedError &&
        WrittenTo(*reported.Value, k.Rounded.Place) && WrittenTo(*reported.Error, k.Rounded.Place)) {
      grade.Outcome = Verdict::Accepted;
      grade.Points = 1;
      if (!combinations.Names[c].empty()) SetReason(grade, Say("as", "как") + Under(combinations, c));
      return grade;
    }
  }
  if (!shown) {
    grade.Outcome = Verdict::NoResult;
    const std::optional<std::string>& problem = line.Worked(0).Problem;
    SetReason(grade, problem ? Said{*problem, RussianProblem(*problem)} : Say("no result", "нет результата"));
    return grade;
  }
  // An error of 0 is none.
  if (!given || reported.Error->Value == 0) {
    SetReason(grade, reported.Value ? Say("no error given", "погрешность не указана") : Say("no value given", "значение не указано"));
    return grade;
  }
  const DecimalReading& value = *reported.Value;
  const DecimalReading& error = *reported.Error;
  // Right, but with figures below the error's last digit: rounded there it is what a
  // combination gives.
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    Candidate& k = candidates[c];
    if (!k.Valid || !CanRoundTo(k, value.Value, error.Value)) continue;
    const int place = line.ErrorPlace(k);
    if (value.LastPlace >= place && error.LastPlace >= place) continue;
    line.Round(k);
    if (RoundedAt(value.Value, k.Rounded.Place) == k.RoundedValue &&
        RoundedAt(error.Value, k.Rounded.Place) == k.RoundedError) {
      if (input.Settings.EnforceRounding) {
        grade.Outcome = Verdict::NotRounded;
        grade.Points = input.Settings.NotRoundedPoints;
        SetReason(grade, Say("not rounded: ", "не округлён: ") + KeyText(k) + Under(combinations, c));
      } else {
        grade.Outcome = Verdict::Accepted;
        grade.Points = 1;
        SetReason(grade, Say("not rounded, accepted by check.rounding = ignore: ",
                             "не округлён, принят по check.rounding = ignore: ") +
                             KeyText(k) + Under(combinations, c));
      }
      return grade;
    }
  }
  // The error as a combination gives it, and the value written to fewer digits: right there,
  // too coarse (2,3 ± 0,03); or to the error's digit and within check.slip units of it, a slip.
  const double unit = LastFigureUnit(error);
  std::optional<std::size_t> slip;
  double slipUnits = INFINITY;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    Candidate& k = candidates[c];
    // Rounded to the reported error's digit, the error moves by at most half a unit of it.
    if (!k.Valid || !WithinHalfUnit(error.Value, k.Error, unit)) continue;
    line.Round(k);
    if (error.Value != k.RoundedError || !WrittenTo(error, k.Rounded.Place)) continue;
    if (!WrittenTo(value, k.Rounded.Place) && value.LastPlace > k.Rounded.Place) {
      if (RoundedAt(k.Value, value.LastPlace) != value.Value && RoundedAt(k.RoundedValue, value.LastPlace) != value.Value) {
        continue;
      }
      grade.Outcome = Verdict::TooCoarse;
      grade.Points = input.Settings.NotRoundedPoints;
      SetReason(grade, Say("rounded too coarsely: ", "округлён слишком грубо: ") + KeyText(k) + Under(combinations, c));
      return grade;
    }
    const double units = std::fabs(value.Value - k.RoundedValue) / std::pow(10.0, k.Rounded.Place);
    if (WrittenTo(value, k.Rounded.Place) && units <= input.Settings.Slip * (1 + 1e-9) && units < slipUnits) {
      slip = c;
      slipUnits = units;
    }
  }
  if (slip) {
    grade.Outcome = Verdict::Slip;
    grade.Points = input.Settings.SlipPoints;
    SetReason(grade, Say("a slip from ", "описка, должно быть ") + KeyText(candidates[*slip]) + Under(combinations, *slip));
    return grade;
  }
  std::optional<std::size_t> nearest;
  double nearestOff = INFINITY;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    const Candidate& k = candidates[c];
    if (!k.Valid) continue;
    const double off = std::fabs(value.Value - k.Value) / std::fabs(k.Value);
    if (off < nearestOff) {
      nearest = c;
      nearestOff = off;
    }
  }
  const std::string& separator = input.Format.DecimalSeparator;
  const Candidate& k = line.Round(candidates[*nearest]);
  const double percent = (value.Value - k.Value) / std::fabs(k.Value) * 100;
  const std::string off = results::FixedText(results::RoundToPlace(results::DecimalOf(percent), -2), -2, separator);
  Said reason = Say("nearest ", "ближе всего ") + KeyText(k) + Under(combinations, *nearest) +
                Say(": value " + off + " % off", ": значение отличается на " + off + " %");
  if (error.Value != k.RoundedError) {
    const std::string given = results::StepNumber(error.Value, separator);
    reason = reason + Say(", error " + given + " instead of ", ", погрешность " + given + " вместо ") + Same(k.Rounded.ErrorText);
  }
  if (!RoundedToItsError(value, error)) {
    reason = reason + Say(", value not rounded to its error's digit", ", значение не округлено до разряда погрешности");
  }
  SetReason(grade, std::move(reason));
  return grade;
}

// The line's verdict: the worst of its results'.
Verdict LineVerdict(const std::vector<ResultGrade>& results) {
  constexpr Verdict kWorstFirst[] = {Verdict::NoResult, Verdict::Rejected, Verdict::Slip, Verdict::TooCoarse,
                                     Verdict::NotRounded};
  for (const Verdict verdict : kWorstFirst) {
    for (const ResultGrade& result : results) {
      if (result.Outcome == verdict) return verdict;
    }
  }
  return Verdict::Accepted;
}

// The worked quantities that the header names, value and error both: {"t"}.
std::vector<std::string> WorkedKeys(const ReportLines& lines, const std::vector<ReportColumn>& columns) {
  std::vector<std::string> keys;
  if (!lines.Columns) return keys;
  for (const ReportColumn& column : columns) {
    if (!column.Required && lines.Columns->IndexOf(column.Key) && lines.Columns->IndexOf(column.Key + " error")) {
      keys.push_back(column.Key);
    }
  }
  return keys;
}

// The roster's students' tables, where a report gives worked quantities: one that is not his
// own table's may be another's.
struct RosterTable {
  const std::string* Name;
  ClickOutcome Click;
  std::vector<double> Values;  // each worked quantity's under the key's own combination; NaN for none
};

std::vector<RosterTable> RosterTables(const CheckInput& input, const Combinations& combinations,
                                      const std::vector<std::string>& worked) {
  std::vector<RosterTable> tables;
  if (input.GroupList == nullptr || worked.empty()) return tables;
  for (const std::string& name : input.GroupList->Names()) {
    RosterTable table{&name, ClickAfterStartup(input.Lab, name, input.Format), {}};
    if (table.Click.Error) continue;
    const results::LabResults quantities = results::WorkedResults(input.Results.Lab, table.Click.Table, combinations.All.front());
    for (const std::string& key : worked) {
      const results::Quantity* q = quantities.Find(key);
      table.Values.push_back(q != nullptr ? q->Value : std::nan(""));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

// The students of the roster, other than those of this table, whose table gives the reported
// worked quantity: "Петров Пётр, Сидоров Иван".
std::string WhoseTable(const CheckInput& input, const Combinations& combinations, const std::vector<RosterTable>& roster,
                       const TLabTable& own, std::size_t worked, const std::string& key, const ReportedResult& reported) {
  constexpr std::size_t kNamed = 3;
  std::vector<const std::string*> whose;
  std::size_t more = 0;
  const double unit = LastFigureUnit(*reported.Value);
  for (const RosterTable& table : roster) {
    // A quantity of the table's own readings is the same under every combination: only the
    // tables near it are worked out.
    if (!(std::fabs(table.Values[worked] - reported.Value->Value) <= unit) || table.Click.Table.Cells == own.Cells) continue;
    LineResults other(input, combinations, table.Click.Table);
    const Verdict verdict = GradeResult(input, combinations, other, key, reported).Outcome;
    if (verdict != Verdict::Accepted && verdict != Verdict::NotRounded && verdict != Verdict::TooCoarse) continue;
    if (whose.size() < kNamed) {
      whose.push_back(table.Name);
    } else {
      ++more;
    }
  }
  std::string names;
  for (const std::string* name : whose) names += (names.empty() ? "" : ", ") + *name;
  return more == 0 ? names : names + " and " + std::to_string(more) + " more";
}

GradebookRow GradeLine(const CheckInput& input, const Combinations& combinations, const ReportLines& lines,
                       const ReportLine& line, const std::vector<ReportColumn>& columns,
                       const std::vector<std::string>& keys, const std::vector<RosterTable>& roster,
                       const std::string& encoding) {
  const std::size_t stated = input.Results.Lab.Checked.size();  // keys: the results, then the worked quantities
  const ColumnFields fields = FieldsByColumn(lines, line, columns);
  GradebookRow row;
  row.Line = line.Number;
  row.Identification = fields.Fields.front();
  auto bad = [&](Said reason) {
    row.Outcome = Verdict::BadLine;
    SetReason(row, std::move(reason));
    return row;
  };
  if (!line.Decoded) {
    // Never an empty identification: the line's own text, its bytes escaped, names it.
    if (row.Identification.empty()) {
      for (std::size_t i = 0; i < line.Fields.size(); ++i) row.Identification += (i > 0 ? " " : "") + line.Fields[i];
    }
    return bad(Say("not valid ", "не в кодировке ") + Same(encoding));
  }
  if (fields.Problem) return bad(Same(*fields.Problem));
  if (row.Identification.empty()) return bad(Say("no identification", "нет идентификации"));
  if (input.GroupList != nullptr) {
    const std::vector<std::size_t> students = input.GroupList->StudentsOf(row.Identification);
    if (students.empty()) {
      row.Outcome = Verdict::NotOnTheList;
      const std::optional<std::string> nearest = input.GroupList->Nearest(row.Identification);
      SetReason(row, Same(row.Identification) + Say(": not on the list", ": нет в списке") +
                         Same(nearest ? "; " + *nearest + "?" : ""));
      return row;
    }
    if (students.size() > 1) {
      row.Outcome = Verdict::Ambiguous;
      SetReason(row, Same(row.Identification + ": ") +
                         Said{input.GroupList->Ambiguity(students, false), input.GroupList->Ambiguity(students, true)});
      return row;
    }
    // The roster's own spelling, and the student's other columns.
    row.Identification = input.GroupList->Names()[students.front()];
    row.RosterFields = input.GroupList->OthersOf(students.front());
  }
  std::vector<ReportedResult> reported(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    for (const bool isValue : {true, false}) {
      const std::string column = isValue ? keys[k] : keys[k] + " error";
      const auto at = std::find_if(columns.begin(), columns.end(), [&](const ReportColumn& c) { return c.Key == column; });
      const std::string& field = fields.Fields[at - columns.begin()];
      if (field.find_first_not_of(" \t") == std::string::npos) continue;  // none given
      const auto reading = ReadReportedNumber(field);
      if (!reading) return bad(Say("'" + field + "' is not a number", "«" + field + "» — не число"));
      (isValue ? reported[k].Value : reported[k].Error) = reading;
    }
  }
  const ClickOutcome click = ClickAfterStartup(input.Lab, row.Identification, input.Format);
  if (click.Error) {
    return bad(Say("the program does not take this identification: ", "программа не принимает эту идентификацию: ") +
               Same(*click.Error));
  }

  LineResults results(input, combinations, click.Table);
  Said reasons;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    row.Results.push_back(GradeResult(input, combinations, results, keys[k], reported[k]));
    ResultGrade& grade = row.Results.back();
    if (k >= stated && grade.Outcome == Verdict::Rejected && reported[k].Value && reported[k].Error) {
      const std::string whose = WhoseTable(input, combinations, roster, click.Table, k - stated, keys[k], reported[k]);
      if (!whose.empty()) SetReason(grade, Say("a copy of the table of ", "копия таблицы: ") + Same(whose));
    }
    row.Points += grade.Points;
    if (grade.Reason.empty()) continue;
    // One lab's results share a problem of the table; it is said once.
    const Said reason = grade.Outcome == Verdict::NoResult ? ReasonOf(grade) : Same(keys[k] + ": ") + ReasonOf(grade);
    if (reasons.English.find(reason.English) != std::string::npos) continue;
    reasons = reasons.English.empty() ? reason : reasons + Same("; ") + reason;
  }
  row.Outcome = LineVerdict(row.Results);
  SetReason(row, std::move(reasons));
  return row;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

Said PointsWord(double points, const std::string& separator) {
  const std::string number = results::StepNumber(points, separator);
  return Say(number + (points == 1 ? " point" : " points"), "баллы: " + number);
}

}  // namespace

void RunInOrder(std::size_t count, const std::function<void(std::size_t)>& each) {
  for (std::size_t i = 0; i < count; ++i) each(i);
}

Gradebook CheckReportedResults(const CheckInput& input, std::string_view reported, const LineDecoder& decoder,
                               const IndexRunner& run) {
  const std::vector<ReportColumn> columns = ReportColumnsOf(input.Lab.Name, input.Results.Lab.Checked);
  ReportLines lines = ReadReportLines(reported, decoder, columns, FieldsRead::Later);
  const Combinations combinations(input.Results.Conventions);
  Gradebook gradebook;
  gradebook.Results = input.Results.Lab.Checked;
  if (input.GroupList != nullptr) gradebook.RosterColumns = input.GroupList->Columns();
  const std::vector<std::string> worked = WorkedKeys(lines, columns);
  gradebook.Results.insert(gradebook.Results.end(), worked.begin(), worked.end());
  const std::vector<RosterTable> roster = RosterTables(input, combinations, worked);
  // Room for the roster's students too: FirstRows below holds views of the rows' identifications.
  gradebook.Rows.reserve(lines.Lines.size() + (input.GroupList ? input.GroupList->Names().size() : 0));
  gradebook.Rows.resize(lines.Lines.size());
  std::vector<std::string_view> identifications(lines.Lines.size());
  std::vector<std::size_t> hashes(lines.Lines.size());
  run(lines.Lines.size(), [&](std::size_t i) {
    ReadFields(lines.Lines[i], decoder, lines.Separator);
    gradebook.Rows[i] =
        GradeLine(input, combinations, lines, lines.Lines[i], columns, gradebook.Results, roster, decoder.Encoding());
    lines.Lines[i].Fields = {};  // freed here, on the line's own thread
    identifications[i] = gradebook.Rows[i].Identification;
    hashes[i] = FirstRows::HashOf(identifications[i]);
  });

  // The same identification on several lines: each of them is the teacher's to decide. The
  // lines of one identification are chained from its first.
  FirstRows firstOf(std::move(identifications), std::move(hashes));
  std::vector<std::size_t> next(gradebook.Rows.size(), kNone), count(gradebook.Rows.size(), 0);
  std::vector<std::size_t> lastOf(gradebook.Rows.size());
  for (std::size_t i = 0; i < gradebook.Rows.size(); ++i) {
    const GradebookRow& row = gradebook.Rows[i];
    if (row.Identification.empty() || !lines.Lines[i].Decoded || row.Outcome == Verdict::Ambiguous) continue;
    const std::size_t first = firstOf.Enter(i);
    if (first == i) {
      lastOf[i] = i;
    } else {
      next[lastOf[first]] = i;
      lastOf[first] = i;
    }
    ++count[first];
  }
  for (std::size_t first = 0; first < gradebook.Rows.size(); ++first) {
    if (count[first] < 2) continue;
    for (std::size_t i = first; i != kNone; i = next[i]) {
      GradebookRow& row = gradebook.Rows[i];
      if (row.Outcome == Verdict::BadLine || row.Outcome == Verdict::NotOnTheList) continue;
      std::string others;
      for (std::size_t j = first; j != kNone; j = next[j]) {
        if (j != i) others += (others.empty() ? "" : ", ") + std::to_string(gradebook.Rows[j].Line);
      }
      const bool lines = count[first] > 2;
      SetReason(row, Say(lines ? "also on lines " : "also on line ", lines ? "также в строках " : "также в строке ") +
                         Same(others) + Say("; alone: ", "; отдельно: ") +
                         Say(VerdictWord(row.Outcome), RussianVerdictWord(row.Outcome)) + Same(", ") +
                         PointsWord(row.Points, input.Format.DecimalSeparator) +
                         (row.Reason.empty() ? Said{} : Same("; ") + ReasonOf(row)));
      row.Outcome = Verdict::Duplicate;
      row.Points = 0;
    }
  }
  if (input.GroupList != nullptr) {
    for (const std::size_t student : input.GroupList->Students()) {
      const std::string& name = input.GroupList->Names()[student];
      if (firstOf.Find(name) != FirstRows::kNone) continue;
      GradebookRow row;
      row.Identification = name;
      row.Outcome = Verdict::NoReport;
      row.RosterFields = input.GroupList->OthersOf(student);
      gradebook.Rows.push_back(std::move(row));
    }
  }
  for (const GradebookRow& row : gradebook.Rows) {
    if (row.Outcome == Verdict::BadLine) gradebook.Problems.push_back("line " + std::to_string(row.Line) + ": " + ControlsShown(row.Reason));
  }
  return gradebook;
}

}  // namespace physlabs::labkey
