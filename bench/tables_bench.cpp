// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one whole click: a lab's GenerateTable from the start-up generator, as the
// program runs it after "ВВОД".
#include <benchmark/benchmark.h>

#include "all_lab_tables.h"
#include "one_click.h"

int main(int argc, char** argv) {
  for (const physlabs::LabTableDefinition* lab : physlabs::AllLabTables()) {
    benchmark::RegisterBenchmark(("BM_" + lab->Name).c_str(), [lab](benchmark::State& state) {
      const physlabs::bench::OneClick click(*lab);
      for (auto _ : state) benchmark::DoNotOptimize(click.Run());
    });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
