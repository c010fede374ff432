// SPDX-License-Identifier: GPL-3.0-or-later
// Each lab's worked results for a few students, worked by hand from the cells of their
// tables; the intermediate values are written out as a report sheet has them.
#include <gtest/gtest.h>

#include "cylinder_table.h"
#include "cylinder_results.h"
#include "final_line.h"
#include "lab_click.h"
#include "photocell_table.h"
#include "photocell_results.h"
#include "plate_table.h"
#include "plate_results.h"
#include "viscosity_table.h"
#include "viscosity_results.h"
#include "worked_steps.h"

namespace physlabs::results {
namespace {

LabResults Worked(const LabTableDefinition& lab, const LabResultsDefinition& results, const std::string& input,
                  const std::string& conventionsFile = "") {
  Conventions conventions(SettingsOf(results));
  conventions.Read(conventionsFile, "test");
  const ClickOutcome click = ClickAfterStartup(lab, input, TFormatSettings::Russian());
  return WorkedResults(results, click.Table, conventions);
}

std::string Line(const LabResults& r, const std::string& key, const LabResultsDefinition& lab,
                 const std::string& conventionsFile = "") {
  Conventions conventions(SettingsOf(lab));
  conventions.Read(conventionsFile, "test");
  const Quantity* q = r.Find(key);
  if (q == nullptr) return "no " + key;
  return FinalLine(*q, Rounded(*q, conventions, ","), conventions, ",");
}

// Mean, S, t*S, theta and the total error of a quantity, to the digits written.
void ExpectStatistics(const Quantity* q, double mean, double s, double random, double theta, double total) {
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->Value, mean, 5e-10 * std::fabs(mean)) << q->Key;
  EXPECT_NEAR(q->S, s, 5e-10) << q->Key;
  EXPECT_NEAR(q->Random, random, 5e-10) << q->Key;
  EXPECT_NEAR(q->Theta, theta, 5e-10) << q->Key;
  EXPECT_NEAR(q->Error, total, 5e-10) << q->Key;
}

TEST(CylinderResults, MassFromTheMeansOfTheCopiedCells) {
  // h = 39,4 39,1 39,7 39,7 39,4; d = 39,02 39,01 39 39,07 39,04; rho = 8,9.
  const LabResults r = Worked(cylinder::Table(), cylinder::Results(), "Иванов Александр");
  ASSERT_FALSE(r.Problem) << *r.Problem;
  // sum (h - 39,46)^2 = 0,252: S = sqrt(0,252 / 20); t*S = 2,776 * 0,11225; with theta 0,1.
  ExpectStatistics(r.Find("h"), 39.46, 0.1122497216, 0.3116052272, 0.1, 0.3272580291);
  ExpectStatistics(r.Find("d"), 39.028, 0.01240967365, 0.03444925404, 0.01, 0.03587131311);
  // m = 8,9 * pi * 39,028^2 * 39,46 / 4 / 1000; eps = sqrt((2 * 0,03587 / 39,028)^2 + (0,32726 / 39,46)^2)
  EXPECT_NEAR(r.Find("m")->Value, 420.1356762, 1e-6);
  EXPECT_NEAR(r.Find("m")->Relative, 0.008494691642, 1e-11);
  EXPECT_NEAR(r.Find("m")->Error, 3.568923017, 1e-8);
  EXPECT_EQ(Line(r, "h", cylinder::Results()), "h = (39,5 ± 0,3) мм, ε = 0,8 %, P = 0,95");
  EXPECT_EQ(Line(r, "d", cylinder::Results()), "d = (39,03 ± 0,04) мм, ε = 0,09 %, P = 0,95");
  EXPECT_EQ(Line(r, "m", cylinder::Results()), "m = (420 ± 4) г, ε = 0,8 %, P = 0,95");

  // K = 157: the same scatter on a larger cylinder; m = 27139,66, Dm = 57,75.
  const LabResults large = Worked(cylinder::Table(), cylinder::Results(), "Ivanov Aleksandr");
  EXPECT_NEAR(large.Find("m")->Error, 57.75267437, 1e-7);
  EXPECT_EQ(Line(large, "m", cylinder::Results()), "m = (27140 ± 60) г, ε = 0,2 %, P = 0,95");
  // The density's own error, half a unit of its last digit: Drho = 0,05 g/cm3, so
  // eps = sqrt(0,008494691642^2 + (0,05 / 8,9)^2) = 0,01018437321 and Dm = 4,278818524.
  const std::string halfDigit = "cylinder.density_error = half-digit";
  const LabResults density = Worked(cylinder::Table(), cylinder::Results(), "Иванов Александр", halfDigit);
  EXPECT_NEAR(density.Find("m")->Relative, 0.01018437321, 1e-11);
  EXPECT_NEAR(density.Find("m")->Error, 4.278818524, 1e-8);
  EXPECT_EQ(Line(density, "m", cylinder::Results(), halfDigit), "m = (420 ± 4) г, ε = 1,0 %, P = 0,95");
  ASSERT_EQ(density.Constants.size(), 2u);
  EXPECT_EQ(density.Constants[1].Symbol, "Δρ");
  EXPECT_EQ(density.Constants[1].Value, 0.05);
  // Under 2.78, quadrature of 2/3 of theta and a 0,05 mm caliper, with the decimal point.
  EXPECT_EQ(Line(r, "h", cylinder::Results(), "student_t = 2.78\nerror_combination = two-thirds\ncylinder.caliper = 0.05"),
            "h = (39,5 ± 0,3) мм, ε = 0,8 %, P = 0,95");
}

TEST(ViscosityResults, EachColumnIsAFallOfItsOwn) {
  // D = 1,54 1,55 1,55 1,53 1,54 mm; L = 39 cm; t = 101,00 99,80 99,80 103,00 101,00 s.
  const LabResults r = Worked(viscosity::Table(), viscosity::Results(), "Иванов Александр");
  ASSERT_FALSE(r.Problem) << *r.Problem;
  ExpectStatistics(r.Find("D"), 1.542, 0.003741657387, 0.01038684091, 0.01, 0.01441826841);
  ExpectStatistics(r.Find("t"), 100.92, 0.5851495535, 1.624375161, 0.01, 1.624405941);
  // eta_1 = 7000 * 9,81 * (1,54e-3)^2 * 101 / (18 * 0,39) = 2,343110395 Pa s
  const std::vector<double> eta{2.343110395, 2.345437545, 2.345437545, 2.358576796, 2.343110395};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.Find("eta")->Values[i], eta[i], 1e-9) << i;
  // theta = mean eta * sqrt((2 * 0,01 / 1,542)^2 + (0,01 / 100,92)^2 + (0,1 / 39)^2)
  ExpectStatistics(r.Find("eta"), 2.347134535, 0.002907510093, 0.008071248019, 0.03103278589, 0.03206522797);
  EXPECT_EQ(Line(r, "eta", viscosity::Results()), "η = (2,35 ± 0,03) Па·с, ε = 1,4 %, P = 0,95");
  EXPECT_EQ(Line(Worked(viscosity::Table(), viscosity::Results(), "Ivanov Aleksandr"), "eta", viscosity::Results()),
            "η = (2,35 ± 0,03) Па·с, ε = 1,3 %, P = 0,95");
  // g = 9,8 instead of 9,81 scales every eta_i by 9,8 / 9,81.
  const LabResults lower = Worked(viscosity::Table(), viscosity::Results(), "Иванов Александр", "viscosity.g = 9.8");
  EXPECT_NEAR(lower.Find("eta")->Value, 2.347134535 * 9.8 / 9.81, 1e-9);

  // From the means: eta = 7000 * 9,81 * (1,542e-3)^2 * 100,92 / (18 * 0,39) = 2,347339595;
  // eps = sqrt((2 * 0,01441826841 / 1,542)^2 + (1,624405941 / 100,92)^2 + (0,1 / 39)^2)
  //     = 0,02480670579, so Deta = 0,05822976273.
  const LabResults means = Worked(viscosity::Table(), viscosity::Results(), "Иванов Александр",
                                  "viscosity.processing = means-first");
  const Quantity* fromMeans = means.Find("eta");
  ASSERT_NE(fromMeans, nullptr);
  EXPECT_NEAR(fromMeans->Value, 2.347339595, 1e-9);
  EXPECT_NEAR(fromMeans->Relative, 0.02480670579, 1e-11);
  EXPECT_NEAR(fromMeans->Error, 0.05822976273, 1e-10);
  EXPECT_TRUE(fromMeans->Values.empty());
  EXPECT_EQ(Line(means, "eta", viscosity::Results(), "viscosity.processing = means-first"),
            "η = (2,35 ± 0,06) Па·с, ε = 2 %, P = 0,95");
}

TEST(PlateResults, ColumnByColumnAndFromTheMeans) {
  // d = 37,04 37,07 37,04 37,01 37; h1 = 3,72 3,7 3,74 3,76 3,78; h2 = 28,41 26,87 28,27 28,43 26,76.
  const LabResults r = Worked(plate::Table(), plate::Results(), "37");
  ASSERT_FALSE(r.Problem) << *r.Problem;
  ExpectStatistics(r.Find("h2"), 27.748, 0.3822878497, 1.061231071, 0.01, 1.061278185);
  // n_1 = 37,04 / (28,41 - 3,72) = 1,500202511
  const std::vector<double> n{1.500202511, 1.599913681, 1.50998777, 1.500202675, 1.610095735};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.Find("n")->Values[i], n[i], 1e-9) << i;
  // theta = mean n * sqrt((0,01 / 37,032)^2 + 2 * 0,01^2 / (27,748 - 3,74)^2)
  ExpectStatistics(r.Find("n"), 1.544080475, 0.02498820832, 0.0693672663, 0.001000572117, 0.06937448218);
  EXPECT_EQ(Line(r, "n", plate::Results()), "n = 1,54 ± 0,07, ε = 4 %, P = 0,95");
  // From the means: 37,032 / 24,008, error sqrt((0,03587 / 37,032)^2 + (0,04051^2 + 1,06128^2) / 24,008^2)
  const Quantity* means = r.Find("n_means_first");
  EXPECT_NEAR(means->Value, 1.542485838, 1e-9);
  EXPECT_NEAR(means->Error, 0.06825189631, 1e-10);
  EXPECT_FALSE(means->Reported);
  const LabResults byMeans = Worked(plate::Table(), plate::Results(), "37", "plate.processing = means-first");
  EXPECT_NEAR(byMeans.Find("n")->Value, 1.542485838, 1e-9);
  EXPECT_FALSE(byMeans.Find("n_per_column")->Reported);
}

TEST(PhotocellResults, SensitivityAndTheSlopeThroughTheOrigin) {
  // U = 37; l = 3 4 5 6 7 cm; I = 36,35 21,45 13,41 8,42 6,84 uA; F_i = 29 * 12 / l_i^2 lm.
  const LabResults r = Worked(photocell::Table(), photocell::Results(), "37");
  ASSERT_FALSE(r.Problem) << *r.Problem;
  const std::vector<double> flux{38.66666667, 21.75, 13.92, 9.666666667, 7.102040816};
  const std::vector<double> gamma{0.9400862069, 0.9862068966, 0.963362069, 0.8710344828, 0.9631034483};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(r.FindSeries("F")->Values[i], flux[i], 1e-8) << i;
    EXPECT_NEAR(r.Find("gamma")->Values[i], gamma[i], 1e-10) << i;
  }
  // theta: the mean of gamma_i * sqrt((0,01 / I_i)^2 + (2 * 0,1 / l_i)^2)
  ExpectStatistics(r.Find("gamma"), 0.9447586207, 0.01982127711, 0.05502386525, 0.04142655251, 0.06887514065);
  // k = sum F I / sum F^2; S_k = sqrt(sum (I - k F)^2 / (4 sum F^2))
  EXPECT_NEAR(r.Find("k")->Value, 0.9492094184, 1e-10);
  EXPECT_NEAR(r.Find("k")->S, 0.01228324752, 1e-11);
  EXPECT_EQ(Line(r, "gamma", photocell::Results()), "γ = (0,94 ± 0,07) мкА/лм, ε = 7 %, P = 0,95");
  EXPECT_EQ(Line(r, "k", photocell::Results()), "k = (0,95 ± 0,03) мкА/лм, ε = 4 %, P = 0,95");
  // U = 90 (the digit 9): Dgamma = 0,109 keeps two figures after its leading 1.
  const LabResults nine = Worked(photocell::Table(), photocell::Results(), "9");
  EXPECT_EQ(Line(nine, "gamma", photocell::Results()), "γ = (2,16 ± 0,11) мкА/лм, ε = 5 %, P = 0,95");
  EXPECT_EQ(Line(nine, "k", photocell::Results()), "k = (2,16 ± 0,03) мкА/лм, ε = 1,6 %, P = 0,95");
  // U = 1978: Dgamma = 1,98786 keeps the two figures of its leading 1 though it rounds to 2,0;
  // counted again after rounding, the 2 keeps one.
  const LabResults carried = Worked(photocell::Table(), photocell::Results(), "1978");
  EXPECT_EQ(Line(carried, "gamma", photocell::Results()), "γ = (45,5 ± 2,0) мкА/лм, ε = 4 %, P = 0,95");
  EXPECT_EQ(Line(carried, "gamma", photocell::Results(), "error_carry = recount"),
            "γ = (45 ± 2) мкА/лм, ε = 4 %, P = 0,95");
}

TEST(PhotocellResults, TheInstrumentPartByTheCoursesMethod) {
  // theta_i = gamma_i * sqrt((0,01 / I_i)^2 + (2 * 0,1 / l_i)^2) = 0,06267295, 0,04931249,
  // 0,03853118, 0,02905291, 0,02755324; at the means (<I> = 17,294, <l> = 5):
  // 0,9447586 * sqrt((0,01 / 17,294)^2 + (0,2 / 5)^2) = 0,03779429; t*S = 0,05502387 joined.
  const struct {
    const char* method;
    double theta, error;
    const char* line;
  } cases[] = {
      {"mean", 0.04142655251, 0.06887514065, "γ = (0,94 ± 0,07) мкА/лм, ε = 7 %, P = 0,95"},
      {"largest", 0.0626729474, 0.08339978467, "γ = (0,94 ± 0,08) мкА/лм, ε = 9 %, P = 0,95"},
      {"at-means", 0.03779429319, 0.06675353433, "γ = (0,94 ± 0,07) мкА/лм, ε = 7 %, P = 0,95"},
      {"none", 0, 0.05502386525, "γ = (0,94 ± 0,06) мкА/лм, ε = 6 %, P = 0,95"},
  };
  for (const auto& c : cases) {
    const std::string file = std::string("photocell.gamma_theta = ") + c.method;
    const LabResults r = Worked(photocell::Table(), photocell::Results(), "37", file);
    EXPECT_NEAR(r.Find("gamma")->Theta, c.theta, 5e-11) << c.method;
    EXPECT_NEAR(r.Find("gamma")->Error, c.error, 5e-11) << c.method;
    EXPECT_EQ(Line(r, "gamma", photocell::Results(), file), c.line);
  }
  // With the instrument part: theta_k = 0,9492094 * 0,04142655 / 0,9447586 = 0,04162171,
  // Dk = sqrt((2,776 * 0,01228325)^2 + 0,04162171^2) = 0,05380577.
  const std::string withInstrument = "photocell.k_error = with-instrument";
  const LabResults k = Worked(photocell::Table(), photocell::Results(), "37", withInstrument);
  EXPECT_NEAR(k.Find("k")->Theta, 0.04162171475, 5e-11);
  EXPECT_NEAR(k.Find("k")->Error, 0.05380576984, 5e-11);
  EXPECT_EQ(Line(k, "k", photocell::Results(), withInstrument), "k = (0,95 ± 0,05) мкА/лм, ε = 6 %, P = 0,95");
}

// Each method's steps show its formulas, so that a teacher can follow the key line by line.
// 0,327258 / 39,46 = 0,829341 %; under the largest theta_i, theta_k = 0,9492094 * 0,06267295 /
// 0,9447586 = 0,0629682 and Dk = sqrt((2,776 * 0,01228325)^2 + 0,0629682^2) = 0,0716079.
TEST(WorkedSteps, ShowTheFormulasOfEachMethod) {
  const struct {
    const LabTableDefinition& table;
    const LabResultsDefinition& lab;
    const char* conventions;
    std::vector<std::string> lines;
  } cases[] = {
      {cylinder::Table(), cylinder::Results(), "",
       {"⟨h⟩ = Σx_i / n = 39,46 мм", "θ = 0,1 мм", "Δh = √((t·S)² + θ²) = 0,327258 мм", "ε = Δh / ⟨h⟩ = 0,829341 %",
        "m = ρ·π·⟨d⟩²·⟨h⟩ / 4, ε = √((2Δd/⟨d⟩)² + (Δh/⟨h⟩)²)"}},
      {viscosity::Table(), viscosity::Results(), "",
       {"η_i = (ρш − ρм)·g·D_i²·t_i / (18·L)", "θ = ⟨η⟩·√((2θ_D/⟨D⟩)² + (θ_t/⟨t⟩)² + (ΔL/L)²) = 0,0310328 Па·с"}},
      {viscosity::Table(), viscosity::Results(), "viscosity.processing = means-first",
       {"η = (ρш − ρм)·g·⟨D⟩²·⟨t⟩ / (18·L), ε = √((2ΔD/⟨D⟩)² + (Δt/⟨t⟩)² + (ΔL/L)²)", "Δη = ε·η = 0,0582298 Па·с"}},
      {plate::Table(), plate::Results(), "",
       {"θ = ⟨n⟩·√((θ_d/⟨d⟩)² + (θ_h1² + θ_h2²) / (⟨h2⟩ − ⟨h1⟩)²) = 0,00100057"}},
      {photocell::Table(), photocell::Results(), "",
       {"θ_i = γ_i·√((ΔI/I_i)² + (2Δl/l_i)²) = 0,0626729; 0,0493125; 0,0385412; 0,0290529; 0,0275532 мкА/лм",
        "θ = Σθ_i / n = 0,0414266 мкА/лм", "Δk = t·S = 2,776 · 0,0122832 = 0,0340983 мкА/лм", "ε = Δk / k = 3,59228 %"}},
      {photocell::Table(), photocell::Results(), "photocell.gamma_theta = largest\nphotocell.k_error = with-instrument",
       {"θ = max θ_i = 0,0626729 мкА/лм", "θ = k·θ_γ / ⟨γ⟩ = 0,0629682 мкА/лм", "Δk = √((t·S)² + θ²) = 0,0716079 мкА/лм"}},
      {photocell::Table(), photocell::Results(), "photocell.gamma_theta = at-means",
       {"θ = ⟨γ⟩·√((ΔI/⟨I⟩)² + (2Δl/⟨l⟩)²) = 0,0377943 мкА/лм"}},
  };
  for (const auto& c : cases) {
    const std::string id = &c.table == &cylinder::Table() || &c.table == &viscosity::Table() ? "Иванов Александр" : "37";
    Conventions conventions(SettingsOf(c.lab));
    conventions.Read(c.conventions, "test");
    const WorkedSteps steps = StepsOf(Worked(c.table, c.lab, id, c.conventions), conventions, ",");
    std::vector<std::string> all;
    for (const StepGroup& group : steps.Groups) all.insert(all.end(), group.Lines.begin(), group.Lines.end());
    for (const std::string& line : c.lines) {
      EXPECT_NE(std::find(all.begin(), all.end(), line), all.end()) << c.table.Name << " " << c.conventions << ": " << line;
    }
  }
}

TEST(LabResults, ATableThatGivesNoResultSaysWhy) {
  // K = 0: L = 0 cm, so every eta_i divides by zero.
  EXPECT_EQ(Worked(viscosity::Table(), viscosity::Results(), "").Problem.value_or(""),
            "η comes out infinite or undefined: this table gives no result");
  // A square beyond the double range shows INF in the cells.
  EXPECT_EQ(Worked(plate::Table(), plate::Results(), "-1E200").Problem.value_or(""),
            "cell [1][1] 'INF' is not a number");
  // A rejected text leaves the cells empty.
  EXPECT_EQ(Worked(photocell::Table(), photocell::Results(), "abc").Problem.value_or(""),
            "cell [1][1] '' is not a number");
}

}  // namespace
}  // namespace physlabs::results
