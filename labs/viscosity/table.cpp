// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the viscosity lab.
#include "extended.h"
#include "float_to_str.h"
#include "variant_from_name.h"
#include "viscosity_table.h"

namespace physlabs::viscosity {
namespace {

constexpr int kDiameterSteps = 7;            // a = draw mod 7: D of 1,5 to 1,56 mm
constexpr int kScatterSteps = 9;             // b = draw mod 9: 0 to 0,08 s added to t
constexpr double kHundredth = 0.01;          // step of D and of t's scatter: a x hundredth
constexpr double kSmallestDiameter = 1.5;    // mm
constexpr double kFallTimeFactor = 6.15;     // t = 6,15 L / D², L in cm and D in mm
constexpr int kTimePrecision = 3;            // t keeps three significant digits ...
constexpr int kTimeDigits = 2;               // ... and is written with two decimals

}  // namespace

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  const int K = VariantFromName(text);  // before any draw
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    const int a = rand.Next() % kDiameterSteps;
    const Extended aStep = Extended(a) * Extended{kHundredth};           // rounded to extended
    const Extended dSum = aStep + Extended{kSmallestDiameter};          // rounded to extended
    const double D = StoreDouble(dSum);
    table.Cells[c][kBallDiameterRow] = ValueCell(FloatToStr(D, context.Format));

    const int b = rand.Next() % kScatterSteps;
    const Extended scatter = Extended(b) * Extended{kHundredth};        // rounded to extended
    const Extended kFactor = Extended(K) * Extended{kFallTimeFactor};   // rounded to extended
    const Extended dSquared = Extended(D) * Extended(D);                // rounded to extended
    const Extended quotient = kFactor / dSquared;                       // rounded to extended
    const Extended tSum = scatter + quotient;                           // rounded to extended
    const double t = StoreDouble(tSum);
    table.Cells[c][kFallTimeRow] = ValueCell(FloatToStrF(t, ffNumber, kTimePrecision, kTimeDigits, context.Format));

    table.Cells[c][kMarkDistanceRow] = ValueCell(FloatToStr(Extended(K), context.Format));  // K is exact
  }
}

const LabTableDefinition& Table() {
  static const LabTableDefinition table{
      .Name = "viscosity",
      .Identification = Identification::SurnameAndName,
      // The "D", "L", "t" and the "c" of "(cм)" and "(c)" are Latin letters.
      .RowLabels = {"ДИАМЕТР ШАРИКА D, (мм)", "РАССТОЯНИЕ МЕЖДУ МЕТКАМИ L,(cм)",
                    "ВРЕМЯ ДВИЖЕНИЯ ШАРИКА t,(c) "},
      .FirstColumnWidth = 225,
      .GenerateTable = GenerateTable,
  };
  return table;
}

}  // namespace physlabs::viscosity
