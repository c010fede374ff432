// SPDX-License-Identifier: GPL-3.0-or-later
// The identification window of the viscosity lab.
#include "viscosity_lab.h"

namespace physlabs::viscosity {

Form1Spec Form1() {
  return {
      .Label1 = {.Text = "Введите Фамилию и Имя", .Bounds = {129, 32, 270, 27},
                 .Font = {.Family = "Arial Black", .PixelHeight = 19, .Bold = true,
                          .Colour = clRed}},
      .Label2 = {.Text = "(ПРИМЕР - Иванов Александр)", .Bounds = {138, 58, 274, 23},
                 .Font = {.Family = "Arial Black", .PixelHeight = 16, .Bold = true,
                          .Colour = clRed}},
      // The height stays 33 whatever the font.
      .Edit = {.Name = "Edit2", .Bounds = {128, 112, 273, 33},
               .Font = {.Family = "MS Sans Serif", .PixelHeight = 19},
               .LeftToRight = true},
      .ButtonLeft = 216,
      .ButtonTop = 168,
  };
}

}  // namespace physlabs::viscosity
