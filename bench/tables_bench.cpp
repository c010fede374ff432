// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one whole click: a lab's GenerateTable from the start-up generator, as the
// program runs it after "ВВОД".
#include <benchmark/benchmark.h>

#include <string>

#include "all_lab_tables.h"
#include "lab_click.h"

namespace {

using namespace physlabs;

class NoNotices final : public MathErrorSink {
 public:
  void ShowMathError(const std::string&) override {}
};

void GenerateOnce(benchmark::State& state, const LabTableDefinition& lab, const std::string& text) {
  const TFormatSettings format = TFormatSettings::Russian();
  NoNotices notices;
  const LabContext context{format, notices};
  TLabTable labels;
  WriteRowLabels(lab, labels);
  for (auto _ : state) {
    TLabTable table = labels;
    TRand rand = TRand::AtStartup();
    lab.GenerateTable(text, rand, table, context);
    benchmark::DoNotOptimize(table);
  }
}

// The example identification of each kind: the name of the labs' prompt, or record-book digits.
std::string ExampleText(const LabTableDefinition& lab) {
  return lab.Identification == Identification::SurnameAndName ? "Иванов Александр" : "37";
}

}  // namespace

int main(int argc, char** argv) {
  for (const LabTableDefinition* lab : AllLabTables()) {
    benchmark::RegisterBenchmark(("BM_" + lab->Name).c_str(), [lab](benchmark::State& state) {
      GenerateOnce(state, *lab, ExampleText(*lab));
    });
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
