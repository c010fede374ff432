// SPDX-License-Identifier: GPL-3.0-or-later
// The mass of the cylinder from the means of its length and diameter:
// m = rho * pi * d^2 * h / 4, with rho in g/cm3 and d, h in mm (1 cm3 = 1000 mm3), and its
// relative error sqrt((2 Dd/d)^2 + (Dh/h)^2).
#include "cylinder_results.h"

#include <cmath>
#include <numbers>

#include "cylinder_name.h"
#include "cylinder_table.h"
#include "decimal_text.h"

namespace physlabs::cylinder {
namespace {

using namespace results;

// Computes the cylinder's mass and its error from a generated table, under settings that choose
// the instrument errors and the treatment of the density. Work reads the table's rows into
// quantities, combines their relative errors and records the formula that matches the branch
// taken. The definitions here are both listed for the lab in Results and looked up by name in
// Work.
const SettingDefinition kCaliper{
    .Name = "cylinder.caliper",
    .NameRu = "Погрешность штангенциркуля",
    .Comment = "Instrument error of the vernier caliper that reads the length h, mm: 0.1 for a "
               "tenth-millimetre vernier, as the table's readings.",
    .CommentRu = "Приборная погрешность штангенциркуля, которым измеряют длину h, мм: 0,1 для нониуса с "
                 "точностью 0,1 мм, как отсчёты таблицы.",
    .Defaults = {"0.1"},
    .Others = {"0.05"}};
const SettingDefinition kMicrometer{
    .Name = "cylinder.micrometer",
    .NameRu = "Погрешность микрометра",
    .Comment = "Instrument error of the micrometer that reads the diameter d, mm: 0.01, as the table's readings.",
    .CommentRu = "Приборная погрешность микрометра, которым измеряют диаметр d, мм: 0,01, как отсчёты таблицы.",
    .Defaults = {"0.01"},
    .Others = {"0.005", "0.004"}};
// Read as a word, not a number: Work compares it with "half-digit", and any other value takes the
// exact branch.
const SettingDefinition kDensityError{
    .Name = "cylinder.density_error",
    .NameRu = "Погрешность плотности",
    .Comment = "The error of the density rho as the table gives it: exact, none; half-digit, half a unit of its "
               "last digit (0.05 g/cm3 for 8,9), joined in m's relative error.",
    .CommentRu = "Погрешность плотности ρ из таблицы: exact — точная, без погрешности; half-digit — половина "
                 "единицы последнего разряда (0,05 г/см³ для 8,9), входит в относительную погрешность m.",
    .Defaults = {"exact"},
    .Choices = {"exact", "half-digit"}};
const SettingDefinition* const kSettings[] = {&kCaliper, &kMicrometer, &kDensityError};

LabResults Work(const TLabTable& table, const Conventions& conventions) {
  LabResults r;
  // The table writes the same density text in every column, so the first number stands for the
  // row.
  const double rho = RowNumbers(table, kDensityRow).front();
  r.Constants.push_back({"ρ", "г/см³", rho});
  const Quantity h = FromRow("h", "h", "мм", table, kLengthRow, conventions.Number(kCaliper.Name), conventions);
  const Quantity d = FromRow("d", "d", "мм", table, kDiameterRow, conventions.Number(kMicrometer.Name), conventions);
  // Dividing by 1000 turns mm³ into cm³ to suit the density: h = 5 and d = 5 give 8.9·π·25·5 / 4 /
  // 1000 ≈ 0.874 g.
  const double mass = rho * std::numbers::pi * d.Value * d.Value * h.Value / 4 / 1000;
  Quantity m;
  if (conventions.Choice(kDensityError.Name) == "half-digit") {
    // The cell as the student copies it: 8,9 is known to its tenths.
    const double densityError = 0.5 * std::pow(10.0, ReadDecimal(table.Cells[1][3])->LastPlace);
    // For 8,9 the error is 0.5·0.1 = 0.05, a relative share of 0.05 / 8.9 ≈ 0.0056.
    r.Constants.push_back({"Δρ", "г/см³", densityError});
    m = FromValue("m", "m", "г", mass, Quadrature({densityError / rho, 2 * d.Error / d.Value, h.Error / h.Value}));
    m.Formula = "m = ρ·π·⟨d⟩²·⟨h⟩ / 4, ε = √((Δρ/ρ)² + (2Δd/⟨d⟩)² + (Δh/⟨h⟩)²)";
  } else {
    // The diameter enters squared, so its relative error counts twice: d = 5 with an error of 0.01
    // gives 0.004.
    m = FromValue("m", "m", "г", mass, Quadrature({2 * d.Error / d.Value, h.Error / h.Value}));
    m.Formula = "m = ρ·π·⟨d⟩²·⟨h⟩ / 4, ε = √((2Δd/⟨d⟩)² + (Δh/⟨h⟩)²)";
  }
  r.Quantities = {h, d, m};
  return r;
}

}  // namespace

const LabResultsDefinition& Results() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid.
  static const LabResultsDefinition lab{std::string(kNameRu) + ". " + kReportTitleRu,
                                        kSettings, Work, {"m"}};
  return lab;
}

}  // namespace physlabs::cylinder
