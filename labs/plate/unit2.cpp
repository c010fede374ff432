// SPDX-License-Identifier: GPL-3.0-or-later
// The lab window and the table of the plate lab.
#include <cmath>
#include <limits>

#include "extended.h"
#include "float_to_str.h"
#include "plate_lab.h"
#include "str_to_float.h"

namespace physlabs::plate {
namespace {

constexpr double kThreshold = 5;     // d starts from N above it, from N squared at or below it
constexpr double kHundredth = 0.01;  // scatter step of d, h1 and y: k x hundredth, not k / 100
constexpr double kTenth = 0.1;       // h1 is N x tenth, not N / 10; also the step of y
constexpr double kIndexBase = 1.5;    // exact, as are the limits below
constexpr int kScatterModulus = 9;   // k1, k2
constexpr int kIndexModulus = 2;     // k3, k4
constexpr int kH2Precision = 5, kH2Digits = 2;

// pow(x, 2) multiplies x by itself only while the product is safely inside the extended
// range: 2^-256 <= |x| < 2^256. Beyond that it goes through exp(2 ln|x|), whose argument is
// range-checked by its magnitude against the 64-bit result range.
constexpr double kMultiplyFrom = 0x1p-256;
constexpr double kMultiplyBelow = 0x1p256;
constexpr double kExpArgumentLimit = 709.78125;
constexpr const char* kPowOverflow = "pow: OVERFLOW error";

}  // namespace

Form2Spec Form2() {
  const FontSpec boldItalic{.Family = "Arial", .Bold = true, .Italic = true,
                             .Colour = clWindowText, .Charset = Charset::Russian};
  FontSpec titleFont = boldItalic;
  titleFont.PixelHeight = 24;
  titleFont.Colour = clRed;
  FontSpec memoFont = boldItalic;
  memoFont.PixelHeight = 16;
  FontSpec gridFont = boldItalic;
  gridFont.PixelHeight = 13;

  const std::string blanks13(13, ' ');
  const std::string blanks35(35, ' ');
  const std::string blanks3(3, ' ');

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
                  .Bounds = {32, 32, 625, 569}, .Stretch = true, .Parent = Parent::Panel1},
      .Panel1 = PanelSpec{.Bounds = {24, 64, 697, 641}, .BevelOuter = Bevel::Raised,
                          .BevelInner = Bevel::Lowered, .BevelWidth = 12, .BorderWidth = 12,
                          .SingleBorder = true, .TabOrder = 0},
      .Panel2 = PanelSpec{.Bounds = {760, 232, 489, 473}, .BevelOuter = Bevel::Raised,
                          .BevelInner = Bevel::Lowered, .BevelWidth = 12, .BorderWidth = 12,
                          .SingleBorder = true, .TabOrder = 1},
      // In the row labels and the memo, d and h are Latin letters; everything else is Cyrillic.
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
               .RowLabels = {"ТОЛЩИНА ПЛАСТИНЫ, (мм)", "ВЕРХ.МЕТКА, h1 (мм)",
                             "НИЖН. МЕТКА, h2 (мм)"},
               .FirstColumnWidth = 190,
               .TabOrder = 2},
  };
}

Extended PowSquare(double x, MathErrorSink& mathErrors) {
  const Extended wide = x;
  const Extended magnitude = Abs(wide);
  if (magnitude == 0) return 0;
  if (magnitude >= kMultiplyFrom && magnitude < kMultiplyBelow) {
    const Extended product = wide * wide;  // rounded to extended
    return product;
  }
  // Outside the multiplying range the square is exp(2 ln|x|), both functions at extended
  // precision and each correctly rounded, so that every processor gives the same last bits
  // (the x87 unit's own approximations differ between makers). The range test is on the magnitude of the argument: from
  // 709.78125 on, a positive argument overflows (the runtime's message box, then +infinity)
  // and a negative one underflows to 0 without a word. The square of any |x| below
  // exp(-354.890625), about 7.46E-155, is therefore 0.
  const Extended logarithm = Log(magnitude);  // rounded to extended
  const Extended argument = 2 * logarithm;         // exact
  if (Abs(argument) >= kExpArgumentLimit) {
    if (argument < 0) return 0;
    mathErrors.ShowMathError(kPowOverflow);
    return std::numeric_limits<Extended>::infinity();
  }
  const Extended square = Exp(argument);  // rounded to extended
  return square;
}

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    // The text is read anew for the test, for the base of d and for h1. It does not change
    // during the click, so each reading gives the same N and only the first one can fail.
    const Extended nForTest = StrToFloat(text, context.Format);
    Extended base;
    if (nForTest > kThreshold) {
      const Extended nForBase = StrToFloat(text, context.Format);
      base = nForBase;  // N itself, not rounded to 64 bits
    } else {
      const Extended nForBase = StrToFloat(text, context.Format);
      const double x = StoreDouble(nForBase);  // fails for N below minus the 64-bit range
      base = PowSquare(x, context.MathErrors);
    }

    const int k1 = rand.Next() % kScatterModulus;
    const Extended dSum = base + Extended(k1) * Extended{kHundredth};  // exact product, sum rounded to extended
    const double d = StoreDouble(dSum);  // fails for N > 5 beyond the 64-bit range
    table.Cells[c][1] = ValueCell(FloatToStr(d, context.Format));

    const Extended nForH1 = StrToFloat(text, context.Format);
    const Extended tenthOfN = nForH1 * Extended{kTenth};  // rounded to extended
    const int k2 = rand.Next() % kScatterModulus;
    const Extended h1Sum = tenthOfN + Extended(k2) * Extended{kHundredth};
    const double h1 = StoreDouble(h1Sum);
    table.Cells[c][2] = ValueCell(FloatToStr(h1, context.Format));

    const int k3 = rand.Next() % kIndexModulus;
    const int k4 = rand.Next() % kIndexModulus;
    const Extended yTenths = kIndexBase + Extended(k3) * Extended{kTenth};  // exact
    const Extended y = yTenths + Extended(k4) * Extended{kHundredth};       // exact, not stored
    const Extended quotient = Extended{d} / y;   // rounded to extended
    const Extended h2 = quotient + Extended{h1};  // rounded to extended, not stored
    table.Cells[c][3] = ValueCell(FloatToStrF(h2, ffFixed, kH2Precision, kH2Digits, context.Format));
  }
}

const LabDefinition& Lab() {
  static const LabDefinition lab{
      .Name = "plate",
      .Identification = Identification::RecordBookDigits,
      .Form1 = Form1(),
      .Form2 = Form2(),
      .GenerateTable = GenerateTable,
      .Icon = Icon(),
  };
  return lab;
}

}  // namespace physlabs::plate
