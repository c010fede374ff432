// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the cylinder lab.
#include "cylinder_lab.h"

namespace physlabs::cylinder {

// Describes the window that asks for surname and first name: a red prompt, a red example under it,
// one edit field and the button's position. It keeps no state between calls.
Form1Spec Form1() {
  // Used by Label1 alone; Label2 spells out its own font, 16 pixels high instead of 19.
  const FontSpec prompt{.Family = "Arial Black", .PixelHeight = 19, .Bold = true,
                        .Colour = clRed};
  return {
      .Label1 = {.Text = "Введите Фамилию и Имя", .Bounds = {129, 27, 270, 32}, .Font = prompt,
                 .AutoSize = false},
      .Label2 = {.Text = "(ПРИМЕР - Иванов Александр)", .Bounds = {138, 58, 274, 23},
                 .Font = {.Family = "Arial Black", .PixelHeight = 16, .Bold = true,
                          .Colour = clRed}},
      .Edit = {.Name = "Edit1", .Bounds = {128, 112, 277, 32},
               .Font = {.Family = "MS Sans Serif", .PixelHeight = 19}},
      .ButtonLeft = 216,
      .ButtonTop = 168,
  };
}

}  // namespace physlabs::cylinder
