// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window of the photocell lab.
#include <string>

#include "photocell_lab.h"

namespace physlabs::photocell {

// Builds the whole lab window as one value: placement, fonts, texts and the embedded picture, with
// no state kept between calls. Bounds read as left, top, width, height, and those of the title and
// picture count from Panel1, their parent. The 660 x 578 picture is squeezed into 625 x 569, which
// leaves 40 pixels to the panel's right and bottom edges. The title lies inside the picture's
// area, so it has to be transparent. The grid ends at 68 + 149 = 217, above Panel2's top at 232; a
// taller grid would need that panel moved. Tab order runs Panel1, Panel2, grid.
Form2Spec Form2() {
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 6",
      .Restored = {263, 196, 870, 500},
      // Over the picture's empty top band, which shows around the letters.
      .Title = {.Text = "СХЕМА УСТАНОВКИ", .Bounds = {208, 56, 321, 36},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true, .Italic = true,
                         .Colour = clRed},
                .AutoSize = true,
                .Transparent = true,
                .Parent = Parent::Panel1},
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Jpeg,
                  .Bounds = {32, 32, 625, 569}, .Stretch = true, .Parent = Parent::Panel1,
                  .Name = "Схема установки с фотоэлементом",
                  .Description =
                      "Свет падает слева на вакуумный фотоэлемент: стеклянный баллон с анодом "
                      "(тонкая проволока) и катодом (полуцилиндр). Катод через микроамперметр "
                      "(шкала в мкА) соединён с подвижным контактом потенциометра, анод — с концом "
                      "потенциометра, к которому подключён плюс батареи; вольтметр включён между "
                      "этим концом и подвижным контактом."},
      .Panel1 = PanelSpec{.Bounds = {24, 64, 697, 641}, .TabOrder = 0},
      .Panel2 = PanelSpec{.Bounds = {760, 232, 489, 473}, .TabOrder = 1},
      // U, B, l, I and f are Latin letters; см in line 8 is Cyrillic.
      .Memo = MemoSpec{
          .Bounds = {36, 36, 413, 397},
          .Font = {.Family = "Arial", .PixelHeight = 16, .Bold = true, .Italic = true,
                   .Colour = clWindowText},
          .Background = clLightYellow,
          .Lines = {std::string(13, ' ') + "Краткая инструкция к выполнению ",
                    std::string(35, ' ') + "работы",
                    "",
                    "",
                    "   Программа генерирует числовые значения ",
                    "таких величин как: напряжение на ",
                    "фотоэлементе U(B), расстояние от ",
                    "осветителя до фотоэлемента l(см), значение",
                    "силы фототока I(мкА). ",
                    "   Для рассчета значения светового потока",
                    "Ф(лм) и построения графика зависимости",
                    "I = f (Ф) необходимо перенести ",
                    "сгенерированные программой значения ",
                    "для вышеуказанных велечин в таблицу ",
                    "листа оформления, размещенного ",
                    "на сайте.",
                    "",
                    "Полное описание теории и порядок ",
                    "выполнения работы приведены в ",
                    "\"Описание к выполнению лабораторной ",
                    "работы\". ",
                    "",
                    ""}},
      // 190 + 5 x 55 of cells, six grid lines and a two-pixel border each side: 475 wide.
      .Grid = {.Bounds = {760, 68, 475, 149},
               .Font = {.Family = "Arial", .PixelHeight = 13, .Bold = true, .Italic = true,
                        .Colour = clWindowText},
               .TabOrder = 2},
  };
}

}  // namespace physlabs::photocell
