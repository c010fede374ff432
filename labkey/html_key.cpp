// SPDX-License-Identifier: GPL-3.0-or-later
// The printable key for a whole group: one self-contained HTML file, no script and no remote
// resource, a page of A4 per student with his table as the program shows it, the worked
// results step by step and the final lines, and the plot where the lab has one (the photocell's
// I = f(Ф)).
#include <algorithm>
#include <cmath>
#include <string>

#include "final_line.h"
#include "html_key_texts.h"
#include "html_text.h"
#include "key_forms.h"
#include "worked_steps.h"

namespace physlabs::labkey {
namespace {

// Every text that is not the key's own markup goes through this: a student's name can hold
// any characters, and none of them may open a tag or leave an attribute. Control characters
// are shown as the text key shows them; in a heading the bidirectional controls too.
std::string Html(const std::string& text, bool heading = false) {
  return HtmlText(heading ? HeadingText(text) : EscapedControls(text));
}

// Goes into the page as it stands, not through Html(), because a style element does not decode
// entities. It must therefore hold fixed text only. The class names are the link to HtmlKeyWriter:
// .student starts a new page, .step and .final are kept from being split across pages, so a class
// renamed in one place has to be renamed in the other.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 14mm 14mm 16mm 16mm;
  @bottom-center { content: "стр. " counter(page) " из " counter(pages); font: 8pt sans-serif; color: #444; } }
* { box-sizing: border-box; }
body { margin: 0; padding: 0 0.5mm; font: 10pt/1.35 "Liberation Sans", Arial, Helvetica, sans-serif; color: #000; background: #fff; }
h1 { font-size: 14pt; margin: 0 0 2mm; }
h2 { font-size: 13pt; margin: 0 0 3mm; padding-bottom: 1mm; border-bottom: 0.4mm solid #000; }
h2 .number { float: right; font-weight: normal; font-size: 10pt; }
h2 .kind { font-weight: normal; font-size: 9pt; color: #444; }
h3 { font-size: 10.5pt; margin: 4mm 0 1.5mm; }
.conventions { font-size: 9pt; line-height: 1.3; border: 0.3mm solid #777; padding: 1.5mm 3mm; margin-bottom: 4mm; }
.conventions .list { margin-top: 2mm; }
.conventions .list div { break-inside: avoid; margin-bottom: 1.5mm; }
.conventions code { font-family: "Liberation Mono", monospace; font-weight: bold; }
.student { break-before: page; }
figure { margin: 0; break-inside: avoid; }
table.grid { border-collapse: collapse; font: italic bold 9.5pt "Liberation Sans Narrow", "Arial Narrow", sans-serif; }
table.grid td { border: 0.3mm solid #000; padding: 1mm 1.5mm; white-space: pre; height: 7mm; min-width: 13mm; }
table.grid td.label { background: #eee; }
table.grid tr.header td { background: #eee; }
.steps { columns: 2; column-gap: 6mm; font-size: 9pt; }
.step { break-inside: avoid; margin: 0 0 2.5mm; }
.step b { display: block; }
.step div { padding-left: 3mm; }
.final { border: 0.5mm solid #000; padding: 2mm 3mm; margin-top: 3mm; font-size: 11pt; font-weight: bold; break-inside: avoid; }
.final div { margin: 0.8mm 0; }
.problem { border: 0.5mm solid #000; padding: 2mm 3mm; margin-top: 3mm; font-weight: bold; }
.footer { margin-top: 3mm; font-size: 7.5pt; color: #444; overflow-wrap: anywhere; }
.scroll { max-width: 100%; overflow-x: auto; }
svg { display: block; margin: 2mm 0; break-inside: avoid; max-width: 100%; height: auto; }
figcaption { font-size: 8.5pt; margin-left: 12mm; }
svg text { font-family: "Liberation Sans", Arial, sans-serif; font-size: 11px; }
@media print {
  /* WebKit prints no multi-column box; a grid it does print keeps the steps in two columns. */
  .steps { display: grid; grid-template-columns: repeat(2, minmax(0, 1fr)); column-gap: 6mm; align-items: start; }
  /* The plot small enough to stay on its student's page where WebKit prints larger than the
     @page rule's margins leave room for. */
  svg { width: 100mm; }
  svg text { font-size: 14px; }
}
@media screen { body { max-width: 190mm; margin: 8mm auto; } .student { border-top: 1mm dashed #999; padding-top: 6mm; margin-top: 8mm; } }
@media screen and (max-width: 600px) {
  body { margin: 3mm; font-size: 11pt; }
  h2 .number { float: none; display: block; }
  .steps { columns: 1; }
  .conventions code { overflow-wrap: anywhere; }
}
)";

// A step of 1, 2 or 5 times a power of ten that divides `range` into about five parts.
double NiceStep(double range) {
  // The range must be above zero, as the logarithm below has no finite value at 0. For a range of
  // 23, raw is 4.6 and power is 1; the factors 1 and 2 are too small, so the step is 5. For 0.7,
  // raw is 0.14, power is 0.1 and the step is 0.2.
  const double raw = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  // Here raw lies between 5 and 10 times the power: a range of 40 gives raw 8, and so a step of
  // 10.
  return 10 * power;
}

std::string Coordinate(double value) {
  char text[32];
  // SVG coordinates need a decimal point, so the key's own separator is not used here. One decimal
  // is fine enough: 640 units are drawn 140 mm wide, which makes a tenth of a unit about 0.02 mm.
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// y = f(x), I = f(Ф) for the photocell: the five points and the line y = k x through the
// origin, on axes that take in the origin and every point, named by the series' symbols and
// units.
void Plot(const results::ProportionalPlot& plot, const results::LabResults& worked, const std::string& separator,
          std::string& out) {
  const results::Series* flux = worked.FindSeries(plot.X);
  const results::Series* current = worked.FindSeries(plot.Y);
  const results::Quantity* slope = worked.Find(plot.Slope);
  if (flux == nullptr || current == nullptr || slope == nullptr) return;
  const std::string function = current->Symbol + " = f(" + flux->Symbol + ")";
  out += "<figure><h3>График " + Html(function) + "</h3>\n";
  constexpr double kWidth = 640, kHeight = 330, kLeft = 70, kRight = 20, kTop = 20, kBottom = 50;
  const auto [minF, maxF] = std::minmax_element(flux->Values.begin(), flux->Values.end());
  const auto [minI, maxI] = std::minmax_element(current->Values.begin(), current->Values.end());
  const double stepX = NiceStep(std::max(*maxF, 0.0) - std::min(*minF, 0.0));
  const double stepY = NiceStep(std::max(*maxI, 0.0) - std::min(*minI, 0.0));
  const double x0 = std::floor(std::min(*minF, 0.0) / stepX) * stepX, x1 = std::ceil(std::max(*maxF, 0.0) / stepX) * stepX;
  const double y0 = std::floor(std::min(*minI, 0.0) / stepY) * stepY, y1 = std::ceil(std::max(*maxI, 0.0) / stepY) * stepY;
  auto X = [&](double f) { return kLeft + (f - x0) / (x1 - x0) * (kWidth - kLeft - kRight); };
  auto Y = [&](double i) { return kHeight - kBottom - (i - y0) / (y1 - y0) * (kHeight - kTop - kBottom); };

  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"140mm\" height=\"72.2mm\" viewBox=\"0 0 " +
         Coordinate(kWidth) + " " + Coordinate(kHeight) + "\" role=\"img\" aria-label=\"" + Html(function) + "\">\n";
  for (double f = x0; f <= x1 + stepX / 2; f += stepX) {  // vertical grid lines and the Ф scale
    out += "<line x1=\"" + Coordinate(X(f)) + "\" y1=\"" + Coordinate(Y(y0)) + "\" x2=\"" + Coordinate(X(f)) +
           "\" y2=\"" + Coordinate(Y(y1)) + "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n";
    out += "<text x=\"" + Coordinate(X(f)) + "\" y=\"" + Coordinate(Y(y0) + 15) + "\" text-anchor=\"middle\">" +
           Html(results::StepNumber(f, separator)) + "</text>\n";
  }
  for (double i = y0; i <= y1 + stepY / 2; i += stepY) {  // horizontal grid lines and the I scale
    out += "<line x1=\"" + Coordinate(X(x0)) + "\" y1=\"" + Coordinate(Y(i)) + "\" x2=\"" + Coordinate(X(x1)) +
           "\" y2=\"" + Coordinate(Y(i)) + "\" stroke=\"#ccc\" stroke-width=\"0.6\"/>\n";
    out += "<text x=\"" + Coordinate(X(x0) - 6) + "\" y=\"" + Coordinate(Y(i) + 4) + "\" text-anchor=\"end\">" +
           Html(results::StepNumber(i, separator)) + "</text>\n";
  }
  // The axes through the origin.
  out += "<line x1=\"" + Coordinate(X(x0)) + "\" y1=\"" + Coordinate(Y(0)) + "\" x2=\"" + Coordinate(X(x1)) +
         "\" y2=\"" + Coordinate(Y(0)) + "\" stroke=\"#000\" stroke-width=\"1.2\"/>\n";
  out += "<line x1=\"" + Coordinate(X(0)) + "\" y1=\"" + Coordinate(Y(y0)) + "\" x2=\"" + Coordinate(X(0)) +
         "\" y2=\"" + Coordinate(Y(y1)) + "\" stroke=\"#000\" stroke-width=\"1.2\"/>\n";
  out += "<text x=\"" + Coordinate((X(x0) + X(x1)) / 2) + "\" y=\"" + Coordinate(kHeight - 12) +
         "\" text-anchor=\"middle\" font-weight=\"bold\">" + Html(flux->Symbol + ", " + flux->Unit) + "</text>\n";
  out += "<text x=\"16\" y=\"" + Coordinate((Y(y0) + Y(y1)) / 2) + "\" text-anchor=\"middle\" font-weight=\"bold\" transform=\"rotate(-90 16 " +
         Coordinate((Y(y0) + Y(y1)) / 2) + ")\">" + Html(current->Symbol + ", " + current->Unit) + "</text>\n";
  // The fitted line over the whole Ф axis, clipped to the plot.
  const double k = slope->Value;
  double fa = x0, fb = x1;
  auto clip = [&](double& f) {
    if (k * f > y1) f = y1 / k;
    if (k * f < y0) f = y0 / k;
  };
  clip(fa);
  clip(fb);
  out += "<line x1=\"" + Coordinate(X(fa)) + "\" y1=\"" + Coordinate(Y(k * fa)) + "\" x2=\"" + Coordinate(X(fb)) +
         "\" y2=\"" + Coordinate(Y(k * fb)) + "\" stroke=\"#000\" stroke-width=\"1.4\" stroke-dasharray=\"6 3\"/>\n";
  for (std::size_t n = 0; n < flux->Values.size(); ++n) {
    out += "<circle cx=\"" + Coordinate(X(flux->Values[n])) + "\" cy=\"" + Coordinate(Y(current->Values[n])) +
           "\" r=\"4\" fill=\"#000\"/>\n";
  }
  out += "</svg>\n<figcaption>" +
         Html("● измерения " + current->Symbol + "_i при " + flux->Symbol + "_i; штриховая линия: " + current->Symbol +
              " = " + slope->Symbol + "·" + flux->Symbol + ", " + slope->Symbol + " = ") +
         Html(results::StepNumber(k, separator)) + " " + Html(slope->Unit) + "</figcaption>\n</figure>\n";
}

class HtmlKeyWriter final : public KeyWriter {
 public:
  HtmlKeyWriter(const LabTableDefinition& lab, const ResultsContext& results) : lab_(lab), results_(results) {}

  void Begin(std::string& out) const override {
    out += "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Ключ: " +
           Html(results_.Lab.Title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
    out += "<h1>" + Html(results_.Lab.Title) + "</h1>\n";
    out += "<div class=\"conventions\"><b>Соглашения курса, по которым рассчитан ключ</b>\n<div class=\"list\">\n";
    for (const results::Conventions::Entry& entry : results_.Conventions.Entries()) {
      out += "<div><code>" + Html(entry.Definition->Name) + " = " + Html(entry.Values.front()) + "</code> " +
             Html(entry.Definition->CommentRu) + "</div>\n";
    }
    out += "</div></div>\n<p>Одна страница на студента, в порядке списка. На странице: таблица, как её показывает "
           "программа; итоговые строки отчёта; обработка результатов по шагам.</p>\n";
  }

  void Record(std::size_t index, const std::string& input, const ClickOutcome& outcome,
              std::string& out) const override {
    out += "<section class=\"student\" id=\"student-" + std::to_string(index + 1) + "\">\n";
    const char* kind = lab_.Identification == Identification::RecordBookDigits ? "зачётная книжка, последние цифры"
                                                                                 : "фамилия и имя";
    out += "<h2><span class=\"number\">№ " + std::to_string(index + 1) + "</span><span class=\"kind\">" + kind +
           ": </span><bdi class=\"identification\">" + Html(input, true) + "</bdi></h2>\n";
    // A wide table scrolls in its own box on a phone; the page does not.
    out += "<div class=\"scroll\"><table class=\"grid\">\n";
    for (int row = 0; row < TLabTable::kRows; ++row) {
      out += row == 0 ? "<tr class=\"header\">" : "<tr>";
      for (int column = 0; column < TLabTable::kColumns; ++column) {
        out += column == 0 ? "<td class=\"label\">" : "<td>";
        out += Html(outcome.Table.Cells[column][row]) + "</td>";
      }
      out += "</tr>\n";
    }
    out += "</table></div>\n";
    if (outcome.Error) out += "<p class=\"problem\">Окно ошибки программы: " + Html(*outcome.Error) + "</p>\n";
    for (const std::string& notice : outcome.Notices) out += "<p>Сообщение программы: " + Html(notice) + "</p>\n";

    const results::LabResults worked = WorkedResultsOf(results_, outcome);
    if (outcome.Error) {
      // The program showed no table, so there is nothing to work out.
    } else if (worked.Problem) {
      out += "<p class=\"problem\">Результатов нет: " + Html(RussianProblem(*worked.Problem)) + "</p>\n";
    } else {
      // The final lines first, as the teacher compares them with the report; then the steps
      // that lead there, for a report that went wrong on the way.
      const results::WorkedSteps steps = results::StepsOf(worked, results_.Conventions, results_.Separator);
      out += "<div class=\"final\">";
      for (const std::string& line : steps.FinalLines) out += "<div>" + Html(line) + "</div>";
      out += "</div>\n<h3>Обработка результатов</h3>\n<div class=\"steps\">\n";
      if (!steps.Constants.empty()) {
        out += "<div class=\"step\"><b>Постоянные</b>";
        for (const std::string& line : steps.Constants) out += "<div>" + Html(line) + "</div>";
        out += "</div>\n";
      }
      for (const results::StepGroup& group : steps.Groups) {
        out += "<div class=\"step\"><b>" + Html(group.Title) + "</b>";
        for (const std::string& line : group.Lines) out += "<div>" + Html(line) + "</div>";
        out += "</div>\n";
      }
      out += "</div>\n";
      if (results_.Lab.Plot) Plot(*results_.Lab.Plot, worked, results_.Separator, out);
    }
    out += "<div class=\"footer\">Соглашения: " + Html(results::ConventionsSummary(results_.Conventions)) + "</div>\n";
    out += "</section>\n";
  }

  // Closes the body and html elements that Begin opened; the count of records is not needed.
  void End(std::size_t, std::string& out) const override { out += "</body>\n</html>\n"; }

 private:
  // Both are references, not copies: the lab and the results context must outlive the writer that
  // MakeHtmlKeyWriter hands out.
  const LabTableDefinition& lab_;
  const ResultsContext& results_;
};

}  // namespace

std::unique_ptr<KeyWriter> MakeHtmlKeyWriter(const LabTableDefinition& lab, const ResultsContext& results) {
  return std::make_unique<HtmlKeyWriter>(lab, results);
}

}  // namespace physlabs::labkey
