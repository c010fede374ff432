// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics.h"

#include "student_quantile.h"

namespace physlabs::results {

// Defines the settings common to the labs and the error arithmetic that reads them. Readings go
// through FromColumns, which takes their mean, scales its scatter by student_t and lets
// JoinedError add the instrument error; a value worked out by a formula enters through FromValue
// with its relative error. Both end with Value, Error and Relative filled, which the report's
// rounding takes. The settings are function-local statics, so the returned span and its pointers
// stay valid while the program runs.
std::span<const SettingDefinition* const> CommonSettings() {
  // The coefficient grows without limit as the confidence nears 1, so Below is taken at the
  // largest double under 1, where it is still finite. FollowPlaces matches the order of Defaults:
  // at 0.95 the computed 2.7764 gives 2.776 at 10^-3 and 2.78 at 10^-2.
  static const SettingDefinition t{
      .Name = "student_t",
      .Comment = "Student's coefficient for five measurements (four degrees of freedom) at the confidence\n"
                 "below: 2.776, or 2.78 where the course rounds it. A file that sets the confidence\n"
                 "alone gets it computed, to three decimals and to two as the alternative; one that\n"
                 "sets both must give it so to the digits it writes.",
      .CommentRu = "Коэффициент Стьюдента для пяти измерений (четыре степени свободы) при доверительной\n"
                   "вероятности ниже: 2,776 или 2,78, где курс его округляет. Если файл задаёт одну\n"
                   "доверительную вероятность, коэффициент вычисляется: до трёх знаков и до двух как\n"
                   "другой вариант; если задано и то и другое, он должен так получаться до записанных знаков.",
      .Defaults = {"2.776", "2.78"},
      .Below = StudentQuantile(std::nextafter(1.0, 0.0), kReadings - 1),
      .BelowWhy = "no confidence below 1 gives a larger one",
      .FollowsFrom = "confidence",
      .Follow = [](double confidence) { return StudentQuantile(confidence, kReadings - 1); },
      .FollowName = "Student's coefficient for five readings at",
      .FollowPlaces = {-3, -2}};
  // student_t refers to this setting by name in FollowsFrom, and FinalLine looks it up by the same
  // text, so a new name must go to all three. FinalLine takes just the first value, which fits
  // Single.
  static const SettingDefinition p{
      .Name = "confidence",
      .Comment = "The confidence P written in the final lines, a single value; set alone, it gives\n"
                 "student_t.",
      .CommentRu = "Доверительная вероятность P в итоговых строках, одно значение; заданная одна, она\n"
                   "даёт student_t.",
      .Defaults = {"0.95"},
      .Below = 1,
      .Single = true};
  // JoinedError tests for "two-thirds" alone and treats another choice as quadrature, so a choice
  // added here needs a branch there.
  static const SettingDefinition combination{
      .Name = "error_combination",
      .Comment = "How the instrument error theta joins the random error t*S: quadrature,\n"
                 "sqrt((t*S)^2 + theta^2), or two-thirds, sqrt((t*S)^2 + (2/3*theta)^2).",
      .CommentRu = "Как приборная погрешность theta складывается со случайной t*S: quadrature,\n"
                   "sqrt((t*S)^2 + theta^2), или two-thirds, sqrt((t*S)^2 + (2/3*theta)^2).",
      .Defaults = {"quadrature", "two-thirds"},
      .Choices = {"quadrature", "two-thirds"}};
  // FiguresRuleOf compares these texts literally; a choice it does not know would silently act as
  // two-if-first-is-1.
  static const SettingDefinition figures{
      .Name = "error_figures",
      .Comment = "Significant figures of a final error: one; two where its first digit is 1\n"
                 "(two-if-first-is-1); or two where it is 1 or 2 (two-if-first-is-1-or-2). The value is\n"
                 "rounded to the error's last digit, half away from zero.",
      .CommentRu = "Значащие цифры итоговой погрешности: одна (one); две, если первая цифра 1\n"
                   "(two-if-first-is-1); две, если она 1 или 2 (two-if-first-is-1-or-2). Значение\n"
                   "округляется до последнего разряда погрешности, половина — от нуля.",
      .Defaults = {"two-if-first-is-1", "one", "two-if-first-is-1-or-2"},
      .Choices = {"one", "two-if-first-is-1", "two-if-first-is-1-or-2"}};
  // CarryRuleOf looks for "recount" and takes anything else as keep-figures.
  static const SettingDefinition carry{
      .Name = "error_carry",
      .Comment = "Where rounding carries an error's first digit up: keep-figures keeps the figures that\n"
                 "the error's first digit as computed asks for (1.97 -> 2.0, 0.0996 -> 0.1); recount\n"
                 "counts them again by the rounded error's first digit (1.97 -> 2, and 0.0996 -> 0.10\n"
                 "where a leading 1 keeps two). The same for the relative error.",
      .CommentRu = "Когда округление увеличивает первую цифру погрешности: keep-figures оставляет столько\n"
                   "цифр, сколько требовала первая цифра до округления (1,97 -> 2,0; 0,0996 -> 0,1); recount\n"
                   "считает их заново по первой цифре округлённой погрешности (1,97 -> 2, а 0,0996 -> 0,10,\n"
                   "где ведущая 1 оставляет две). Так же для относительной погрешности.",
      .Defaults = {"keep-figures", "recount"},
      .Choices = {"keep-figures", "recount"}};
  // A setting missing from this array is not returned to callers, and SettingsOf keeps this order
  // ahead of the lab's own settings.
  static const SettingDefinition* const all[] = {&t, &p, &combination, &figures, &carry};
  return all;
}

// Root of the sum of squares: {0.03, 0.04} gives 0.05, and an empty list gives 0. Signs of the
// terms do not matter.
double Quadrature(std::initializer_list<double> terms) {
  double sum = 0;
  for (const double term : terms) sum += term * term;
  return std::sqrt(sum);
}

// Needs at least two values, as the scatter divides by n - 1, and theta in the values' own unit.
// For 39.36, 39.38, 39.40, 39.38, 39.38 the mean is 39.38, the squares sum to 0.0008, S is
// sqrt(0.0008 / 20) = 0.0063, and with 2.776 the random error is 0.0176.
Quantity FromColumns(std::string key, std::string symbol, std::string unit,
                     std::vector<double> values, double theta, const Conventions& conventions) {
  // The readings are moved into q, so the code below must use q.Values and not the parameter.
  Quantity q{std::move(key), std::move(symbol), std::move(unit), std::move(values)};
  const double n = static_cast<double>(q.Values.size());
  double sum = 0;
  for (const double x : q.Values) sum += x;
  q.Value = sum / n;
  double squares = 0;
  for (const double x : q.Values) squares += (x - q.Value) * (x - q.Value);
  // This is the standard error of the mean, not of one reading: n(n - 1) already holds the
  // division by n, so S must not be divided by sqrt(n) again.
  q.S = std::sqrt(squares / (n * (n - 1)));
  // n follows the vector's size, but student_t is the coefficient for kReadings values, so other
  // lengths would not match it.
  q.Random = conventions.Number("student_t") * q.S;
  q.Theta = theta;
  q.Error = JoinedError(q.Random, theta, conventions);
  // The absolute value keeps the relative error positive for a negative mean. A zero mean gives
  // infinity or NaN here, which WorkedResults later turns into a Problem.
  q.Relative = q.Error / std::fabs(q.Value);
  return q;
}

double JoinedError(double random, double theta, const Conventions& conventions) {
  // With random 0.03 and theta 0.06, two-thirds joins 0.03 and 0.04 to 0.05, while quadrature
  // gives 0.067.
  const double joined = conventions.Choice("error_combination") == "two-thirds" ? 2.0 / 3.0 * theta : theta;
  return Quadrature({random, joined});
}

// relative is a fraction, not a percentage, and must not be negative, or the error would be too:
// 12.5 with 0.02 gives an error of 0.25. The readings and their scatter keep their defaults, since
// a formula's result has none of its own.
Quantity FromValue(std::string key, std::string symbol, std::string unit, double value,
                   double relative) {
  Quantity q{std::move(key), std::move(symbol), std::move(unit)};
  q.Value = value;
  q.Relative = relative;
  q.Error = std::fabs(value) * relative;
  return q;
}

}  // namespace physlabs::results
