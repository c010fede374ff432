// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_book_form1.h"

namespace physlabs {

// Returns the window's description by value: one red prompt font serves both labels, whose texts
// are two halves of a single sentence, so a change of wording or bounds in one has to suit the
// other; the edit starts at "1".
Form1Spec RecordBookForm1() {
  const FontSpec prompt{.Family = "Arial Black", .PixelHeight = 16, .Bold = true, .Colour = clRed};
  return {
      // Two blanks between ЦИФРЫ and НОМЕРА.
      .Label1 = {.Text = "ВВЕДИТЕ ДВЕ ПОСЛЕДНИЕ ЦИФРЫ  НОМЕРА ВАШЕЙ", .Bounds = {16, 32, 482, 23},
                 .Font = prompt},
      .Label2 = {.Text = "ЗАЧЕТНОЙ КНИЖКИ", .Bounds = {162, 58, 184, 23}, .Font = prompt},
      .Edit = {.Name = "Edit1", .Bounds = {208, 104, 105, 47},
               .Font = {.Family = "Arial", .PixelHeight = 35, .Bold = true, .Colour = clWindowText},
               .InitialText = "1",
               .Background = clLightYellow},
      .ButtonLeft = 208,
      .ButtonTop = 168,
  };
}

}  // namespace physlabs
