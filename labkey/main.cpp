// SPDX-License-Identifier: GPL-3.0-or-later
// labkey: the teacher's answer key. For each identification it prints the table that a fresh
// start of the lab's program shows after "ВВОД" with that text, computed by the programs' own
// core and labs.
#include <algorithm>
#include <cstdio>
#include <thread>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "all_labs.h"
#include "command_line.h"
#include "format_settings.h"
#include "key_writers.h"
#include "lab_click.h"
#include "utf8.h"

namespace physlabs::labkey {
namespace {

// One identification a line; the line's end ("\n", or "\r\n") is not part of it.
std::vector<std::string> ReadLines(std::istream& in) {
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsValidUtf8(line)) {
      throw UsageError("line " + std::to_string(lines.size() + 1) + " of standard input is not valid UTF-8");
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> AllEndings() {
  std::vector<std::string> endings;
  for (int n = 0; n < 100; ++n) endings.push_back({static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)});
  return endings;
}

// Every record is a fresh start of its own, so the records are computed on all processors at
// once, in batches, and written in input order.
void WriteRecords(const LabDefinition& lab, const TFormatSettings& format, const KeyWriter& writer,
                  const std::vector<std::string>& texts, std::string& out) {
  constexpr std::size_t kBatch = 2048;
  const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> batches(threads);
  for (std::size_t start = 0; start < texts.size(); start += threads * kBatch) {
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
      const std::size_t from = std::min(texts.size(), start + t * kBatch);
      const std::size_t to = std::min(texts.size(), from + kBatch);
      workers.emplace_back([&, t, from, to] {
        batches[t].clear();
        for (std::size_t i = from; i < to; ++i) {
          writer.Record(i, texts[i], ClickAfterStartup(lab, texts[i], format), batches[t]);
        }
      });
    }
    workers.clear();  // joins
    for (const std::string& batch : batches) out += batch;
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
}

int Run(const std::vector<std::string>& arguments) {
  const Options options = ParseCommandLine(arguments, AllLabs());
  if (options.Help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  TFormatSettings format = FormatSettingsFromUserLocale();
  if (options.DecimalSeparator) format.DecimalSeparator = *options.DecimalSeparator;
  if (options.ThousandSeparator) format.ThousandSeparator = *options.ThousandSeparator;

  const std::vector<std::string> texts =
      options.All ? AllEndings() : !options.Texts.empty() ? options.Texts : ReadLines(std::cin);

  const auto writer = MakeKeyWriter(options.Format, *options.Lab);
  std::string out;
  writer->Begin(out);
  WriteRecords(*options.Lab, format, *writer, texts, out);
  writer->End(texts.size(), out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace
}  // namespace physlabs::labkey

int main(int argc, char* argv[]) {
  std::ios::sync_with_stdio(false);
  try {
    return physlabs::labkey::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const physlabs::labkey::UsageError& e) {
    std::fprintf(stderr, "labkey: %s\n%s", e.what(), physlabs::labkey::kUsage);
    return 2;
  }
}
