// SPDX-License-Identifier: GPL-3.0-or-later
#include "gradebook.h"

#include <algorithm>
#include <array>

#include "decimal_text.h"
#include "utf8.h"

namespace physlabs::labkey {
namespace {

// Every verdict, in the order of the summary, with its word in the gradebook's files and in
// Russian, as the teacher's page shows it.
struct VerdictTexts {
  // The key by which TextsOf finds the entry.
  Verdict Outcome;
  std::string_view Word, Russian;
};
// The order here is also the order of VerdictWords. A new verdict needs an entry and a larger
// array size.
constexpr std::array<VerdictTexts, 11> kVerdicts{{
    {Verdict::Accepted, "accepted", "принят"},
    {Verdict::Slip, "slip", "описка"},
    {Verdict::NotRounded, "not rounded", "не округлён"},
    {Verdict::TooCoarse, "rounded too coarsely", "округлён слишком грубо"},
    {Verdict::Rejected, "rejected", "не принят"},
    {Verdict::NoResult, "no result", "нет результата"},
    {Verdict::NotOnTheList, "not on the list", "нет в списке"},
    {Verdict::Ambiguous, "ambiguous", "неоднозначен"},
    {Verdict::NoReport, "no report", "нет отчёта"},
    {Verdict::Duplicate, "duplicate", "повтор"},
    {Verdict::BadLine, "bad line", "строка не прочитана"},
}};

const VerdictTexts& TextsOf(Verdict verdict) {
  // Relies on each Verdict having an entry in kVerdicts, since the iterator is dereferenced
  // without a comparison with end().
  return *std::find_if(kVerdicts.begin(), kVerdicts.end(), [&](const VerdictTexts& t) { return t.Outcome == verdict; });
}

// Points as a number with as many decimals as they need: 1, 0,5, 1,25.
std::string PointsText(double points, const std::string& separator) {
  // Six decimals at most, so the tail of a binary fraction does not reach the gradebook.
  const DecimalDigits digits = results::RoundToPlace(results::DecimalOf(points), -6);
  // Places count from the units at 0, with decimals negative: 1.25 ends at -2 and gets two
  // decimals. min keeps whole points such as 10 written to the units, and zero, which has no last
  // digit to look for, is written to the units too.
  const int last = digits.IsZero() ? 0 : std::min(0, results::LastDigitPlace(digits));
  return results::FixedText(digits, last, separator);
}

}  // namespace

std::string_view VerdictWord(Verdict verdict) { return TextsOf(verdict).Word; }

std::string_view RussianVerdictWord(Verdict verdict) { return TextsOf(verdict).Russian; }

std::vector<std::pair<std::string_view, std::string_view>> VerdictWords() {
  std::vector<std::pair<std::string_view, std::string_view>> words;
  for (const VerdictTexts& texts : kVerdicts) words.emplace_back(texts.Word, texts.Russian);
  return words;
}

bool Gradebook::HasBadLines() const {
  for (const GradebookRow& row : Rows) {
    if (row.Outcome == Verdict::BadLine) return true;
  }
  return false;
}

std::string Gradebook::Summary(bool russian) const {
  std::string summary;
  for (const VerdictTexts& verdict : kVerdicts) {
    std::size_t count = 0;
    // One pass over the rows for each verdict keeps the order of kVerdicts, whatever the order of
    // the rows. Three accepted and one slip give "3 accepted, 1 slip", or in Russian "принят: 3,
    // описка: 1".
    for (const GradebookRow& row : Rows) count += row.Outcome == verdict.Outcome;
    if (count == 0) continue;
    summary += (summary.empty() ? "" : ", ") + (russian ? std::string(verdict.Russian) + ": " + std::to_string(count)
                                                        : std::to_string(count) + " " + std::string(verdict.Word));
  }
  if (summary.empty()) return russian ? "строк нет" : "no lines";
  return summary;
}

std::string ControlsShown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character c = DecodeUtf8Character(text);
    // A byte that does not decode has length 0; counting it as 1 copies it unchanged and keeps the
    // loop moving to the end of the text.
    const std::size_t length = std::max<std::size_t>(1, c.Length);
    // The control characters below the space, DEL and those from 0x80 to 0x9F. None is above 0x9F,
    // so two hexadecimal digits after "00" are enough: a tab becomes "<U+0009>".
    if (c.Length > 0 && (c.Code < 0x20 || (c.Code >= 0x7F && c.Code <= 0x9F))) {
      shown += "<U+00";
      shown += kHex[c.Code >> 4];
      shown += kHex[c.Code & 15];
      shown += '>';
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

// The columns must match GradebookCells one for one. With two roster columns and two results that
// makes 2 + 2 + 2 + 8 + 1 = 15. The header is the same in both languages.
std::vector<std::string> GradebookHeader(const Gradebook& gradebook) {
  std::vector<std::string> header{"line", "identification"};
  header.insert(header.end(), gradebook.RosterColumns.begin(), gradebook.RosterColumns.end());
  header.insert(header.end(), {"verdict", "points"});
  for (const std::string& key : gradebook.Results) {
    header.insert(header.end(), {key + " verdict", key + " key", key + " key error", key + " deviation %"});
  }
  header.push_back("reason");
  return header;
}

std::vector<GradebookCell> GradebookCells(const Gradebook& gradebook, const GradebookRow& row,
                                          const std::string& separator, bool russian) {
  const auto word = [&](Verdict verdict) { return std::string(russian ? RussianVerdictWord(verdict) : VerdictWord(verdict)); };
  std::vector<GradebookCell> cells{{row.Line == 0 ? "" : std::to_string(row.Line), row.Line != 0},
                                   {ControlsShown(row.Identification), false, true}};
  for (std::size_t i = 0; i < gradebook.RosterColumns.size(); ++i) {
    // A row with fewer fields than the roster has columns is filled up with blanks, so the verdict
    // stays in its column.
    cells.push_back({i < row.RosterFields.size() ? ControlsShown(row.RosterFields[i]) : std::string(), false, true});
  }
  cells.insert(cells.end(), {{word(row.Outcome), false}, {PointsText(row.Points, separator), true}});
  // Cells go by position, so a row's results must be in the order of gradebook.Results.
  for (const ResultGrade& result : row.Results) {
    cells.push_back({word(result.Outcome), false});
    cells.push_back({result.KeyValue, !result.KeyValue.empty()});
    cells.push_back({result.KeyError, !result.KeyError.empty()});
    // Two decimals when there is a deviation; otherwise an empty cell holds the column.
    cells.push_back(result.Deviation ? GradebookCell{results::FixedText(results::RoundToPlace(
                                                                           results::DecimalOf(*result.Deviation), -2),
                                                                       -2, separator),
                                                     true}
                                     : GradebookCell{});
  }
  // A row may carry fewer results than the gradebook names. Padding to the full width, 4 + 2 + 8 =
  // 14 cells for two roster columns and two results, puts the reason under its own heading.
  cells.resize(4 + gradebook.RosterColumns.size() + 4 * gradebook.Results.size());
  cells.push_back({ControlsShown(russian ? row.ReasonRu : row.Reason), false, true});
  return cells;
}

}  // namespace physlabs::labkey
