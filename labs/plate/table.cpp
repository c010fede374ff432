// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the plate lab.
#include <cmath>
#include <limits>

#include "extended.h"
#include "float_to_str.h"
#include "plate_table.h"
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
    table.Cells[c][kThicknessRow] = ValueCell(FloatToStr(d, context.Format));

    const Extended nForH1 = StrToFloat(text, context.Format);
    const Extended tenthOfN = nForH1 * Extended{kTenth};  // rounded to extended
    const int k2 = rand.Next() % kScatterModulus;
    const Extended h1Sum = tenthOfN + Extended(k2) * Extended{kHundredth};
    const double h1 = StoreDouble(h1Sum);
    table.Cells[c][kUpperMarkRow] = ValueCell(FloatToStr(h1, context.Format));

    const int k3 = rand.Next() % kIndexModulus;
    const int k4 = rand.Next() % kIndexModulus;
    const Extended yTenths = kIndexBase + Extended(k3) * Extended{kTenth};  // exact
    const Extended y = yTenths + Extended(k4) * Extended{kHundredth};       // exact, not stored
    const Extended quotient = Extended{d} / y;   // rounded to extended
    const Extended h2 = quotient + Extended{h1};  // rounded to extended, not stored
    table.Cells[c][kLowerMarkRow] = ValueCell(FloatToStrF(h2, ffFixed, kH2Precision, kH2Digits, context.Format));
  }
}

const LabTableDefinition& Table() {
  static const LabTableDefinition table{
      .Name = "plate",
      .Identification = Identification::RecordBookDigits,
      // d and h are Latin letters; everything else is Cyrillic.
      .RowLabels = {"ТОЛЩИНА ПЛАСТИНЫ, (мм)", "ВЕРХ.МЕТКА, h1 (мм)", "НИЖН. МЕТКА, h2 (мм)"},
      .FirstColumnWidth = 190,
      .GenerateTable = GenerateTable,
  };
  return table;
}

}  // namespace physlabs::plate
