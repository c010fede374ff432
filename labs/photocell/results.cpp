// SPDX-License-Identifier: GPL-3.0-or-later
// The photocell's sensitivity. The lamp at the distance l_i gives the cathode the luminous flux
// F_i = I_v S / l_i^2 (S and l in cm, F in lm); gamma_i = I_i / F_i in uA/lm, their mean, and
// the least-squares slope k of I = k F through the origin.
#include "photocell_results.h"

#include <algorithm>
#include <cmath>

#include "photocell_name.h"
#include "photocell_table.h"

namespace physlabs::photocell {
namespace {

using namespace results;

// Work turns the generated table into two estimates of one sensitivity: the mean of the column
// ratios gamma_i, and the slope of a line through the origin, which weights each gamma_i by F_i
// squared. Settings are read from the Conventions by Name, so the constants here supply the lookup
// names as well as the defaults. The gamma quantity has to be finished before the slope's error,
// which may borrow its instrument part. Results binds Work, the settings and the plot together by
// keys that must match those Work writes.
const SettingDefinition kIntensity{
    .Name = "photocell.intensity",
    .NameRu = "Сила света лампы",
    .Comment = "Luminous intensity I_v of the lamp, cd.",
    .CommentRu = "Сила света лампы I_v, кд.",
    .Defaults = {"29"}};
// The square centimetres cancel against l^2 in cm^2, so F comes out in lumens without a conversion
// factor; an area in another unit would scale each F_i.
const SettingDefinition kArea{
    .Name = "photocell.area",
    .NameRu = "Площадь катода",
    .Comment = "Area S of the photocell's cathode, cm2.",
    .CommentRu = "Площадь катода фотоэлемента S, см².",
    .Defaults = {"12"}};
const SettingDefinition kAmmeter{
    .Name = "photocell.ammeter",
    .NameRu = "Погрешность микроамперметра",
    .Comment = "Instrument error of the photocurrent I, uA (readings in hundredths).",
    .CommentRu = "Приборная погрешность фототока I, мкА (отсчёты в сотых).",
    .Defaults = {"0.01"}};
const SettingDefinition kRuler{
    .Name = "photocell.ruler",
    .NameRu = "Погрешность линейки",
    .Comment = "Instrument error of the distance l, cm (a millimetre ruler).",
    .CommentRu = "Приборная погрешность расстояния l, см (миллиметровая линейка).",
    .Defaults = {"0.1"},
    .Others = {"0.05"}};
// GammaThetaOf compares these strings literally and treats whatever is not at-means, largest or
// none as mean, so a new choice needs its own branch there.
const SettingDefinition kGammaTheta{
    .Name = "photocell.gamma_theta",
    .NameRu = "Приборная часть Δγ",
    .Comment = "The instrument part theta of the error of gamma, from each column's "
               "theta_i = gamma_i * sqrt((DI/I_i)^2 + (2 Dl/l_i)^2): mean, their mean; largest, the largest "
               "theta_i; at-means, mean gamma * sqrt((DI/mean I)^2 + (2 Dl/mean l)^2); none, no instrument part.",
    .CommentRu = "Приборная часть θ погрешности γ по θ_i = γ_i·√((ΔI/I_i)² + (2Δl/l_i)²) столбцов: mean — их "
                 "среднее; largest — наибольшая θ_i; at-means — ⟨γ⟩·√((ΔI/⟨I⟩)² + (2Δl/⟨l⟩)²); none — без "
                 "приборной части.",
    .Defaults = {"mean"},
    .Choices = {"mean", "at-means", "largest", "none"}};
const SettingDefinition kSlopeError{
    .Name = "photocell.k_error",
    .NameRu = "Погрешность наклона k",
    .Comment = "The error of the slope k: random, t*S alone; with-instrument, t*S joined with "
               "theta_k = k * theta / mean gamma, the instrument part of gamma in the same proportion.",
    .CommentRu = "Погрешность наклона k: random — только t·S; with-instrument — t·S вместе с θ_k = k·θ/⟨γ⟩, "
                 "приборной частью γ в той же доле.",
    .Defaults = {"random"},
    .Choices = {"random", "with-instrument"}};
const SettingDefinition* const kSettings[] = {&kIntensity, &kArea, &kAmmeter, &kRuler, &kGammaTheta, &kSlopeError};

// The instrument part of gamma's error by the course's method, with its formula and, where
// the method takes them, each column's theta_i.
struct GammaTheta {
  double Theta = 0;
  std::string Formula;
  // Empty for at-means and none; Work takes that as the sign to leave out the formula of the
  // column values.
  std::vector<double> Columns;
};

// The current enters gamma to the first power and the distance squared, hence the factor 2 on the
// ruler's relative error. The three vectors run in parallel, one entry per column, and must not be
// empty.
GammaTheta GammaThetaOf(const std::vector<double>& gamma, const std::vector<double>& l,
                        const std::vector<double>& current, double ammeter, double ruler, const std::string& method) {
  const double n = static_cast<double>(l.size());
  double meanGamma = 0, meanL = 0, meanI = 0;
  std::vector<double> columns;
  for (std::size_t i = 0; i < l.size(); ++i) {
    // With I = 44.33, l = 3, DI = 0.01 and Dl = 0.1 the terms are 0.0002 and 0.0667, so gamma =
    // 1.146 gets theta_i of about 0.076; at l = 7 it falls to about 0.033, the ruler still
    // dominating.
    columns.push_back(std::fabs(gamma[i]) * Quadrature({ammeter / current[i], 2 * ruler / l[i]}));
    meanGamma += gamma[i] / n;
    meanL += l[i] / n;
    meanI += current[i] / n;
  }
  if (method == "at-means") {
    return {std::fabs(meanGamma) * Quadrature({ammeter / meanI, 2 * ruler / meanL}), "⟨γ⟩·√((ΔI/⟨I⟩)² + (2Δl/⟨l⟩)²)", {}};
  }
  if (method == "largest") return {*std::max_element(columns.begin(), columns.end()), "max θ_i", columns};
  if (method == "none") return {0, "", {}};
  double mean = 0;
  for (const double theta : columns) mean += theta / n;
  return {mean, "Σθ_i / n", columns};
}

LabResults Work(const TLabTable& table, const Conventions& conventions) {
  LabResults r;
  const double intensity = conventions.Number(kIntensity.Name), area = conventions.Number(kArea.Name);
  const double ammeter = conventions.Number(kAmmeter.Name), ruler = conventions.Number(kRuler.Name);
  // U comes from the first column alone because GenerateTable derives it from the same text in
  // each column, so the row holds one repeated value.
  r.Constants = {{"U", "В", RowNumbers(table, kVoltageRow).front()}, {"Iv", "кд", intensity}, {"S", "см²", area},
                 {"ΔI", "мкА", ammeter}, {"Δl", "см", ruler}};
  const std::vector<double> l = RowNumbers(table, kDistanceRow), current = RowNumbers(table, kCurrentRow);
  std::vector<double> flux, gamma;
  double fluxCurrent = 0, fluxSquares = 0;
  // One pass gathers the columns and both sums of the fit. With the default settings l = 3 gives F
  // = 29 * 12 / 9 = 38.67 lm, and l = 7 gives 7.10 lm.
  for (std::size_t i = 0; i < l.size(); ++i) {
    flux.push_back(intensity * area / (l[i] * l[i]));
    gamma.push_back(current[i] / flux[i]);
    fluxCurrent += flux[i] * current[i];
    fluxSquares += flux[i] * flux[i];
  }
  r.Columns = {{"l", "l", "см", l}, {"I", "I", "мкА", current}, {"F", "Ф", "лм", flux, "Ф_i = Iv·S / l_i²"}};

  // The relative error of 0 is a placeholder: S, Random, Error and Relative are filled in below,
  // once the residuals and gamma's instrument part are known.
  Quantity slope = FromValue("k", "k", "мкА/лм", fluxCurrent / fluxSquares, 0);
  double residuals = 0;
  for (std::size_t i = 0; i < l.size(); ++i) residuals += std::pow(current[i] - slope.Value * flux[i], 2);
  slope.Formula = "k = ΣФ_i·I_i / ΣФ_i², S = √(Σ(I_i − k·Ф_i)² / ((n − 1)·ΣФ_i²))";
  // One fitted parameter leaves n - 1 degrees of freedom, 4 for five columns; at least two columns
  // are needed.
  slope.S = std::sqrt(residuals / (static_cast<double>(l.size() - 1) * fluxSquares));
  slope.Random = conventions.Number("student_t") * slope.S;
  const GammaTheta theta = GammaThetaOf(gamma, l, current, ammeter, ruler, conventions.Choice(kGammaTheta.Name));
  Quantity sensitivity = FromColumns("gamma", "γ", "мкА/лм", gamma, theta.Theta, conventions);
  sensitivity.Formula = "γ_i = I_i / Ф_i";
  sensitivity.ThetaFormula = theta.Formula;
  sensitivity.ThetaValues = theta.Columns;
  if (!theta.Columns.empty()) sensitivity.ThetaValuesFormula = "γ_i·√((ΔI/I_i)² + (2Δl/l_i)²)";
  if (conventions.Choice(kSlopeError.Name) == "with-instrument") {
    // Keeps theta_k / k equal to theta / mean gamma: k = 1.14 with theta = 0.046 at mean gamma
    // 1.15 gives 0.0456. The choice none for gamma's part therefore adds nothing here either.
    slope.Theta = std::fabs(slope.Value) * sensitivity.Theta / std::fabs(sensitivity.Value);
    slope.ThetaFormula = "k·θ_γ / ⟨γ⟩";
    slope.Error = JoinedError(slope.Random, slope.Theta, conventions);
  } else {
    slope.Error = slope.Random;
  }
  // Must follow both branches, since it replaces the placeholder with the error just chosen.
  slope.Relative = slope.Error / std::fabs(slope.Value);
  r.Quantities = {sensitivity, slope};
  return r;
}

}  // namespace

const LabResultsDefinition& Results() {
  static const LabResultsDefinition lab{std::string(kNameRu) + ". " + kReportTitleRu,
                                        kSettings, Work, {"gamma", "k"}, ProportionalPlot{"F", "I", "k"}};
  return lab;
}

}  // namespace physlabs::photocell
