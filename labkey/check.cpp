// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "decimal_text.h"
#include "final_line.h"
#include "lab_click.h"

namespace physlabs::labkey {
namespace {

// The fields of one line of comma- (or semicolon-) separated values, quotes as spreadsheets
// write them.
std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == separator) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// Written with decimals, the value ends at the error's last digit (40,12 ± 0,04); written as
// whole numbers, where the zeros at the end of the error only fill the units (27140 ± 60),
// the value has no figure below the error's last nonzero one.
bool RoundedToItsError(const results::DecimalReading& value, const results::DecimalReading& error) {
  if (value.LastPlace < 0 || error.LastPlace < 0) return value.LastPlace == error.LastPlace;
  return value.LastNonzeroPlace >= error.LastNonzeroPlace;
}

std::string Percent(double deviation, const std::string& separator) {
  return results::FixedText(results::RoundToPlace(results::DecimalOf(deviation), -2), -2, separator);
}

// The smallest and the largest error that the conventions' alternatives give for `key`,
// rounded by each alternative's rule and unrounded.
std::pair<double, double> ErrorRange(const ResultsContext& context, const TLabTable& table, const std::string& key) {
  std::vector<std::string> varied;
  for (const results::Conventions::Entry& entry : context.Conventions.Entries()) {
    if (entry.Values.size() > 1) varied.push_back(entry.Definition->Name);
  }
  double low = INFINITY, high = 0;
  for (const results::Conventions& alternative : context.Conventions.Alternatives(varied)) {
    const results::LabResults worked = results::WorkedResults(context.Lab, table, alternative);
    const results::Quantity* q = worked.Find(key);
    if (q == nullptr) continue;
    const double rounded = results::ValueOf(results::Rounded(*q, alternative, ".").Error);
    low = std::min({low, rounded, q->Error});
    high = std::max({high, rounded, q->Error});
  }
  return {low, high};
}

}  // namespace

int CheckReportedResults(const LabTableDefinition& lab, const TFormatSettings& format, const ResultsContext& results,
                         std::string_view input, const LineDecoder& decoder, KeyOutput& output) {
  if (input.starts_with("\xEF\xBB\xBF")) input.remove_prefix(3);
  std::vector<std::string> lines;
  std::vector<bool> decoded;  // false: the line is not valid in the input's encoding
  for (std::size_t start = 0; start < input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view raw = input.substr(start, end - start);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    std::string line;
    decoded.push_back(decoder.Decode(raw, line));
    lines.push_back(std::move(line));
    start = end + 1;
  }
  const auto firstLine = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return !l.empty(); });
  // A spreadsheet of a decimal-comma locale writes its csv with semicolons.
  const char separator = firstLine != lines.end() && Fields(*firstLine, ';').size() > 1 ? ';' : ',';

  const std::vector<std::string>& keys = results.Lab.Checked;
  std::string text;
  std::vector<std::string> header{"line", "identification", "verdict", "points"};
  for (const std::string& key : keys) {
    header.insert(header.end(), {key + " key", key + " key error", key + " deviation %"});
  }
  header.push_back("reason");
  CsvLine(header, text);

  int accepted = 0, rejected = 0, bad = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const std::string number = std::to_string(index + 1);
    if (line.empty()) continue;
    const std::vector<std::string> fields = Fields(line, separator);
    if (index == static_cast<std::size_t>(firstLine - lines.begin()) && fields.front() == "identification") continue;

    auto badLine = [&](const std::string& identification, const std::string& reason) {
      ++bad;
      std::fprintf(stderr, "labkey: line %s: %s\n", number.c_str(), reason.c_str());
      std::vector<std::string> row{number, SpreadsheetSafe(identification), "bad line", "0"};
      row.resize(4 + 3 * keys.size());
      row.push_back(reason);
      CsvLine(row, text);
    };
    if (!decoded[index]) {
      badLine("", "not valid " + decoder.Encoding());
      continue;
    }
    const std::size_t expected = 1 + 2 * keys.size();
    if (fields.size() != expected) {
      std::string names;
      for (const std::string& key : keys) names += ", " + key + ", " + key + " error";
      badLine(fields.front(), std::to_string(fields.size()) + " columns instead of " + std::to_string(expected) +
                                  " (identification" + names + ")");
      continue;
    }
    const std::string& identification = fields.front();
    if (identification.empty()) {
      badLine(identification, "no identification");
      continue;
    }
    std::vector<results::DecimalReading> reported;
    std::string unreadable;
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const auto reading = results::ReadDecimal(fields[i]);
      if (!reading) {
        unreadable = "'" + fields[i] + "' is not a number";
        break;
      }
      reported.push_back(*reading);
    }
    if (!unreadable.empty()) {
      badLine(identification, unreadable);
      continue;
    }
    const ClickOutcome click = ClickAfterStartup(lab, identification, format);
    if (click.Error) {
      badLine(identification, "the program does not take this identification: " + *click.Error);
      continue;
    }
    const results::LabResults worked = results::WorkedResults(results.Lab, click.Table, results.Conventions);
    if (worked.Problem) {
      badLine(identification, "no key for this table: " + *worked.Problem);
      continue;
    }

    std::vector<std::string> row{number, SpreadsheetSafe(identification), "", ""};
    std::vector<std::string> reasons;
    int points = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const results::Quantity& q = *worked.Find(keys[k]);
      const results::RoundedResult key = results::Rounded(q, results.Conventions, format.DecimalSeparator);
      const results::DecimalReading& value = reported[2 * k];
      const results::DecimalReading& error = reported[2 * k + 1];
      const double deviation = (value.Value - q.Value) / std::fabs(q.Value) * 100;
      row.insert(row.end(), {key.ValueText, key.ErrorText, Percent(deviation, format.DecimalSeparator)});

      std::vector<std::string> wrong;
      const double tolerance = std::max(0.01 * std::fabs(q.Value), std::pow(10.0, key.Place));
      if (std::fabs(value.Value - q.Value) > tolerance * (1 + 1e-12)) {
        wrong.push_back("value off by more than " + results::StepNumber(tolerance, format.DecimalSeparator) +
                        (q.Unit.empty() ? "" : " " + q.Unit));
      }
      const auto [low, high] = ErrorRange(results, click.Table, keys[k]);
      if (error.Value < low * (1 - 1e-9) || error.Value > high * (1 + 1e-9)) {
        wrong.push_back("error outside " + results::StepNumber(low, format.DecimalSeparator) + " to " +
                        results::StepNumber(high, format.DecimalSeparator));
      }
      if (!RoundedToItsError(value, error)) wrong.push_back("value not rounded to its error's digit");
      if (wrong.empty()) {
        ++points;
      } else {
        std::string joined;
        for (const std::string& w : wrong) joined += (joined.empty() ? "" : ", ") + w;
        reasons.push_back(keys[k] + ": " + joined);
      }
    }
    const bool ok = points == static_cast<int>(keys.size());
    ok ? ++accepted : ++rejected;
    row[2] = ok ? "accepted" : "rejected";
    row[3] = std::to_string(points);
    std::string reason;
    for (const std::string& r : reasons) reason += (reason.empty() ? "" : "; ") + r;
    row.push_back(reason);
    CsvLine(row, text);
  }
  output.Write(text);
  std::fprintf(stderr, "labkey check %s: %d accepted, %d rejected, %d not read\n", lab.Name.c_str(), accepted,
               rejected, bad);
  return bad > 0 ? 1 : 0;
}

}  // namespace physlabs::labkey
