// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window and the table of the viscosity lab.
#include "viscosity_lab.h"
#include "extended.h"
#include "float_to_str.h"
#include "variant_from_name.h"

namespace physlabs::viscosity {
namespace {

constexpr int kDiameterSteps = 7;            // a = draw mod 7: D of 1,5 to 1,56 mm
constexpr int kScatterSteps = 9;             // b = draw mod 9: 0 to 0,08 s added to t
constexpr double kHundredth = 0.01;          // step of D and of t's scatter: a x hundredth
constexpr double kSmallestDiameter = 1.5;    // mm
constexpr double kFallTimeFactor = 6.15;     // t = 6,15 L / D², L in cm and D in mm
constexpr int kTimePrecision = 3;            // t keeps three significant digits ...
constexpr int kTimeDigits = 2;               // ... and is written with two decimals

// Both panels: a raised and a lowered bevel 12 px wide, 10 px of flat border between them.
PanelSpec BevelledPanel(Bounds bounds, int tabOrder) {
  return {.Bounds = bounds, .BevelOuter = Bevel::Raised, .BevelInner = Bevel::Lowered,
          .BevelWidth = 12, .BorderWidth = 10, .SingleBorder = true, .TabOrder = tabOrder};
}

std::string Blanks(int count) { return std::string(count, ' '); }

}  // namespace

Form2Spec Form2() {
  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 2 ",
      .Restored = {289, 131, 902, 799},
      .Title = {.Text = "МЕТОД СТОКСА", .Bounds = {496, 88, 257, 37},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true, .Colour = clBlack,
                         .Charset = Charset::Russian}},
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Bitmap,
                  .Bounds = {33, 32, 624, 577}, .Stretch = true, .Parent = Parent::Panel1},
      .Panel1 = BevelledPanel({16, 184, 695, 647}, 1),
      .Panel2 = BevelledPanel({728, 344, 505, 486}, 2),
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
      // The "D", "L", "t" and the "c" of "(cм)" and "(c)" are Latin letters.
      .Grid = {.Bounds = {728, 188, 510, 149},
               .Font = {.Family = "Arial Narrow", .PixelHeight = 13, .Bold = true, .Italic = true,
                        .Charset = Charset::Russian},
               .RowLabels = {"ДИАМЕТР ШАРИКА D, (мм)", "РАССТОЯНИЕ МЕЖДУ МЕТКАМИ L,(cм)",
                             "ВРЕМЯ ДВИЖЕНИЯ ШАРИКА t,(c) "},
               .FirstColumnWidth = 225,
               .TabOrder = 0},
      // Where the window is narrower than the 1238 px content, it opens with the picture's
      // left part scrolled out of view, so that the table and the instruction are in view.
      .HorizontalScroll = 361,
  };
}

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  const int K = VariantFromName(text);  // before any draw
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    const int a = rand.Next() % kDiameterSteps;
    const Extended aStep = Extended(a) * Extended{kHundredth};           // rounded to extended
    const Extended dSum = aStep + Extended{kSmallestDiameter};          // rounded to extended
    const double D = StoreDouble(dSum);
    table.Cells[c][1] = ValueCell(FloatToStr(D, context.Format));

    const int b = rand.Next() % kScatterSteps;
    const Extended scatter = Extended(b) * Extended{kHundredth};        // rounded to extended
    const Extended kFactor = Extended(K) * Extended{kFallTimeFactor};   // rounded to extended
    const Extended dSquared = Extended(D) * Extended(D);                // rounded to extended
    const Extended quotient = kFactor / dSquared;                       // rounded to extended
    const Extended tSum = scatter + quotient;                           // rounded to extended
    const double t = StoreDouble(tSum);
    table.Cells[c][3] = ValueCell(FloatToStrF(t, ffNumber, kTimePrecision, kTimeDigits, context.Format));

    table.Cells[c][2] = ValueCell(FloatToStr(Extended(K), context.Format));  // K is exact
  }
}

const LabDefinition& Lab() {
  static const LabDefinition lab{
      .Name = "viscosity",
      .Identification = Identification::SurnameAndName,
      .Form1 = Form1(),
      .Form2 = Form2(),
      .GenerateTable = GenerateTable,
      .Icon = Icon(),
  };
  return lab;
}

}  // namespace physlabs::viscosity
