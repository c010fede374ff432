// SPDX-License-Identifier: GPL-3.0-or-later
// Stokes' method, column by column: eta_i = (rho_ball - rho_oil) g D_i^2 t_i / (18 L), with D
// from mm and L from cm, in Pa s; each column is a fall of its own, so the result is the mean
// of the five values with their scatter, joined with the instruments' errors propagated at
// the means. Where the course works from the means instead, eta comes from mean D and mean t
// with their total errors carried through. No wall correction: the table gives no tube radius.
#include "viscosity_results.h"

#include "viscosity_name.h"
#include "viscosity_table.h"

namespace physlabs::viscosity {
namespace {

using namespace results;

// Work turns the fall times and ball diameters of the table into a viscosity in one of two ways,
// and the processing setting picks which of them runs. Both share the constants and the quantities
// D and t, built first with their instrument errors. They differ in where the random error enters:
// through the errors of D and t, or through the scatter of the column values. Either way the
// result carries the key eta, which Results announces.
const SettingDefinition kBall{
    .Name = "viscosity.ball_density",
    .NameRu = "Плотность шарика",
    .Comment = "Density of the ball, kg/m3, as the instruction gives it.",
    .CommentRu = "Плотность шарика, кг/м³, как в методическом указании.",
    .Defaults = {"7800"}};
// The formula multiplies by the density difference, so an oil as dense as the ball would give zero
// viscosity and a denser one a negative value; BelowSetting names the setting this one has to stay
// under.
const SettingDefinition kOil{
    .Name = "viscosity.oil_density",
    .NameRu = "Плотность масла",
    .Comment = "Density of the oil, kg/m3, as the instruction gives it; below the ball's.",
    .CommentRu = "Плотность масла, кг/м³, как в методическом указании; меньше плотности шарика.",
    .Defaults = {"800"},
    .BelowSetting = "viscosity.ball_density",
    .BelowWhy = "the ball sinks in the oil"};
const SettingDefinition kG{
    .Name = "viscosity.g",
    .NameRu = "Ускорение свободного падения",
    .Comment = "Acceleration of free fall, m/s2.",
    .CommentRu = "Ускорение свободного падения, м/с².",
    .Defaults = {"9.81"},
    .Others = {"9.8"}};
const SettingDefinition kMicroscope{
    .Name = "viscosity.microscope",
    .NameRu = "Погрешность микроскопа",
    .Comment = "Instrument error of the diameter D of the ball, mm (readings in hundredths).",
    .CommentRu = "Приборная погрешность диаметра шарика D, мм (отсчёты в сотых).",
    .Defaults = {"0.01"},
    .Others = {"0.005"}};
const SettingDefinition kRuler{
    .Name = "viscosity.ruler",
    .NameRu = "Погрешность линейки",
    .Comment = "Instrument error of the distance L between the marks, cm (a millimetre ruler).",
    .CommentRu = "Приборная погрешность расстояния L между метками, см (миллиметровая линейка).",
    .Defaults = {"0.1"},
    .Others = {"0.05"}};
const SettingDefinition kStopwatch{
    .Name = "viscosity.stopwatch",
    .NameRu = "Погрешность секундомера",
    .Comment = "Instrument error of the time t, s (readings in hundredths).",
    .CommentRu = "Приборная погрешность времени t, с (отсчёты в сотых).",
    .Defaults = {"0.01"},
    .Others = {"0.005"}};
// Work tests only for means-first and treats any other value as per-fall, so a third choice needs
// a branch of its own.
const SettingDefinition kProcessing{
    .Name = "viscosity.processing",
    .NameRu = "Способ расчёта η",
    .Comment = "per-fall: eta_i from each column's D_i and t_i, their mean and its error; means-first: eta from "
               "mean D, mean t and L, with the error carried through, sqrt((2 DD/D)^2 + (Dt/t)^2 + (DL/L)^2).",
    .CommentRu = "per-fall — η_i по D_i и t_i каждого столбца, их среднее и его погрешность; means-first — η по "
                 "средним D, t и по L, погрешность переносится: √((2ΔD/D)² + (Δt/t)² + (ΔL/L)²).",
    .Defaults = {"per-fall"},
    .Choices = {"per-fall", "means-first"}};
const SettingDefinition* const kSettings[] = {&kBall, &kOil, &kG, &kMicroscope, &kRuler, &kStopwatch, &kProcessing};

LabResults Work(const TLabTable& table, const Conventions& conventions) {
  LabResults r;
  const double ball = conventions.Number(kBall.Name), oil = conventions.Number(kOil.Name);
  const double g = conventions.Number(kG.Name);
  // L is taken from the first column and used for all of them; it enters as a constant with the
  // ruler's error and no scatter.
  const double length = RowNumbers(table, kMarkDistanceRow).front();
  const double ruler = conventions.Number(kRuler.Name);
  r.Constants = {{"L", "см", length}, {"ΔL", "см", ruler}, {"ρш", "кг/м³", ball}, {"ρм", "кг/м³", oil}, {"g", "м/с²", g}};
  const Quantity D = FromRow("D", "D", "мм", table, kBallDiameterRow, conventions.Number(kMicroscope.Name), conventions);
  const Quantity t = FromRow("t", "t", "с", table, kFallTimeRow, conventions.Number(kStopwatch.Name), conventions);
  if (conventions.Choice(kProcessing.Name) == "means-first") {
    const double diameter = D.Value / 1000;  // m
    // The divisor 18 * length / 100 brings L to metres. D = 2 mm, t = 10 s and L = 50 cm with the
    // default densities and g give 7000 * 9.81 * 4e-6 * 10 / 9 = 0.305 Pa s. The relative error
    // uses the total errors of D and t, since no scatter of eta is available here, and doubles D's
    // because D is squared.
    Quantity viscosity = FromValue("eta", "η", "Па·с", (ball - oil) * g * diameter * diameter * t.Value / (18 * length / 100),
                                   Quadrature({2 * D.Error / D.Value, t.Error / t.Value, ruler / length}));
    viscosity.Formula = "η = (ρш − ρм)·g·⟨D⟩²·⟨t⟩ / (18·L), ε = √((2ΔD/⟨D⟩)² + (Δt/⟨t⟩)² + (ΔL/L)²)";
    r.Quantities = {D, t, viscosity};
    return r;
  }
  std::vector<double> eta;
  // D.Values and t.Values run in parallel, one entry per fall. Squaring each diameter before
  // averaging makes the result differ slightly from the one at the means when the balls differ in
  // size.
  for (std::size_t i = 0; i < D.Values.size(); ++i) {
    const double diameter = D.Values[i] / 1000;  // m
    eta.push_back((ball - oil) * g * diameter * diameter * t.Values[i] / (18 * length / 100));
  }
  double meanEta = 0;
  for (const double value : eta) meanEta += value / static_cast<double>(eta.size());
  // Only the instrument parts go in: the random errors of D and t already show in the scatter of
  // eta_i, and taking their total errors would count them twice. With theta_D = 0.01 at D = 2,
  // theta_t = 0.01 at t = 10 and 0.1 at L = 50, the terms 0.01, 0.001 and 0.002 join to 0.0102.
  const double theta = meanEta * Quadrature({2 * D.Theta / D.Value, t.Theta / t.Value,
                                             ruler / length});
  Quantity viscosity = FromColumns("eta", "η", "Па·с", eta, theta, conventions);
  viscosity.Formula = "η_i = (ρш − ρм)·g·D_i²·t_i / (18·L)";
  viscosity.ThetaFormula = "⟨η⟩·√((2θ_D/⟨D⟩)² + (θ_t/⟨t⟩)² + (ΔL/L)²)";
  r.Quantities = {D, t, viscosity};
  return r;
}

}  // namespace

const LabResultsDefinition& Results() {
  // Built on the first call and shared by later ones, so the returned reference stays valid;
  // kSettings points at constants that live as long as the program.
  static const LabResultsDefinition lab{std::string(kNameRu) + ". " + kReportTitleRu,
                                        kSettings, Work, {"eta"}};
  return lab;
}

}  // namespace physlabs::viscosity
