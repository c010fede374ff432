// SPDX-License-Identifier: GPL-3.0-or-later
// table_time: the time of one whole click of each lab, in nanoseconds, one "LAB NS" line each,
// with nothing but the C++ library, so that the same program runs natively and as WebAssembly
// under Node.js (bench/wasm-cost.sh prints the two side by side). The figure is the fastest of
// five rounds of at least 0.2 s each.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "all_lab_tables.h"
#include "one_click.h"

namespace {

using Clock = std::chrono::steady_clock;

// Something the compiler cannot prove unused.
volatile std::size_t sink = 0;

double NanosecondsPerClick(const physlabs::bench::OneClick& click) {
  for (int i = 0; i < 20; ++i) sink = sink + click.Run().Cells[1][1].size();  // warm-up
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    for (long runs = 16;; runs *= 2) {
      const Clock::time_point start = Clock::now();
      for (long i = 0; i < runs; ++i) sink = sink + click.Run().Cells[1][1].size();
      const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
      if (elapsed.count() >= 2e8) {
        best = std::min(best, elapsed.count() / static_cast<double>(runs));
        break;
      }
    }
  }
  return best;
}

}  // namespace

int main() {
  for (const physlabs::LabTableDefinition* lab : physlabs::AllLabTables()) {
    std::printf("%s %.0f\n", lab->Name.c_str(), NanosecondsPerClick(physlabs::bench::OneClick(*lab)));
  }
  return 0;
}
