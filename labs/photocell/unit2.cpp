// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window and the table of the photocell lab.
#include "extended.h"
#include "float_to_str.h"
#include "photocell_lab.h"
#include "str_to_float.h"

namespace physlabs::photocell {
namespace {

// Both decimal constants are the 64-bit values, widened where they are used: the nearest
// extended values to 0.1 and 79.8 would change cells that lie on a rounding boundary.
constexpr double kTenth = 0.1;           // in N x tenth and in k x tenth alike
constexpr double kCurrentFactor = 79.8;
constexpr int kThreshold = 10;           // N >= 10 is read as volts, below as tens of volts
constexpr int kVoltageFactor = 10;
constexpr int kDistanceOffset = 2;       // l = c + 2: 3..7 cm
constexpr int kModulus = 7;

// The current's precision and digits: five significant digits, two decimals.
constexpr int kCurrentPrecision = 5;
constexpr int kCurrentDigits = 2;

}  // namespace

Form2Spec Form2() {
  const PanelSpec panel{.BevelOuter = Bevel::Raised, .BevelInner = Bevel::Lowered,
                        .BevelWidth = 12, .BorderWidth = 12, .SingleBorder = true};
  PanelSpec panel1 = panel;
  panel1.Bounds = {24, 64, 697, 641};
  panel1.TabOrder = 0;
  PanelSpec panel2 = panel;
  panel2.Bounds = {760, 232, 489, 473};
  panel2.TabOrder = 1;

  return {
      .Caption = "ЛАБОРАТОРНАЯ РАБОТА № 6",
      .Restored = {263, 196, 870, 500},
      // Over the picture's empty top band, which shows around the letters.
      .Title = {.Text = "СХЕМА УСТАНОВКИ", .Bounds = {208, 56, 321, 36},
                .Font = {.Family = "Arial", .PixelHeight = 32, .Bold = true, .Italic = true,
                         .Colour = clRed, .Charset = Charset::Russian},
                .AutoSize = true,
                .Transparent = true,
                .Parent = Parent::Panel1},
      .Picture = {.Bytes = Picture(), .Format = PictureFormat::Jpeg,
                  .Bounds = {32, 32, 625, 569}, .Stretch = true, .Parent = Parent::Panel1},
      .Panel1 = panel1,
      .Panel2 = panel2,
      // U, B, l, I and f are Latin letters; см in line 8 is Cyrillic.
      .Memo = MemoSpec{
          .Bounds = {36, 36, 413, 397},
          .Font = {.Family = "Arial", .PixelHeight = 16, .Bold = true, .Italic = true,
                   .Colour = clWindowText, .Charset = Charset::Russian},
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
                        .Colour = clWindowText, .Charset = Charset::Russian},
               // Latin U, l, I and the c of cм; the volt's В and the rest Cyrillic.
               .RowLabels = {" U, (В) НА ФОТОЭЛЕМЕНТЕ", "РАССТОЯНИЕ l,(cм)",
                             "СИЛА ФОТОТОКА I,(мкА)"},
               .FirstColumnWidth = 190,
               .TabOrder = 2},
  };
}

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    // Read again in every column; only column 1 can fail, after its header.
    const Extended N = StrToFloat(text, context.Format);

    // Both branches make X = U / 10 in exact arithmetic, but differ in its last bits.
    double U;
    Extended X;
    if (N >= Extended(kThreshold)) {
      U = StoreDouble(N);
      X = N * Extended{kTenth};  // from the unrounded N
    } else {
      // Below about -1.19E4931 the product leaves even the extended range.
      const Extended tenN = CheckedExtended(N * Extended(kVoltageFactor));
      U = StoreDouble(tenN);
      X = N;
    }
    table.Cells[c][1] = ValueCell(FloatToStr(U, context.Format));

    const int l = c + kDistanceOffset;
    table.Cells[c][2] = ValueCell(FloatToStr(Extended(l), context.Format));

    const int r = rand.Next();
    const int k = r % kModulus;

    // Every step rounded to extended; I is formatted without a 64-bit rounding.
    const Extended t1 = Extended(k) * Extended{kTenth};
    const Extended t2 = t1 + X;
    const Extended t3 = t2 * Extended{kCurrentFactor};
    const Extended lSquared = Extended(l * l);  // exact: 9..49
    const Extended I = t3 / lSquared;
    table.Cells[c][3] =
        ValueCell(FloatToStrF(I, ffFixed, kCurrentPrecision, kCurrentDigits, context.Format));
  }
}

const LabDefinition& Lab() {
  static const LabDefinition lab{
      .Name = "photocell",
      .Identification = Identification::RecordBookDigits,
      .Form1 = Form1(),
      .Form2 = Form2(),
      .GenerateTable = GenerateTable,
      .Icon = Icon(),
  };
  return lab;
}

}  // namespace physlabs::photocell
