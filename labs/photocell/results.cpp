// SPDX-License-Identifier: GPL-3.0-or-later
// The photocell's sensitivity. The lamp at the distance l_i gives the cathode the luminous flux
// F_i = I_v S / l_i^2 (S and l in cm, F in lm); gamma_i = I_i / F_i in uA/lm, their mean, and
// the least-squares slope k of I = k F through the origin.
#include "photocell_results.h"

#include <cmath>

#include "photocell_name.h"

namespace physlabs::photocell {
namespace {

using namespace results;

const SettingDefinition kIntensity{"photocell.intensity", "Luminous intensity I_v of the lamp, cd.", {"29"}};
const SettingDefinition kArea{"photocell.area", "Area S of the photocell's cathode, cm2.", {"12"}};
const SettingDefinition kAmmeter{"photocell.ammeter", "Instrument error of the photocurrent I, uA (readings in hundredths).",
                           {"0.01"}};
const SettingDefinition kRuler{"photocell.ruler", "Instrument error of the distance l, cm (a millimetre ruler).",
                         {"0.1", "0.05"}};
const SettingDefinition* const kSettings[] = {&kIntensity, &kArea, &kAmmeter, &kRuler};

LabResults Work(const TLabTable& table, const Conventions& conventions) {
  LabResults r;
  const double intensity = conventions.Number(kIntensity.Name), area = conventions.Number(kArea.Name);
  const double ammeter = conventions.Number(kAmmeter.Name), ruler = conventions.Number(kRuler.Name);
  r.Constants = {{"U", "В", RowNumbers(table, 1).front()}, {"Iv", "кд", intensity}, {"S", "см²", area}};
  const std::vector<double> l = RowNumbers(table, 2), current = RowNumbers(table, 3);
  std::vector<double> flux, gamma;
  double theta = 0, fluxCurrent = 0, fluxSquares = 0;
  for (std::size_t i = 0; i < l.size(); ++i) {
    flux.push_back(intensity * area / (l[i] * l[i]));
    gamma.push_back(current[i] / flux[i]);
    // The instruments' share of gamma_i, averaged over the columns.
    theta += std::fabs(gamma[i]) * Quadrature({ammeter / current[i], 2 * ruler / l[i]}) / static_cast<double>(l.size());
    fluxCurrent += flux[i] * current[i];
    fluxSquares += flux[i] * flux[i];
  }
  r.Columns = {{"l", "l", "см", l}, {"I", "I", "мкА", current}, {"F", "Ф", "лм", flux, "Ф_i = Iv·S / l_i²"}};

  Quantity slope = FromValue("k", "k", "мкА/лм", fluxCurrent / fluxSquares, 0);
  double residuals = 0;
  for (std::size_t i = 0; i < l.size(); ++i) residuals += std::pow(current[i] - slope.Value * flux[i], 2);
  slope.Formula = "k = ΣФ_i·I_i / ΣФ_i², S = √(Σ(I_i − k·Ф_i)² / ((n − 1)·ΣФ_i²))";
  slope.S = std::sqrt(residuals / (static_cast<double>(l.size() - 1) * fluxSquares));
  slope.Random = conventions.Number("student_t") * slope.S;
  slope.Error = slope.Random;
  slope.Relative = slope.Error / std::fabs(slope.Value);
  Quantity sensitivity = FromColumns("gamma", "γ", "мкА/лм", gamma, theta, conventions);
  sensitivity.Formula = "γ_i = I_i / Ф_i";
  r.Quantities = {sensitivity, slope};
  return r;
}

}  // namespace

const LabResultsDefinition& Results() {
  static const LabResultsDefinition lab{"photocell",
                                        std::string(kNameRu) + ". " + kReportTitleRu,
                                        kSettings, Work, {"gamma", "k"}};
  return lab;
}

}  // namespace physlabs::photocell
