// SPDX-License-Identifier: GPL-3.0-or-later
#include "pasted_line.h"

#include <gtest/gtest.h>

namespace physlabs {
namespace {

TEST(PastedLine, EndsAtTheFirstLineFeedOrCarriageReturn) {
  const struct {
    std::string_view Pasted, Kept;
  } cases[] = {
      {"Иванов Александр\n", "Иванов Александр"},        // a spreadsheet cell's line break
      {"Иванов Александр\r\n", "Иванов Александр"},      // Windows' line end
      {"37\rПетрова\n", "37"},                           // an old Mac's line end, and what follows
      {"Иванов\nПетрова", "Иванов"},
      {"\n37", ""},
      {" 3 7\t ", " 3 7\t "},                            // blanks and tabs stay as pasted
      {"1\u20282", "1\u20282"},                          // a line separator is no line end of the key's
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PastedLine(c.Pasted), c.Kept) << c.Pasted;
}

}  // namespace
}  // namespace physlabs
