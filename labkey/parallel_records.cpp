// SPDX-License-Identifier: GPL-3.0-or-later
#include "parallel_records.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace physlabs::labkey {
namespace {

// The threads that make records: one a processor, or the calling thread alone where the
// platform has no threads (WebAssembly built without them).
std::size_t RecordThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

// Threads joined when they go out of scope, however the scope is left.
class JoinedThreads {
 public:
  JoinedThreads() = default;
  JoinedThreads(const JoinedThreads&) = delete;
  JoinedThreads& operator=(const JoinedThreads&) = delete;
  ~JoinedThreads() {
    for (std::thread& thread : threads_) thread.join();
  }
  template <class Work>
  void Start(Work work) {
    threads_.emplace_back(std::move(work));
  }

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

void WriteRecordsInParallel(std::size_t count, const RecordFunction& record,
                            const FlushFunction& flush) {
  constexpr std::size_t kBatch = 2048;
  const std::size_t threads = RecordThreads();
  std::vector<std::string> batches(threads);
  std::vector<std::exception_ptr> failures(threads);
  for (std::size_t start = 0; start < count; start += threads * kBatch) {
    const auto batch = [&, start](std::size_t t) {
      const std::size_t from = std::min(count, start + t * kBatch);
      const std::size_t to = std::min(count, from + kBatch);
      batches[t].clear();
      try {
        for (std::size_t i = from; i < to; ++i) record(i, batches[t]);
      } catch (...) {
        failures[t] = std::current_exception();
      }
    };
    {
      // The calling thread makes the round's first batch.
      JoinedThreads workers;
      for (std::size_t t = 1; t < threads; ++t) workers.Start([&batch, t] { batch(t); });
      batch(0);
    }
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    // Each batch as it is: joined into one text, a round's records would be copied once more.
    for (std::string& text : batches) flush(text);
  }
}

void RunIndicesInParallel(std::size_t count, const std::function<void(std::size_t i)>& each) {
  // Small enough that the last indices spread over every thread, large enough that the counter
  // is not fought over.
  constexpr std::size_t kTake = 64;
  const std::size_t threads = std::min(RecordThreads(), (count + kTake - 1) / kTake);
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> failures(std::max<std::size_t>(threads, 1));
  const auto work = [&](std::size_t t) {
    try {
      for (;;) {
        const std::size_t from = next.fetch_add(kTake, std::memory_order_relaxed);
        if (from >= count) return;
        for (std::size_t i = from; i < std::min(count, from + kTake); ++i) each(i);
      }
    } catch (...) {
      failures[t] = std::current_exception();
      next.store(count, std::memory_order_relaxed);
    }
  };
  {
    JoinedThreads workers;
    for (std::size_t t = 1; t < threads; ++t) workers.Start([&work, t] { work(t); });
    work(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace physlabs::labkey
