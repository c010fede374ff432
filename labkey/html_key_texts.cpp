// SPDX-License-Identifier: GPL-3.0-or-later
// The printed key's own texts in Russian, like the labs it belongs to, whatever the locale:
// why a table gives no result. (What each setting means, the key reads from its definition.)
#include "html_key_texts.h"

#include <utility>

namespace physlabs::labkey {

std::string RussianProblem(const std::string& problem) {
  // The forms of the worked results' reasons: "cell [1][1] 'INF' is not a number",
  // "η comes out zero: this table gives no result" (or "infinite or undefined"), and the
  // key's own "the program shows no table: ...".
  const std::string_view p = problem;
  // The phrases must match the English reasons to the letter, spaces and the closing quote
  // included, since their lengths are also used to cut the text. The pieces are views into problem
  // and are copied into strings before anything is returned.
  constexpr std::string_view kNotANumber = "' is not a number", kNoResult = ": this table gives no result",
                             kNoTable = "the program shows no table: ";
  if (p.starts_with("cell [") && p.ends_with(kNotANumber)) {
    // In "cell [1][1] 'INF' is not a number" the quote is found at 11. The cell is the 6
    // characters from 5, "[1][1]"; the value starts at 13 and has 33 - 17 - 11 - 2 = 3 characters,
    // "INF". The end is measured from the back, so a quote inside the cell's own text stays part
    // of the value.
    const std::size_t quote = p.find(" '");
    if (quote != std::string_view::npos) {
      return "в ячейке " + std::string(p.substr(5, quote - 5)) + " «" +
             std::string(p.substr(quote + 2, p.size() - kNotANumber.size() - quote - 2)) + "» — не число";
    }
  }
  if (p.ends_with(kNoResult)) {
    // What is left names the quantity and what became of it: "η comes out zero".
    const std::string_view head = p.substr(0, p.size() - kNoResult.size());
    for (const auto& [english, russian] : {std::pair<std::string_view, std::string_view>{" comes out zero", " получается равным нулю"},
                                           {" comes out infinite or undefined", " получается бесконечным или неопределённым"}}) {
      if (head.ends_with(english)) {
        // Only the ending is translated and the quantity in front is kept as it is: "η comes out
        // zero" becomes "η получается равным нулю", followed by the Russian for the missing
        // result. A head with neither ending falls through to the checks below.
        return std::string(head.substr(0, head.size() - english.size())) + std::string(russian) +
               ": по этой таблице результата нет";
      }
    }
  }
  // Only the introduction is translated; the text after it is passed on in whatever language it
  // has.
  if (p.starts_with(kNoTable)) return "программа не показывает таблицу: " + std::string(p.substr(kNoTable.size()));
  // An English reason on a Russian page still tells the teacher more than an empty one.
  return problem;
}

}  // namespace physlabs::labkey
