// SPDX-License-Identifier: GPL-3.0-or-later
#include "instruction_title.h"

namespace physlabs {
namespace {

// Words reduces each line to its words, and InstructionTitle joins the results, skipping blank
// lines before the title and stopping at the first one after it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The line's words, each separated from the next by one blank.
std::string Words(const std::string& line) {
  std::string words;
  bool gap = false;
  for (const char c : line) {
    if (IsBlank(c)) {
      // A gap is only remembered here and written before the next word, so leading and trailing
      // blanks vanish.
      gap = !words.empty();
      continue;
    }
    if (gap) words += ' ';
    gap = false;
    words += c;
  }
  return words;
}

}  // namespace

std::string InstructionTitle(const std::vector<std::string>& lines) {
  std::string title;
  for (const std::string& line : lines) {
    const std::string words = Words(line);
    if (words.empty() && !title.empty()) break;
    if (!words.empty()) title += (title.empty() ? "" : " ") + words;
  }
  return title;
}

}  // namespace physlabs
