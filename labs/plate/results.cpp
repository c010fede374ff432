// SPDX-License-Identifier: GPL-3.0-or-later
// The refractive index of the plate, n = d / |h2 - h1|: column by column (each column is a
// plate and a reading of its own), or from the means where the course processes them so.
#include "plate_results.h"

#include <cmath>

#include "plate_name.h"
#include "plate_table.h"

namespace physlabs::plate {
namespace {

using namespace results;

// Work computes the refractive index both ways on each call, and the processing setting only
// decides which result is reported. The rows d, h1 and h2 become quantities with errors first,
// since both ways draw on them. The chosen result is then renamed to the key n, the one Results
// announces, so a report finds it under the same key whichever way was picked.
const SettingDefinition kMicrometer{
    .Name = "plate.micrometer",
    .NameRu = "Погрешность микрометра",
    .Comment = "Instrument error of the thickness d and of the marks h1 and h2, mm (readings in hundredths).",
    .CommentRu = "Приборная погрешность толщины d и меток h1 и h2, мм (отсчёты в сотых).",
    .Defaults = {"0.01"},
    .Others = {"0.005"}};
const SettingDefinition kProcessing{
    .Name = "plate.processing",
    .NameRu = "Способ расчёта n",
    .Comment = "per-column: n_i = d_i / |h2_i - h1_i|, their mean and its error; means-first: n = mean d / "
               "|mean h2 - mean h1| with the propagated error.",
    .CommentRu = "per-column — n_i = d_i / |h2_i − h1_i|, их среднее и его погрешность; means-first — "
                 "n = ⟨d⟩ / |⟨h2⟩ − ⟨h1⟩| с перенесённой погрешностью.",
    .Defaults = {"per-column"},
    .Choices = {"per-column", "means-first"}};
const SettingDefinition* const kSettings[] = {&kMicrometer, &kProcessing};

LabResults Work(const TLabTable& table, const Conventions& conventions) {
  LabResults r;
  const double theta = conventions.Number(kMicrometer.Name);
  const Quantity d = FromRow("d", "d", "мм", table, kThicknessRow, theta, conventions);
  const Quantity h1 = FromRow("h1", "h1", "мм", table, kUpperMarkRow, theta, conventions);
  const Quantity h2 = FromRow("h2", "h2", "мм", table, kLowerMarkRow, theta, conventions);

  std::vector<double> n;
  // The absolute value makes the order of the two marks irrelevant; only their distance counts.
  for (std::size_t i = 0; i < d.Values.size(); ++i) n.push_back(d.Values[i] / std::fabs(h2.Values[i] - h1.Values[i]));
  const double shift = std::fabs(h2.Value - h1.Value);
  double meanN = 0;
  for (const double value : n) meanN += value / static_cast<double>(n.size());
  // Both marks share one instrument error, so their difference carries sqrt(2) * theta. For d =
  // 10, shift = 6.25 and theta = 0.01 the relative terms are 0.001 and 0.00226, which gives 1.6 *
  // 0.00247 = 0.004.
  Quantity perColumn = FromColumns("n_per_column", "n", "", n,
                                   meanN * Quadrature({theta / d.Value, std::sqrt(2.0) * theta / shift}), conventions);
  perColumn.Formula = "n_i = d_i / |h2_i − h1_i|";
  perColumn.ThetaFormula = "⟨n⟩·√((θ_d/⟨d⟩)² + (θ_h1² + θ_h2²) / (⟨h2⟩ − ⟨h1⟩)²)";
  // Takes the total errors of d, h1 and h2, not theta alone, because a single quotient of means
  // has no scatter of its own to show the random part.
  Quantity meansFirst = FromValue("n_means_first", "n", "", d.Value / shift,
                                  Quadrature({d.Error / d.Value, Quadrature({h1.Error, h2.Error}) / shift}));
  meansFirst.Formula = "n = ⟨d⟩ / |⟨h2⟩ − ⟨h1⟩|, ε = √((Δd/⟨d⟩)² + (Δh1² + Δh2²) / (⟨h2⟩ − ⟨h1⟩)²)";
  // References, so the key and the flag land on the two locals themselves; both must be set before
  // Quantities copies them.
  Quantity& chosen = conventions.Choice(kProcessing.Name) == "per-column" ? perColumn : meansFirst;
  Quantity& other = &chosen == &perColumn ? meansFirst : perColumn;
  chosen.Key = std::string("n");
  other.Reported = false;
  r.Quantities = {d, h1, h2, perColumn, meansFirst};
  return r;
}

}  // namespace

const LabResultsDefinition& Results() {
  static const LabResultsDefinition lab{std::string(kNameRu) + ". " + kReportTitleRu,
                                        kSettings, Work, {"n"}};
  return lab;
}

}  // namespace physlabs::plate
