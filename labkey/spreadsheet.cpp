// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "failure.h"
#include "utf8.h"

namespace physlabs::labkey {
namespace {

// A cell's text holds at most this many characters in the format.
constexpr std::size_t kLongestText = 32767;

}  // namespace

namespace {

[[noreturn]] void Failed(lxw_error error) {
  throw Failure(std::string("cannot write the spreadsheet: ") + lxw_strerror(error));
}

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) Failed(error);
}

// The format writes a character that XML cannot hold as "_xHHHH_" (the library does that), so
// such a sequence in the text itself has its "_" written as "_x005F_", for a reader to give
// back the text.
std::string EscapedLikeEscapes(const std::string& text) {
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool escapeLike = text.compare(i, 2, "_x") == 0 && i + 6 < text.size() && hex(text[i + 2]) &&
                            hex(text[i + 3]) && hex(text[i + 4]) && hex(text[i + 5]) && text[i + 6] == '_';
    out += escapeLike ? std::string("_x005F_") : std::string(1, text[i]);
  }
  return out;
}

// A text that the format can hold: at most kLongestText characters, the cut marked.
std::string CellText(const std::string& text) {
  std::string cut = text;
  if (Utf8CharacterCount(text) > kLongestText) {
    std::size_t at = 0;
    for (std::size_t characters = 0; characters + 1 < kLongestText; ++characters) {
      at += std::max<std::size_t>(1, Utf8CharacterLength(std::string_view(text).substr(at)));
    }
    cut = text.substr(0, at) + "…";
  }
  return EscapedLikeEscapes(cut);
}

// Columns as wide as their longest text, within reason.
double ColumnWidth(std::size_t characters) { return static_cast<double>(std::clamp<std::size_t>(characters + 2, 6, 60)); }

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const {
    // Only on a failure before the close: the close is what writes the file.
    if (workbook != nullptr) workbook_close(workbook);
  }
};

class Formats {
 public:
  explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {
    header_ = workbook_add_format(workbook);
    format_set_bold(header_);
    format_set_num_format(header_, "@");
    text_ = workbook_add_format(workbook);
    format_set_num_format(text_, "@");
  }
  lxw_format* Header() const { return header_; }
  lxw_format* Text() const { return text_; }
  lxw_format* Number(const std::string& numberFormat) {
    auto [entry, added] = numbers_.try_emplace(numberFormat, nullptr);
    if (added) {
      entry->second = workbook_add_format(workbook_);
      format_set_num_format(entry->second, numberFormat.c_str());
    }
    return entry->second;
  }

 private:
  lxw_workbook* workbook_;
  lxw_format* header_;
  lxw_format* text_;
  std::map<std::string, lxw_format*> numbers_;
};

void WriteSheet(lxw_workbook* workbook, Formats& formats, const SpreadsheetSheet& sheet,
                const TFormatSettings& format) {
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.Name.c_str());
  if (worksheet == nullptr) Failed(LXW_ERROR_SHEETNAME_ALREADY_USED);
  std::vector<std::size_t> widths(sheet.Header.size());
  auto measure = [&widths](std::size_t column, const std::string& text) {
    if (column >= widths.size()) widths.resize(column + 1);
    widths[column] = std::max(widths[column], Utf8CharacterCount(text));
  };
  lxw_row_t row = 0;
  for (std::size_t column = 0; column < sheet.Header.size(); ++column) {
    const std::string text = CellText(sheet.Header[column]);
    Check(worksheet_write_string(worksheet, row, static_cast<lxw_col_t>(column), text.c_str(), formats.Header()));
    measure(column, text);
  }
  ++row;
  for (const std::vector<SpreadsheetCell>& cells : sheet.Rows) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const SpreadsheetCell& cell = cells[column];
      if (cell.Text.empty()) continue;
      const auto col = static_cast<lxw_col_t>(column);
      const std::optional<SpreadsheetNumber> number =
          cell.AlwaysText ? std::nullopt : SpreadsheetNumberOf(cell.Text, format);
      if (number) {
        Check(worksheet_write_number(worksheet, row, col, number->Value, formats.Number(number->NumberFormat)));
        measure(column, cell.Text);
      } else {
        const std::string text = CellText(cell.Text);
        Check(worksheet_write_string(worksheet, row, col, text.c_str(), formats.Text()));
        measure(column, text);
      }
    }
    ++row;
  }
  for (std::size_t column = 0; column < widths.size(); ++column) {
    const auto col = static_cast<lxw_col_t>(column);
    Check(worksheet_set_column(worksheet, col, col, ColumnWidth(widths[column]), nullptr));
  }
  if (!widths.empty()) {
    // The header and the identifications stay in sight; every column filters.
    worksheet_freeze_panes(worksheet, 1, 1);
    Check(worksheet_autofilter(worksheet, 0, 0, row - 1, static_cast<lxw_col_t>(widths.size() - 1)));
  }
}

}  // namespace

void WriteSpreadsheet(const std::vector<SpreadsheetSheet>& sheets, const TFormatSettings& format,
                      const std::string& path) {
  // Constant memory: each row goes to the library's temporary file as it is written, so a
  // group of any size takes the memory of one row.
  lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = nullptr, .use_zip64 = LXW_FALSE};
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new_opt(path.c_str(), &options));
  if (!workbook) Failed(LXW_ERROR_CREATING_XLSX_FILE);
  // No clock inside: the creation time is the epoch's first second (zero means "now" to the
  // library), and the library dates every part of the zip 1980-01-01.
  lxw_doc_properties properties{};
  properties.created = 1;
  Check(workbook_set_properties(workbook.get(), &properties));
  Formats formats(workbook.get());
  for (const SpreadsheetSheet& sheet : sheets) WriteSheet(workbook.get(), formats, sheet, format);
  const lxw_error closed = workbook_close(workbook.release());
  if (closed != LXW_NO_ERROR) Failed(closed);
}

}  // namespace physlabs::labkey
