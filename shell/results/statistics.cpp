// SPDX-License-Identifier: GPL-3.0-or-later
#include "statistics.h"

#include "student_quantile.h"

namespace physlabs::results {

// Supplies the settings for the statistics and builds quantities with their errors from readings
// or from other results. For repeated readings FromColumns takes the mean and its standard error,
// scales the latter by student_t and hands the product to JoinedError, which adds the instrument
// error through Quadrature. FromValue goes the opposite way, from a known relative error to the
// absolute one. The functions look settings up by name, so "student_t" and "error_combination"
// must be spelled alike in the definitions and in the calls.
std::span<const SettingDefinition* const> CommonSettings() {
  // Below is the coefficient at the largest double under 1, because at 1 itself the quantile has
  // no finite value. FollowPlaces are powers of ten in the order of Defaults: for P = 0.95 the
  // computed 2.77645 gives 2.776 at 10^-3 and 2.78 at 10^-2.
  static const SettingDefinition t{
      .Name = "student_t",
      .NameRu = "Коэффициент Стьюдента",
      .Comment = "Student's coefficient for five measurements (four degrees of freedom) at the confidence below, "
                 "as the course's tables give it: 2.776, or 2.78 where they round it. A file that sets the "
                 "confidence alone gets it computed, to three decimals and to two as the alternative; a "
                 "coefficient that a file sets must be that of the confidence to the digits it writes.",
      .CommentRu = "Коэффициент Стьюдента для пяти измерений (четыре степени свободы) при доверительной "
                   "вероятности ниже, как в таблицах курса: 2,776 или 2,78, где их округляют. Если файл задаёт "
                   "одну доверительную вероятность, коэффициент вычисляется: до трёх знаков и до двух как другой "
                   "вариант; заданный в файле коэффициент должен быть коэффициентом этой вероятности до "
                   "записанных знаков.",
      .Defaults = {"2.776", "2.78"},
      .Below = StudentQuantile(std::nextafter(1.0, 0.0), kReadings - 1),
      .BelowWhy = "no confidence below 1 gives a larger one",
      .FollowsFrom = "confidence",
      .Follow = [](double confidence) { return StudentQuantile(confidence, kReadings - 1); },
      .FollowName = "Student's coefficient for five readings at",
      .FollowPlaces = {-3, -2}};
  // The default belongs with student_t's defaults, which are the coefficients for 0.95; change one
  // and the other must change too.
  static const SettingDefinition p{
      .Name = "confidence",
      .NameRu = "Доверительная вероятность",
      .Comment = "The confidence P written in the final lines, a single value; set alone, it gives student_t.",
      .CommentRu = "Доверительная вероятность P в итоговых строках, одно значение; заданная одна, она даёт "
                   "student_t.",
      .Defaults = {"0.95"},
      .Below = 1,
      .Single = true};
  // JoinedError tests for "two-thirds" alone and treats any other choice as quadrature, so a
  // choice added here needs its own branch there.
  static const SettingDefinition combination{
      .Name = "error_combination",
      .NameRu = "Сложение погрешностей",
      .Comment = "How the instrument error theta joins the random error t*S: quadrature, sqrt((t*S)^2 + theta^2); "
                 "two-thirds, sqrt((t*S)^2 + (2/3*theta)^2).",
      .CommentRu = "Как приборная погрешность θ складывается со случайной t·S: quadrature — √((t·S)² + θ²), "
                   "two-thirds — √((t·S)² + (2/3·θ)²).",
      .Defaults = {"quadrature"},
      .Choices = {"quadrature", "two-thirds"}};
  static const SettingDefinition figures{
      .Name = "error_figures",
      .NameRu = "Значащие цифры погрешности",
      .Comment = "Significant figures of a final error: one; two where its first digit is 1 (two-if-first-is-1); "
                 "two where it is 1 or 2 (two-if-first-is-1-or-2). The value is rounded to the error's last "
                 "digit, half away from zero.",
      .CommentRu = "Значащие цифры итоговой погрешности: one — одна; two-if-first-is-1 — две, если первая цифра 1; "
                   "two-if-first-is-1-or-2 — две, если первая цифра 1 или 2. Значение округляется до последнего "
                   "разряда погрешности, половина — от нуля.",
      .Defaults = {"two-if-first-is-1"},
      .Choices = {"one", "two-if-first-is-1", "two-if-first-is-1-or-2"}};
  static const SettingDefinition carry{
      .Name = "error_carry",
      .NameRu = "Перенос при округлении",
      .Comment = "Where rounding carries an error's first digit up: keep-figures keeps the figures that the "
                 "error's first digit as computed asks for (1.97 -> 2.0, 0.0996 -> 0.1); recount counts them "
                 "again by the rounded error's first digit (1.97 -> 2, and 0.0996 -> 0.10 where a leading 1 "
                 "keeps two). The same for the relative error.",
      .CommentRu = "Когда округление переносит первую цифру погрешности: keep-figures — столько цифр, сколько "
                   "требует первая цифра неокруглённой погрешности (1,97 → 2,0; 0,0996 → 0,1); recount — счёт "
                   "заново по первой цифре округлённой (1,97 → 2, а 0,0996 → 0,10, где ведущая 1 оставляет две). "
                   "Так же для относительной погрешности.",
      .Defaults = {"keep-figures"},
      .Choices = {"keep-figures", "recount"}};
  // The returned span only points at this array, and the array at the definitions, so all of them
  // must be static to outlive the call.
  static const SettingDefinition* const all[] = {&t, &p, &combination, &figures, &carry};
  return all;
}

// Squaring drops the signs of the terms; {3, -4} gives 5 and an empty list gives 0.
double Quadrature(std::initializer_list<double> terms) {
  double sum = 0;
  for (const double term : terms) sum += term * term;
  return std::sqrt(sum);
}

// For 10, 11, 12, 13, 14 with theta 0.5 and t = 2.776: mean 12, squares 10, S = sqrt(10 / 20) =
// 0.707, Random 1.963, Error in quadrature 2.026, Relative 0.169. Fewer than two values make S
// 0/0, a NaN that runs on into Error and Relative.
Quantity FromColumns(std::string key, std::string symbol, std::string unit,
                     std::vector<double> values, double theta, const Conventions& conventions) {
  // The initialiser fills the first four fields in their declared order. It moves the parameter
  // away, so everything below reads q.Values.
  Quantity q{std::move(key), std::move(symbol), std::move(unit), std::move(values)};
  const double n = static_cast<double>(q.Values.size());
  double sum = 0;
  for (const double x : q.Values) sum += x;
  q.Value = sum / n;
  double squares = 0;
  for (const double x : q.Values) squares += (x - q.Value) * (x - q.Value);
  q.S = std::sqrt(squares / (n * (n - 1)));
  q.Random = conventions.Number("student_t") * q.S;
  q.Theta = theta;
  q.Error = JoinedError(q.Random, theta, conventions);
  q.Relative = q.Error / std::fabs(q.Value);
  return q;
}

double JoinedError(double random, double theta, const Conventions& conventions) {
  const double joined = conventions.Choice("error_combination") == "two-thirds" ? 2.0 / 3.0 * theta : theta;
  return Quadrature({random, joined});
}

// Relative is a fraction, not a percentage: -50 with 0.02 gives an Error of 1. Values stays empty,
// and S, Random and Theta stay NaN.
Quantity FromValue(std::string key, std::string symbol, std::string unit, double value,
                   double relative) {
  Quantity q{std::move(key), std::move(symbol), std::move(unit)};
  q.Value = value;
  q.Relative = relative;
  q.Error = std::fabs(value) * relative;
  return q;
}

}  // namespace physlabs::results
