// SPDX-License-Identifier: GPL-3.0-or-later
// The quantities of a worked report: direct measurements repeated in five columns, values
// worked out column by column, and values computed from other results.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "conventions.h"

namespace physlabs::results {

// The readings of a row: five columns.
inline constexpr int kReadings = 5;

inline constexpr double kNotApplicable = std::numeric_limits<double>::quiet_NaN();

struct Quantity {
  std::string Key;                 // for json and column names: "h", "m", "eta"
  std::string Symbol;              // as a report writes it: "h", "m", "η"
  std::string Unit;                // "мм", "г", "Па·с"
  std::vector<double> Values;      // the five columns; empty for a value computed from results
  double Value = kNotApplicable;   // the mean of Values, or the computed value
  double S = kNotApplicable;       // standard error of the mean
  double Random = kNotApplicable;  // t * S
  double Theta = kNotApplicable;   // instrument error, or the instrument errors propagated
  double Error = kNotApplicable;   // total absolute error
  double Relative = kNotApplicable;  // Error / |Value|
  bool Reported = true;            // written as a final line
  bool Direct = false;             // Values are the cells of a row of the table
  std::string Formula;             // how Values or Value are worked out: "d_i / |h2_i − h1_i|"
  std::string ThetaFormula;        // how Theta is worked out: "Σθ_i / n"; empty for an instrument's own
  std::vector<double> ThetaValues;  // each column's part, where Theta comes from them
  std::string ThetaValuesFormula;  // "γ_i·√((ΔI/I_i)² + (2Δl/l_i)²)"
};

// The settings that every lab's statistics use.
std::span<const SettingDefinition* const> CommonSettings();

// Mean, S = sqrt(sum (x - mean)^2 / (n (n - 1))), random error t * S, and the total error:
// the random one joined with theta in quadrature, or with 2/3 of theta (error_combination).
Quantity FromColumns(std::string key, std::string symbol, std::string unit,
                     std::vector<double> values, double theta, const Conventions& conventions);

// The random error joined with the instrument error as error_combination says.
double JoinedError(double random, double theta, const Conventions& conventions);

// A value computed from other results with its propagated relative error.
Quantity FromValue(std::string key, std::string symbol, std::string unit, double value,
                   double relative);

// sqrt(a^2 + b^2 + ...)
double Quadrature(std::initializer_list<double> terms);

}  // namespace physlabs::results
