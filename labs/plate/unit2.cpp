// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window of the plate lab.
#include <string>

#include "plate_lab.h"

namespace physlabs::plate {

// Builds the plate lab's window as one value from fixed texts and the embedded picture; nothing is
// kept between calls. The three fonts are prepared first as variants of one base, then placed in
// the title, memo and grid. Title and picture both have Panel1 as parent, and the title's area, 48
// to 638 across and 96 to 124 down, lies within the picture's. The grid stands to the right of
// Panel1 and ends at 217, above Panel2's top at 232.
Form2Spec Form2() {
  const FontSpec boldItalic{.Family = "Arial", .Bold = true, .Italic = true,
                             .Colour = clWindowText};
  // A copy, so the red and the height stay with the title; the base sets no PixelHeight, which is
  // why each variant gives its own.
  FontSpec titleFont = boldItalic;
  titleFont.PixelHeight = 24;
  titleFont.Colour = clRed;
  FontSpec memoFont = boldItalic;
  memoFont.PixelHeight = 16;
  FontSpec gridFont = boldItalic;
  gridFont.PixelHeight = 13;

  // Leading blanks are the memo's only layout: 13 and 35 push the two heading lines towards the
  // middle, 3 indent the first line of a paragraph.
  const std::string blanks13(13, ' ');
  const std::string blanks35(35, ' ');
  const std::string blanks3(3, ' ');

  // The picture keeps its width and is stretched in height by 569 / 525, about 8 per cent. The
  // grid's 475 pixels include the first column's 190 from Table(), so the two widths have to
  // change together.
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 5",
      .Restored = {263, 196, 870, 500},
      // Opaque on its own pale blue, over the upper part of the picture.
      .Title = {.Text = "ХОД ЛУЧА В ПЛОСКОПАРАЛЛЕЛЬНОЙ ПЛАСТИНЕ", .Bounds = {48, 96, 590, 28},
                .Font = titleFont,
                .Background = ColourFromBgr(15982799),
                .Parent = Parent::Panel1},
      // 625 x 525 drawn into 625 x 569.
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Jpeg,
                  .Bounds = {32, 32, 625, 569}, .Stretch = true, .Parent = Parent::Panel1,
                  .Name = "Ход луча в пластине",
                  .Description =
                      "Разрез плоскопараллельной пластины толщиной d между гранями Д′ (верхняя) "
                      "и Д (нижняя). Луч идёт от точки нижней грани под углом i к вертикали, "
                      "падает на верхнюю грань в точке B под углом i к нормали, выходит из "
                      "пластины под углом i′ и уходит к точке C. Продолжение вышедшего луча назад "
                      "(штриховая линия) встречает вертикаль в точке A под тем же углом i′; "
                      "h — расстояние от верхней грани до точки A."},
      .Panel1 = PanelSpec{.Bounds = {24, 64, 697, 641}, .TabOrder = 0},
      .Panel2 = PanelSpec{.Bounds = {760, 232, 489, 473}, .TabOrder = 1},
      // In the memo, d and h are Latin letters; everything else is Cyrillic.
      .Memo = MemoSpec{.Bounds = {36, 36, 413, 397},
                       .Font = memoFont,
                       .Background = clLightYellow,
                       .Lines = {
                           blanks13 + "Краткая инструкция к выполнению ",
                           blanks35 + "работы",
                           "",
                           "",
                           blanks3 + "Программа генерирует числовые значения ",
                           "таких величин как: толщина пластины d,",
                           "положение верхней и нижней метки h1 и h2.",
                           blanks3 + "Для рассчета показателя преломления",
                           "плоскопараллельной пластины необходимо",
                           "перенести сгенерированные программой ",
                           "значения для вышеуказанных велечин в ",
                           "таблицу листа оформления, размещенного ",
                           "на сайте.",
                           "",
                           "Полное описание теории и порядок ",
                           "выполнения работы приведены в ",
                           "\"Описание к выполнению лабораторной ",
                           "работы\". ",
                           "",
                           "",
                       },
                       .WordWrap = true},
      .Grid = {.Bounds = {760, 68, 475, 149},
               .Font = gridFont,
               .TabOrder = 2},
  };
}

}  // namespace physlabs::plate
