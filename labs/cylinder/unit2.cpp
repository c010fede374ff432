// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window of the cylinder lab.
#include "cylinder_lab.h"

namespace physlabs::cylinder {

Form2Spec Form2() {
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 1",
      .Restored = {326, 146, 870, 500},
      // Opaque on the window colour: it covers the picture's plain top band.
      .Title = {.Text = "ИЗМЕРЕНИЕ МАССЫ ТЕЛА ЦИЛИНДРИЧЕСКОЙ ФОРМЫ", .Bounds = {256, 64, 881, 37},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true},
                .Background = common::kFormColour},
      // The instruction is drawn into the picture; there is no memo and no panel.
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Jpeg,
                  .Bounds = {16, 72, 1281, 793}, .Stretch = false,
                  .Name = "Штангенциркуль и микрометр",
                  .Description =
                      "Слева измерительные приборы: штангенциркуль на двух чертежах, а — сбоку, "
                      "б — в перспективе, с номерами частей, и на фотографии; справа от него "
                      "микрометр. Справа в рамке краткая инструкция к выполнению работы: "
                      "программа даёт диаметр и длину цилиндрического образца и плотность его "
                      "материала, их переносят в таблицу листа оформления, размещённого на "
                      "сайте; при расчётах единицы измерения переводят в СИ."},
      .Grid = {.Bounds = {776, 148, 475, 149},
               .Font = {.Family = "Arial Narrow", .PixelHeight = 13, .Bold = true, .Italic = true},
               .TabOrder = 0},
  };
}

}  // namespace physlabs::cylinder
