// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window of the viscosity lab.
#include "viscosity_lab.h"

namespace physlabs::viscosity {
namespace {

std::string Blanks(int count) { return std::string(count, ' '); }

}  // namespace

Form2Spec Form2() {
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 2 ",
      .Restored = {289, 131, 902, 799},
      .Title = {.Text = "МЕТОД СТОКСА", .Bounds = {496, 88, 257, 37},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true, .Colour = clBlack}},
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Bitmap,
                  .Bounds = {33, 32, 624, 577}, .Stretch = true, .Parent = Parent::Panel1,
                  .Name = "Шарик в цилиндре с маслом",
                  .Description =
                      "Слева стеклянный цилиндр с маслом, в котором падает шарик; на стенке "
                      "цилиндра две метки, верхняя и нижняя. Справа микроскоп и шарик под ним в "
                      "увеличении, над шкалой. Внизу справа нарисован секундомер с показанием "
                      "00 : 00 и кнопками СТАРТ и СБРОС: он только нарисован и не работает."},
      // Both panels have 10 px of flat border between their bevels.
      .Panel1 = PanelSpec{.Bounds = {16, 184, 695, 647}, .BorderWidth = 10, .TabOrder = 1},
      .Panel2 = PanelSpec{.Bounds = {728, 344, 505, 486}, .BorderWidth = 10, .TabOrder = 2},
      .Memo = MemoSpec{
          .Bounds = {32, 32, 439, 417},
          .Font = {.Family = "MS Sans Serif", .PixelHeight = 16, .Bold = true},
          .Background = clLightYellow,
          .Lines = {"",
                    Blanks(29) + "Инструкция к работе.",
                    "",
                    Blanks(15) + "При рассчетах следует принять:",
                    "",
                    " 1. значение плотности шарика равным ",
                    "   7800 кг/м(3);",
                    "",
                    " 2. значение плотности масла равным ",
                    "    800 кг/м(3);",
                    "",
                    ""}},
      .Grid = {.Bounds = {728, 188, 510, 149},
               .Font = {.Family = "Arial Narrow", .PixelHeight = 13, .Bold = true, .Italic = true},
               .TabOrder = 0},
      // Where the window is narrower than the 1238 px content, it opens with the picture's
      // left part scrolled out of view, so that the table and the instruction are in view.
      .HorizontalScroll = 361,
  };
}

}  // namespace physlabs::viscosity
