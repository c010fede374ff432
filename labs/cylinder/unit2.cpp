// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window and the table of the cylinder lab.
#include "cylinder_lab.h"
#include "extended.h"
#include "float_to_str.h"
#include "variant_from_name.h"

namespace physlabs::cylinder {
namespace {

constexpr double kTenth = 0.1;       // step of h: p x tenth, not p / 10
constexpr double kHundredth = 0.01;  // step of d: q x hundredth, not q / 100
constexpr int kModulus = 9;
// Never computed and never localised: the comma stands whatever the decimal separator.
constexpr const char* kDensityText = "8,9";

}  // namespace

Form2Spec Form2() {
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 1",
      .Restored = {326, 146, 870, 500},
      // Opaque on the window colour: it covers the picture's plain top band.
      .Title = {.Text = "ИЗМЕРЕНИЕ МАССЫ ТЕЛА ЦИЛИНДРИЧЕСКОЙ ФОРМЫ", .Bounds = {256, 64, 881, 37},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true,
                         .Charset = Charset::Russian},
                .Background = common::kFormColour},
      // The instruction is drawn into the picture; there is no memo and no panel.
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Jpeg,
                  .Bounds = {16, 72, 1281, 793}, .Stretch = false},
      .Grid = {.Bounds = {776, 148, 475, 149},
               .Font = {.Family = "Arial Narrow", .PixelHeight = 13, .Bold = true, .Italic = true,
                        .Charset = Charset::Russian},
               .RowLabels = {"ДЛИНА ЦИЛИНДРА h, мм)", "ДИАМЕТР ЦИЛИНДРА d,(мм)",
                             "ПЛОТНОСТЬ МАТЕРИАЛА р, г/см3 "},
               .FirstColumnWidth = 190,
               .TabOrder = 0},
  };
}

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  const int K = VariantFromName(text);
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    const int p = rand.Next() % kModulus;
    const Extended hSum = Extended(p) * Extended{kTenth} + Extended(K);  // exact product, sum rounded to extended
    const double h = StoreDouble(hSum);
    table.Cells[c][1] = ValueCell(FloatToStr(h, context.Format));

    const int q = rand.Next() % kModulus;
    const Extended dSum = Extended(K) + Extended(q) * Extended{kHundredth};
    const double d = StoreDouble(dSum);
    table.Cells[c][2] = ValueCell(FloatToStr(d, context.Format));

    table.Cells[c][3] = ValueCell(kDensityText);
  }
}

const LabDefinition& Lab() {
  static const LabDefinition lab{
      .Name = "cylinder",
      .Form1 = Form1(),
      .Form2 = Form2(),
      .GenerateTable = GenerateTable,
      .Icon = Icon(),
  };
  return lab;
}

}  // namespace physlabs::cylinder
