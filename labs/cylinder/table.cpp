// SPDX-License-Identifier: GPL-3.0-or-later
// The table of the cylinder lab.
#include "cylinder_table.h"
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

void GenerateTable(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  const int K = VariantFromName(text);
  for (int c = 1; c <= TLabTable::kMeasurements; ++c) {
    table.Cells[c][0] = MeasurementHeader(c);

    const int p = rand.Next() % kModulus;
    const Extended hSum = Extended(p) * Extended{kTenth} + Extended(K);  // exact product, sum rounded to extended
    const double h = StoreDouble(hSum);
    table.Cells[c][kLengthRow] = ValueCell(FloatToStr(h, context.Format));

    const int q = rand.Next() % kModulus;
    const Extended dSum = Extended(K) + Extended(q) * Extended{kHundredth};
    const double d = StoreDouble(dSum);
    table.Cells[c][kDiameterRow] = ValueCell(FloatToStr(d, context.Format));

    table.Cells[c][kDensityRow] = ValueCell(kDensityText);
  }
}

const LabTableDefinition& Table() {
  static const LabTableDefinition table{
      .Name = "cylinder",
      .Identification = Identification::SurnameAndName,
      .RowLabels = {"ДЛИНА ЦИЛИНДРА h, мм)", "ДИАМЕТР ЦИЛИНДРА d,(мм)",
                    "ПЛОТНОСТЬ МАТЕРИАЛА р, г/см3 "},
      .FirstColumnWidth = 190,
      .GenerateTable = GenerateTable,
      .FixedTextRows = {false, false, true},
  };
  return table;
}

}  // namespace physlabs::cylinder
