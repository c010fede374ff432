// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one whole click: a lab's GenerateTable from the start-up generator, as the
// program runs it after "ВВОД".
#include <benchmark/benchmark.h>

#include <string>

#include "cylinder_lab.h"
#include "lab_click.h"
#include "photocell_lab.h"
#include "plate_lab.h"
#include "viscosity_lab.h"

namespace {

using namespace physlabs;

class NoNotices final : public MathErrorSink {
 public:
  void ShowMathError(const std::string&) override {}
};

void GenerateOnce(benchmark::State& state, const LabDefinition& lab, const std::string& text) {
  const TFormatSettings format = TFormatSettings::Russian();
  NoNotices notices;
  const LabContext context{format, notices};
  TLabTable labels;
  WriteRowLabels(lab.Form2.Grid, labels);
  for (auto _ : state) {
    TLabTable table = labels;
    TRand rand = TRand::AtStartup();
    lab.GenerateTable(text, rand, table, context);
    benchmark::DoNotOptimize(table);
  }
}

void BM_Cylinder(benchmark::State& s) { GenerateOnce(s, cylinder::Lab(), "Иванов Александр"); }
void BM_Viscosity(benchmark::State& s) { GenerateOnce(s, viscosity::Lab(), "Иванов Александр"); }
void BM_Plate(benchmark::State& s) { GenerateOnce(s, plate::Lab(), "37"); }
void BM_Photocell(benchmark::State& s) { GenerateOnce(s, photocell::Lab(), "37"); }

BENCHMARK(BM_Cylinder);
BENCHMARK(BM_Viscosity);
BENCHMARK(BM_Plate);
BENCHMARK(BM_Photocell);

}  // namespace

BENCHMARK_MAIN();
