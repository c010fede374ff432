// SPDX-License-Identifier: GPL-3.0-or-later
// The per-call cost of the conversions beside the C library calls they build on:
// FloatToStr and FloatToStrF beside snprintf("%.17Le") of the same values, StrToFloat beside
// strtold of the same texts.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "float_to_str.h"
#include "ratio_reporter.h"
#include "str_to_float.h"

namespace {

// Values such as the tables show (lengths, times, angles, currents), the results of
// extended arithmetic beside them, and a few far from 1.
const std::vector<long double>& Values() {
  // Built on the first call and shared afterwards; each benchmark makes that call before its
  // timing loop, so the construction is not timed.
  static const std::vector<long double> values = [] {
    // These are double literals widened to long double, so they carry a double's rounding, unlike
    // the values the loop below adds.
    std::vector<long double> v = {39.02, 8.9, 0.0123, 28.4137, 12345.678, 1.0 / 3, 1e-5, 97.2345,
                               0.005, 1e15, 6.02214076e23, 1.602176634e-19, 123456.7, 0.3,
                               99999.996, 1.53};
    // The cast comes first so that the division is not an integer one, which would give 0 for i
    // below 7: i = 1 gives 1.42857..., i = 2 gives 0.00285714....
    for (int i = 1; i <= 16; ++i) v.push_back(static_cast<long double>(i) / 7 * (i % 2 ? 10.0L : 0.01L));
    return v;
  }();
  return values;
}

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "37", " 37 ", "+37", "37.0", "3.7E1", "0", "99", "-5", "12345.678", "0.000123",
      "1.53", "6.02214076E23", "1E-5", "28.4137", "00", "1.602176634e-19"};
  return texts;
}

// Texts beyond the exact shortcut of StrToFloat (more than 19 digits, or far exponents).
const std::vector<std::string>& LongTexts() {
  static const std::vector<std::string> texts = {
      "3.14159265358979323846", "2.718281828459045235360", "1.602176634e-190",
      "6.02214076E230", "0.000012345678901234567890", "123456789012345678901234"};
  return texts;
}

// The texts above write a point, which strtold also expects in the C locale that main leaves in
// force.
const physlabs::TFormatSettings kSettings = physlabs::TFormatSettings::English();

// Each iteration converts the next of `inputs`, round and round, so that no one input's
// shortcut stands for all of them.
template <typename Input, typename Convert>
void EachInTurn(benchmark::State& state, const std::vector<Input>& inputs, Convert convert) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(inputs[i++ % inputs.size()]));
  }
}

void BM_FloatToStr(benchmark::State& state) {
  EachInTurn(state, Values(), [](long double value) { return physlabs::FloatToStr(value, kSettings); });
}

void BM_FloatToStrF_Fixed_5_2(benchmark::State& state) {
  EachInTurn(state, Values(),
             [](long double value) { return physlabs::FloatToStrF(value, physlabs::ffFixed, 5, 2, kSettings); });
}

void BM_FloatToStrF_Number_3_2(benchmark::State& state) {
  EachInTurn(state, Values(),
             [](long double value) { return physlabs::FloatToStrF(value, physlabs::ffNumber, 3, 2, kSettings); });
}

void BM_Snprintf_17Le(benchmark::State& state) {
  char text[64];
  EachInTurn(state, Values(), [&text](long double value) {
    const int length = std::snprintf(text, sizeof text, "%.17Le", value);
    benchmark::ClobberMemory();
    return length;
  });
}

void BM_StrToFloat(benchmark::State& state) {
  EachInTurn(state, Texts(), [](const std::string& text) { return physlabs::StrToFloat(text, kSettings); });
}

void BM_Strtold(benchmark::State& state) {
  EachInTurn(state, Texts(), [](const std::string& text) { return std::strtold(text.c_str(), nullptr); });
}

void BM_StrToFloat_Long(benchmark::State& state) {
  EachInTurn(state, LongTexts(), [](const std::string& text) { return physlabs::StrToFloat(text, kSettings); });
}

void BM_Strtold_Long(benchmark::State& state) {
  EachInTurn(state, LongTexts(), [](const std::string& text) { return std::strtold(text.c_str(), nullptr); });
}

// The registered name is the function's own, and main's pairs must spell it identically:
// PrintRatios silently skips a pair whose name has no result.
BENCHMARK(BM_FloatToStr);
BENCHMARK(BM_FloatToStrF_Fixed_5_2);
BENCHMARK(BM_FloatToStrF_Number_3_2);
BENCHMARK(BM_Snprintf_17Le);
BENCHMARK(BM_StrToFloat);
BENCHMARK(BM_Strtold);
BENCHMARK(BM_StrToFloat_Long);
BENCHMARK(BM_Strtold_Long);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // The first name is divided by the second, so a ratio below 1 means the conversion is faster
  // than the C call.
  reporter.Compare("BM_FloatToStr", "BM_Snprintf_17Le");
  reporter.Compare("BM_FloatToStrF_Fixed_5_2", "BM_Snprintf_17Le");
  reporter.Compare("BM_FloatToStrF_Number_3_2", "BM_Snprintf_17Le");
  reporter.Compare("BM_StrToFloat", "BM_Strtold");
  reporter.Compare("BM_StrToFloat_Long", "BM_Strtold_Long");
  // This run fills the times that PrintRatios reads, so it has to come first.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
