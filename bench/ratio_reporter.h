// SPDX-License-Identifier: GPL-3.0-or-later
// A console reporter that also prints, after the run, each benchmark's time per call as a
// ratio to its baseline's: "FloatToStr / snprintf %.17Le: 0.85".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Benchmark `name` is compared with benchmark `baseline` (their names as registered).
  void Compare(std::string name, std::string baseline) {
    pairs_.emplace_back(std::move(name), std::move(baseline));
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median (reported after the single runs) is the figure.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Iteration && run.iterations > 0) || median) {
        nanoseconds_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nRatios of CPU time per call:\n");
    for (const auto& [name, baseline] : pairs_) {
      const auto a = nanoseconds_.find(name);
      const auto b = nanoseconds_.find(baseline);
      if (a == nanoseconds_.end() || b == nanoseconds_.end() || b->second <= 0) continue;
      std::printf("  %-36s / %-28s %6.2f\n", name.c_str(), baseline.c_str(), a->second / b->second);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::map<std::string, double> nanoseconds_;
};
