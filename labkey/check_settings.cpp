// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_settings.h"

namespace physlabs::labkey {

using results::SettingDefinition;

// The definitions and the array are static, so the span and the pointers in it stay valid after
// the return. A new setting has to be added to the array at the end to reach the callers, and read
// in CheckSettingsOf to have an effect.
std::span<const SettingDefinition* const> CheckSettingDefinitions() {
  // CheckSettingsOf compares the choice with the literal "enforce", so renaming that choice here
  // alone would turn the rule off.
  static const SettingDefinition rounding{
      .Name = "check.rounding",
      .Comment = "labkey check: a result that is right but not rounded to its error's digit (420.136 +- 3.569,\n"
                 "156.300 +- 1.800) gets the verdict \"not rounded\" (enforce), or is accepted (ignore).",
      .CommentRu = "labkey check: верный результат, не округлённый до разряда погрешности (420,136 +- 3,569,\n"
                   "156,300 +- 1,800), получает вердикт «not rounded» (enforce) или принимается (ignore).",
      .Defaults = {"enforce"},
      .Choices = {"enforce", "ignore"},
      .Single = true};
  static const SettingDefinition slip{
      .Name = "check.slip",
      .Comment = "labkey check: a value and an error within this many units of their own last figure of what\n"
                 "an alternative gives are an arithmetic slip (the means rounded before the formula, say),\n"
                 "not a wrong result.",
      .CommentRu = "labkey check: значение и погрешность, отличные от того, что даёт какой-либо вариант, не\n"
                   "более чем на столько единиц своего последнего разряда, — арифметическая ошибка (например,\n"
                   "средние округлены до формулы), а не неверный результат.",
      .Defaults = {"1"},
      .Single = true};
  // Zero is allowed here, unlike for check.slip, so a course can give no points at all for a slip.
  static const SettingDefinition slipPoints{
      .Name = "check.slip_points",
      .Comment = "labkey check: the points of a result with the verdict \"slip\" (an accepted one has 1).",
      .CommentRu = "labkey check: баллы за результат с вердиктом «slip» (за принятый — 1).",
      .Defaults = {"0.5"},
      .Single = true,
      .ZeroAllowed = true};
  // This is set apart from the points of a slip, so the two verdicts can be worth different
  // amounts.
  static const SettingDefinition notRoundedPoints{
      .Name = "check.not_rounded_points",
      .Comment = "labkey check: the points of a result with the verdict \"not rounded\".",
      .CommentRu = "labkey check: баллы за результат с вердиктом «not rounded».",
      .Defaults = {"0.5"},
      .Single = true,
      .ZeroAllowed = true};
  static const SettingDefinition* const all[] = {&rounding, &slip, &slipPoints, &notRoundedPoints};
  return all;
}

// The names must match those of the definitions above letter for letter, as nothing ties the two
// together at compile time. The conventions passed in must already hold these settings. Both
// verdicts' points are copied even when rounding is ignored.
CheckSettings CheckSettingsOf(const results::Conventions& conventions) {
  CheckSettings settings;
  settings.EnforceRounding = conventions.Choice("check.rounding") == "enforce";
  settings.Slip = conventions.Number("check.slip");
  settings.SlipPoints = conventions.Number("check.slip_points");
  settings.NotRoundedPoints = conventions.Number("check.not_rounded_points");
  return settings;
}

}  // namespace physlabs::labkey
