// SPDX-License-Identifier: GPL-3.0-or-later
#include "parallel_records.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace physlabs::labkey {

void WriteRecordsInParallel(std::size_t count, const RecordFunction& record,
                            const FlushFunction& flush) {
  constexpr std::size_t kBatch = 2048;
  const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> batches(threads);
  std::vector<std::exception_ptr> failures(threads);
  std::string out;
  for (std::size_t start = 0; start < count; start += threads * kBatch) {
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
      const std::size_t from = std::min(count, start + t * kBatch);
      const std::size_t to = std::min(count, from + kBatch);
      workers.emplace_back([&, t, from, to] {
        batches[t].clear();
        try {
          for (std::size_t i = from; i < to; ++i) record(i, batches[t]);
        } catch (...) {
          failures[t] = std::current_exception();
        }
      });
    }
    workers.clear();  // joins
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    for (const std::string& batch : batches) out += batch;
    flush(out);
    out.clear();
  }
}

}  // namespace physlabs::labkey
