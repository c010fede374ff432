// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the plate lab.
#include "plate_lab.h"

namespace physlabs::plate {

Form1Spec Form1() {
  const FontSpec prompt{.Family = "Arial Black", .PixelHeight = 16, .Bold = true,
                        .Colour = clRed, .Charset = Charset::Russian};
  return {
      // Two blanks between ЦИФРЫ and НОМЕРА.
      .Label1 = {.Text = "ВВЕДИТЕ ДВЕ ПОСЛЕДНИЕ ЦИФРЫ  НОМЕРА ВАШЕЙ", .Bounds = {16, 32, 482, 23},
                 .Font = prompt},
      .Label2 = {.Text = "ЗАЧЕТНОЙ КНИЖКИ", .Bounds = {162, 58, 184, 23}, .Font = prompt},
      .Edit = {.Name = "Edit1", .Bounds = {208, 104, 105, 47},
               .Font = {.Family = "Arial", .PixelHeight = 35, .Bold = true,
                        .Colour = clWindowText, .Charset = Charset::Russian},
               .InitialText = "1",
               .Background = clLightYellow},
      .ButtonLeft = 208,
      .ButtonTop = 168,
  };
}

}  // namespace physlabs::plate
