// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_settings.h"

namespace physlabs::labkey {

using results::SettingDefinition;

// Describes the four settings of the check and reads their values back out of parsed conventions.
// CheckSettingDefinitions gives each setting its name, texts in two languages, default and
// permitted range; CheckSettingsOf then asks the conventions for the same names and fills a
// CheckSettings. The two functions share nothing but those names, so a setting that is renamed or
// added has to change in both.
std::span<const SettingDefinition* const> CheckSettingDefinitions() {
  static const SettingDefinition rounding{
      .Name = "check.rounding",
      .NameRu = "Неокруглённый результат",
      .Comment = "A result that is right but written with figures below its error's last digit (420.136 +- 3.569, "
                 "156.300 +- 1.800) gets the verdict \"not rounded\" (enforce), or is accepted (ignore). A value "
                 "written to fewer digits than its error is \"rounded too coarsely\" under either.",
      .CommentRu = "Верный результат с цифрами ниже последнего разряда погрешности (420,136 ± 3,569, "
                   "156,300 ± 1,800) получает вердикт «not rounded» (enforce) или принимается (ignore). Значение, "
                   "записанное до меньшего числа разрядов, чем погрешность, получает «rounded too coarsely» при "
                   "любом из них.",
      .Defaults = {"enforce"},
      .Choices = {"enforce", "ignore"},
      .Single = true};
  // Below is exclusive and Whole rules out fractions, which leaves 0 to 9. With the default 1, a
  // reported 4.21 reaches from 4.20 to 4.22. ZeroAllowed lets a course choose 0.
  static const SettingDefinition slip{
      .Name = "check.slip",
      .NameRu = "Описка",
      .Comment = "A value within this many units of its last digit of what a combination of the alternatives "
                 "gives, with the error that combination gives, is an arithmetic slip (the means rounded before "
                 "the formula, say), not a wrong result: a whole number from 0 to 9.",
      .CommentRu = "Значение, отличное от того, что даёт какой-либо вариант, не более чем на столько единиц своего "
                   "последнего разряда, при погрешности, которую этот вариант даёт, — арифметическая ошибка "
                   "(например, средние округлены до формулы), а не неверный результат: целое число от 0 до 9.",
      .Defaults = {"1"},
      .Below = 10,
      .Whole = true,
      .Single = true,
      .ZeroAllowed = true};
  // AtMost is inclusive, unlike Below: 1 itself may be chosen.
  static const SettingDefinition slipPoints{
      .Name = "check.slip_points",
      .NameRu = "Баллы за описку",
      .Comment = "The points of a result with the verdict \"slip\", from 0 to 1, the points of an accepted one.",
      .CommentRu = "Баллы за результат с вердиктом «slip», от 0 до 1 — баллов за принятый.",
      .Defaults = {"0.5"},
      .AtMost = 1,
      .AtMostWhy = "an accepted result gets 1 point",
      .Single = true,
      .ZeroAllowed = true};
  // One setting serves two verdicts, a result with too many figures and one with too few.
  static const SettingDefinition notRoundedPoints{
      .Name = "check.not_rounded_points",
      .NameRu = "Баллы за неокруглённый результат",
      .Comment = "The points of a result with the verdict \"not rounded\" or \"rounded too coarsely\", from 0 "
                 "to 1, the points of an accepted one.",
      .CommentRu = "Баллы за результат с вердиктом «not rounded» или «rounded too coarsely», от 0 до 1 — баллов за "
                   "принятый.",
      .Defaults = {"0.5"},
      .AtMost = 1,
      .AtMostWhy = "an accepted result gets 1 point",
      .Single = true,
      .ZeroAllowed = true};
  // The definitions and this array are static because the returned span and its pointers only
  // refer to them; as plain locals they would be gone once the function returns.
  static const SettingDefinition* const all[] = {&rounding, &slip, &slipPoints, &notRoundedPoints};
  return all;
}

CheckSettings CheckSettingsOf(const results::Conventions& conventions) {
  CheckSettings settings;
  // Anything but "enforce" reads as false; the definition's only other choice is "ignore".
  settings.EnforceRounding = conventions.Choice("check.rounding") == "enforce";
  // This and the fields around it replace the initial values in CheckSettings, which repeat the
  // Defaults above (enforce, 1, 0.5, 0.5). A changed default belongs in both places.
  settings.Slip = conventions.Number("check.slip");
  settings.SlipPoints = conventions.Number("check.slip_points");
  settings.NotRoundedPoints = conventions.Number("check.not_rounded_points");
  return settings;
}

}  // namespace physlabs::labkey
