// SPDX-License-Identifier: GPL-3.0-or-later
// The web pages' entry into the core: one lab's session, as a freshly started program holds
// it (the generator and the grid), the click of "ВВОД" on it, and what a paste puts into the
// identification field. The page shows what these functions give and computes nothing of its
// own: every cell, error text and notice, the numbers in the decimal separator of the
// browser's language, and the line kept of a pasted text, come from here.
#include <string>
#include <string_view>

#include "all_lab_tables.h"
#include "application_texts.h"
#include "format_settings.h"
#include "json_text.h"
#include "lab_click.h"
#include "lab_table_definition.h"
#include "lab_table.h"
#include "pasted_line.h"
#include "utf8.h"

namespace physlabs::web {
namespace {

struct Session {
  const LabTableDefinition* Lab = nullptr;
  ClickOutcome Program;  // the grid and the generator, and the last click's boxes
};

Session session;
std::string reply;  // what the last call returned, kept until the next call

std::string CellsText(const TLabTable& table) {
  std::string out = "[";
  for (int column = 0; column < TLabTable::kColumns; ++column) {
    out += column > 0 ? ", [" : "[";
    for (int row = 0; row < TLabTable::kRows; ++row) {
      out += (row > 0 ? ", " : "") + JsonString(table.Cells[column][row]);
    }
    out += "]";
  }
  return out + "]";
}

std::string TableText(const TLabTable& table) {
  return "\"cells\": " + CellsText(table) + ", \"tabSeparated\": " +
         JsonString(TableAsTabSeparatedText(table));
}

// One character of the browser's number format, or `fallback` where it gives none.
std::string SeparatorOrFallback(std::string_view separator, std::string_view fallback) {
  const std::size_t length = Utf8CharacterLength(separator);
  return std::string(length == 0 ? fallback : separator.substr(0, length));
}

}  // namespace
}  // namespace physlabs::web

using namespace physlabs;

extern "C" {

// A fresh start of the lab named `name`: the generator at its start-up state and the grid as
// the lab window's creation leaves it. Gives {"cells", "tabSeparated", "errorCaption",
// "noticeCaption"}, or null for a name that is no lab's.
const char* physlabs_start(const char* name) {
  web::session = {};
  for (const LabTableDefinition* lab : AllLabTables()) {
    if (lab->Name == name) web::session.Lab = lab;
  }
  if (web::session.Lab == nullptr) return "null";
  WriteRowLabels(*web::session.Lab, web::session.Program.Table);
  const std::string& program = web::session.Lab->Name;
  web::reply = "{" + web::TableText(web::session.Program.Table) +
               ", \"errorCaption\": " + JsonString(ApplicationTitle(program)) +
               ", \"noticeCaption\": " + JsonString(ExecutableFileName(program)) + "}";
  return web::reply.c_str();
}

// The click of "ВВОД" with the field's text (UTF-8, `length` bytes), numbers in the given decimal and
// thousands separators (one character each; "." and none where the browser gives none).
// Gives {"cells", "tabSeparated", "error", "notices"}: the grid after the click, the error
// box's text or null, and the runtime's message boxes in order.
const char* physlabs_click(const char* text, std::size_t length, const char* decimalSeparator,
                           const char* thousandSeparator) {
  if (web::session.Lab == nullptr) return "null";
  const TFormatSettings format{web::SeparatorOrFallback(decimalSeparator, "."),
                               web::SeparatorOrFallback(thousandSeparator, "")};
  ClickOutcome& program = web::session.Program;
  std::string error = "null";
  try {
    ClickOnProgram(*web::session.Lab, std::string(text, length), format, program);
    if (program.Error) error = JsonString(*program.Error);
  } catch (...) {
    error = JsonString("");  // as the desktop's box shows a failure of another kind
  }
  std::string noticeTexts;
  for (const std::string& notice : program.Notices) {
    noticeTexts += (noticeTexts.empty() ? "" : ", ") + JsonString(notice);
  }
  web::reply = "{" + web::TableText(program.Table) + ", \"error\": " + error +
               ", \"notices\": [" + noticeTexts + "]}";
  return web::reply.c_str();
}

// What a paste of `text` (UTF-8, `length` bytes) puts into the identification field: its first
// line, as the desktop's field keeps it. Gives it as a JSON string.
const char* physlabs_pasted_line(const char* text, std::size_t length) {
  web::reply = JsonString(PastedLine(std::string_view(text, length)));
  return web::reply.c_str();
}

}  // extern "C"
