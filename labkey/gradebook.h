// SPDX-License-Identifier: GPL-3.0-or-later
// The gradebook that "labkey check" makes: a row per line of the reported results (and per
// student of the roster who sent none), as data that gradebook_writer.h writes in each output form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace physlabs::labkey {

enum class Verdict {
  Accepted,     // what some combination of the conventions' alternatives gives
  Slip,         // within check.slip of what an alternative gives, with its error right
  NotRounded,   // right, but with more digits than its error's last one
  TooCoarse,    // its error right, the value right to fewer digits than its error's
  Rejected,
  NoResult,     // the student's table gives no result (a zero distance in a column)
  NotOnTheList, // an identification that the roster does not hold
  Ambiguous,    // one that several students of the roster go by, or whose table they give
  NoReport,     // a student of the roster with no line
  Duplicate,    // an identification on more than one line
  BadLine,      // a line that cannot be read
};

// The one word of the gradebook: "accepted", "not rounded", "bad line"...
std::string_view VerdictWord(Verdict verdict);
// The verdict in Russian, as the teacher's page shows it: "не округлён".
std::string_view RussianVerdictWord(Verdict verdict);
// Every verdict's gradebook word and its Russian, which the teacher's page shows: {"not
// rounded", "не округлён"}, in the order of the summary.
std::vector<std::pair<std::string_view, std::string_view>> VerdictWords();

// One result of a line, as the key sees it.
struct ResultGrade {
  Verdict Outcome = Verdict::Rejected;  // accepted, slip, not rounded, too coarse, rejected or no result
  double Points = 0;
  std::string KeyValue, KeyError;       // the key's own, rounded, with the key's separator
  std::optional<double> Deviation;      // of the reported value from the key's, in percent
  std::string Reason;                   // what matched, or what is wrong; "" for the key itself
  std::string ReasonRu;                 // the same in Russian, which the teacher's page shows
};

struct GradebookRow {
  std::size_t Line = 0;          // in the input, from 1; 0 for a student of the roster with no line
  std::string Identification;    // as read; bytes that cannot be decoded as \xNN
  Verdict Outcome = Verdict::BadLine;
  double Points = 0;
  std::vector<ResultGrade> Results;  // one per result a report states; empty where none was graded
  std::string Reason;
  std::string ReasonRu;              // the same in Russian, which the teacher's page shows
  std::vector<std::string> RosterFields;  // the student's other columns of a CSV roster; empty for none
};

struct Gradebook {
  std::vector<std::string> Results;   // the keys of the results a report states: {"gamma", "k"}
  std::vector<GradebookRow> Rows;     // in the order of the lines, then the students with none
  std::vector<std::string> Problems;  // "line 9: 2 columns instead of 3 ..." for standard error
  std::vector<std::string> RosterColumns;  // a CSV roster's columns besides the identification's

  bool HasBadLines() const;
  // "3 accepted, 1 slip, 2 bad line": the count of each verdict that occurs; in Russian, as
  // the teacher's page shows it, "принят: 3, описка: 1, строка не прочитана: 2".
  std::string Summary(bool russian = false) const;
};

// A cell of the gradebook as a form writes it: its text with the key's decimal separator, and
// whether it is a number (a spreadsheet's number cell) or text.
struct GradebookCell {
  std::string Text;
  bool Number = false;
  // Text that may begin as a file gave it (an identification, a roster's field, a reason that
  // starts with an identification): a csv form makes it safe from formulas.
  bool Read = false;
};

// The text with each control character (C0, DEL, C1) written as <U+XXXX>, so that no form and
// no message loses or hides what follows it; every other character stays as it is.
std::string ControlsShown(std::string_view text);

std::vector<std::string> GradebookHeader(const Gradebook& gradebook);
// The row's cells in the header's order (the roster's columns after the identification), the
// reason last; controls shown.
// `russian`: the verdicts and the reason in Russian, as the teacher's page shows them; the
// gradebook's files keep the words of the man page.
std::vector<GradebookCell> GradebookCells(const Gradebook& gradebook, const GradebookRow& row,
                                          const std::string& separator, bool russian = false);

}  // namespace physlabs::labkey
