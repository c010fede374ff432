// SPDX-License-Identifier: GPL-3.0-or-later
// The printed key's own texts in Russian, like the labs it belongs to, whatever the locale:
// what each setting of the conventions means, and why a table gives no result.
#include "html_key_texts.h"

#include <array>
#include <utility>

namespace physlabs::labkey {
namespace {

// Gives the printed key its Russian wording in two ways: a setting's meaning is looked up by name
// in this table, and an English reason is recognised by its fixed beginning or ending and put
// together again in Russian. The two functions share no state and can be called in any order. An
// unknown setting gives an empty text and an unknown reason comes back unchanged, so a name or
// phrase altered where it is produced fails quietly here. The size of the array is written out and
// has to grow with each new entry.
constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kSettingMeanings{{
    {"student_t", "Коэффициент Стьюдента для пяти измерений (четыре степени свободы) при доверительной "
                  "вероятности ниже: 2,776 или 2,78, где курс его округляет."},
    {"confidence", "Доверительная вероятность P в итоговых строках."},
    {"error_combination", "Как приборная погрешность θ складывается со случайной t·S: quadrature — "
                          "√((t·S)² + θ²), two-thirds — √((t·S)² + (2/3·θ)²)."},
    {"error_figures", "Значащие цифры итоговой погрешности: one — одна; two-if-first-is-1 — две, если первая "
                      "цифра 1; two-if-first-is-1-or-2 — две, если первая цифра 1 или 2. Значение округляется до "
                      "последнего разряда погрешности, половина — от нуля."},
    {"error_carry", "Когда округление переносит первую цифру погрешности: keep-figures — число цифр по первой "
                    "цифре неокруглённой погрешности (1,97 → 2,0; 0,0996 → 0,1); recount — пересчёт по "
                    "округлённой (1,97 → 2). Так же для относительной погрешности."},
    {"cylinder.caliper", "Приборная погрешность штангенциркуля, которым измеряют длину h, мм: 0,1 (отсчёты "
                         "таблицы) или 0,05."},
    {"cylinder.micrometer", "Приборная погрешность микрометра, которым измеряют диаметр d, мм: 0,01 (отсчёты "
                            "таблицы), 0,005 или 0,004."},
    {"cylinder.density_error", "Погрешность плотности ρ из таблицы: exact — точная, без погрешности; "
                               "half-digit — половина единицы последнего разряда (0,05 г/см³ для 8,9), входит в "
                               "относительную погрешность m."},
    {"viscosity.ball_density", "Плотность шарика, кг/м³, как в методическом указании."},
    {"viscosity.oil_density", "Плотность масла, кг/м³, как в методическом указании; меньше плотности шарика."},
    {"viscosity.g", "Ускорение свободного падения, м/с²: 9,81 или 9,8."},
    {"viscosity.microscope", "Приборная погрешность диаметра шарика D, мм (отсчёты в сотых)."},
    {"viscosity.ruler", "Приборная погрешность расстояния L между метками, см (миллиметровая линейка)."},
    {"viscosity.stopwatch", "Приборная погрешность времени t, с (отсчёты в сотых)."},
    {"viscosity.processing", "per-fall — η_i по D_i и t_i каждого столбца, их среднее и его погрешность; "
                             "means-first — η по средним D, t и по L, погрешность переносится: "
                             "√((2ΔD/D)² + (Δt/t)² + (ΔL/L)²)."},
    {"plate.micrometer", "Приборная погрешность толщины d и меток h1 и h2, мм (отсчёты в сотых)."},
    {"plate.processing", "per-column — n_i = d_i / |h2_i − h1_i|, их среднее и его погрешность; means-first — "
                         "n = ⟨d⟩ / |⟨h2⟩ − ⟨h1⟩| с перенесённой погрешностью."},
    {"photocell.intensity", "Сила света лампы I_v, кд."},
    {"photocell.area", "Площадь катода фотоэлемента S, см²."},
    {"photocell.ammeter", "Приборная погрешность фототока I, мкА (отсчёты в сотых)."},
    {"photocell.ruler", "Приборная погрешность расстояния l, см (миллиметровая линейка)."},
    {"photocell.gamma_theta", "Приборная часть θ погрешности γ по θ_i = γ_i·√((ΔI/I_i)² + (2Δl/l_i)²) столбцов: "
                              "mean — их среднее; largest — наибольшая θ_i; at-means — "
                              "⟨γ⟩·√((ΔI/⟨I⟩)² + (2Δl/⟨l⟩)²); none — без приборной части."},
    {"photocell.k_error", "Погрешность наклона k: random — только t·S; with-instrument — t·S вместе с "
                          "θ_k = k·θ/⟨γ⟩, приборной частью γ в той же доле."},
}};

}  // namespace

std::string_view RussianSettingMeaning(std::string_view name) {
  // A linear search over the 23 entries, with names compared exactly, case included. The view
  // returned points into a string literal, so it stays valid for the whole run.
  for (const auto& [setting, meaning] : kSettingMeanings) {
    if (setting == name) return meaning;
  }
  return {};
}

std::string RussianProblem(const std::string& problem) {
  // The forms of the worked results' reasons: "cell [1][1] 'INF' is not a number",
  // "η comes out zero: this table gives no result" (or "infinite or undefined"), and the
  // key's own "the program shows no table: ...".
  const std::string_view p = problem;
  // The phrases must match the English reasons to the letter, spaces and the closing quote
  // included, since their lengths are also used to cut the text. The pieces are views into problem
  // and are copied into strings before anything is returned.
  constexpr std::string_view kNotANumber = "' is not a number", kNoResult = ": this table gives no result",
                             kNoTable = "the program shows no table: ";
  if (p.starts_with("cell [") && p.ends_with(kNotANumber)) {
    // In "cell [1][1] 'INF' is not a number" the quote is found at 11. The cell is the 6
    // characters from 5, "[1][1]"; the value starts at 13 and has 33 - 17 - 11 - 2 = 3 characters,
    // "INF". The end is measured from the back, so a quote inside the cell's own text stays part
    // of the value.
    const std::size_t quote = p.find(" '");
    if (quote != std::string_view::npos) {
      return "в ячейке " + std::string(p.substr(5, quote - 5)) + " «" +
             std::string(p.substr(quote + 2, p.size() - kNotANumber.size() - quote - 2)) + "» — не число";
    }
  }
  if (p.ends_with(kNoResult)) {
    // What is left names the quantity and what became of it: "η comes out zero".
    const std::string_view head = p.substr(0, p.size() - kNoResult.size());
    for (const auto& [english, russian] : {std::pair<std::string_view, std::string_view>{" comes out zero", " получается равным нулю"},
                                           {" comes out infinite or undefined", " получается бесконечным или неопределённым"}}) {
      if (head.ends_with(english)) {
        // Only the ending is translated and the quantity in front is kept as it is: "η comes out
        // zero" becomes "η получается равным нулю", followed by the Russian for the missing
        // result. A head with neither ending falls through to the checks below.
        return std::string(head.substr(0, head.size() - english.size())) + std::string(russian) +
               ": по этой таблице результата нет";
      }
    }
  }
  // Only the introduction is translated; the text after it is passed on in whatever language it
  // has.
  if (p.starts_with(kNoTable)) return "программа не показывает таблицу: " + std::string(p.substr(kNoTable.size()));
  // An English reason on a Russian page still tells the teacher more than an empty one.
  return problem;
}

}  // namespace physlabs::labkey
