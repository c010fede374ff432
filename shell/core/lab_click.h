// SPDX-License-Identifier: GPL-3.0-or-later
// One click of "ВВОД", as the windows run it and as the answer key and the tests replay it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format_settings.h"
#include "lab_context.h"
#include "lab_table_definition.h"

namespace physlabs {

// The lab's GenerateTable on the text. A click that fails leaves the generator exactly as it
// was before the click, so that a corrected text always gives the table of a fresh start;
// the cells written before the failure stay, and the failure goes on to the caller.
void GenerateTableForClick(const LabTableDefinition& lab, const std::string& text, TRand& rand,
                           TLabTable& table, const LabContext& context);

// What the student sees after the first click of a freshly started program.
struct ClickOutcome {
  TLabTable Table;                    // the grid: row labels, and the cells the click wrote
  std::optional<std::string> Error;   // the error box's text, full stop included
  std::vector<std::string> Notices;   // the texts of the runtime's message boxes, in order
  TRand Rand = TRand::AtStartup();    // the generator after the click
};

// A click on a program whose grid and generator stand in `program` (a fresh start, or what
// earlier clicks left): GenerateTableForClick on them, with the error box's text and the
// runtime's message boxes of this click in place of the previous one's. A failure of the
// programs' own kind becomes the Error; any other goes on to the caller.
void ClickOnProgram(const LabTableDefinition& lab, const std::string& text,
                    const TFormatSettings& format, ClickOutcome& program);

// The same on a freshly started program.
ClickOutcome ClickAfterStartup(const LabTableDefinition& lab, const std::string& text,
                               const TFormatSettings& format);

}  // namespace physlabs
