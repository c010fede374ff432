// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the photocell lab.
#include "extended.h"
#include "float_to_str.h"
#include "photocell_table.h"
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
    table.Cells[c][kVoltageRow] = ValueCell(FloatToStr(U, context.Format));

    const int l = c + kDistanceOffset;
    table.Cells[c][kDistanceRow] = ValueCell(FloatToStr(Extended(l), context.Format));

    const int r = rand.Next();
    const int k = r % kModulus;

    // Every step rounded to extended; I is formatted without a 64-bit rounding.
    const Extended t1 = Extended(k) * Extended{kTenth};
    const Extended t2 = t1 + X;
    const Extended t3 = t2 * Extended{kCurrentFactor};
    const Extended lSquared = Extended(l * l);  // exact: 9..49
    const Extended I = t3 / lSquared;
    table.Cells[c][kCurrentRow] =
        ValueCell(FloatToStrF(I, ffFixed, kCurrentPrecision, kCurrentDigits, context.Format));
  }
}

const LabTableDefinition& Table() {
  static const LabTableDefinition table{
      .Name = "photocell",
      .Identification = Identification::RecordBookDigits,
      // Latin U, l, I and the c of cм; the volt's В and the rest Cyrillic.
      .RowLabels = {" U, (В) НА ФОТОЭЛЕМЕНТЕ", "РАССТОЯНИЕ l,(cм)", "СИЛА ФОТОТОКА I,(мкА)"},
      .FirstColumnWidth = 190,
      .GenerateTable = GenerateTable,
  };
  return table;
}

}  // namespace physlabs::photocell
