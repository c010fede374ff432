// SPDX-License-Identifier: GPL-3.0-or-later
// The answer key's records made on all processors: in order, and a failure in a worker thread
// reaches the caller instead of ending the process.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "parallel_records.h"

namespace physlabs::labkey {
namespace {

// More records than one round of batches takes on any machine of up to 48 processors.
constexpr std::size_t kCount = 100'000;

std::string RecordText(std::size_t i) { return std::to_string(i) + "\n"; }

std::string AllRecords(std::size_t count) {
  std::string all;
  for (std::size_t i = 0; i < count; ++i) all += RecordText(i);
  return all;
}

TEST(WriteRecordsInParallel, FlushesEveryRecordInOrder) {
  std::string flushed;
  int flushes = 0;
  WriteRecordsInParallel(
      kCount, [](std::size_t i, std::string& out) { out += RecordText(i); },
      [&](std::string& text) {
        flushed += text;
        ++flushes;
      });
  EXPECT_EQ(flushed, AllRecords(kCount));
  EXPECT_GT(flushes, 0);

  bool flushedNothing = true;
  WriteRecordsInParallel(
      0, [](std::size_t, std::string&) { ADD_FAILURE() << "a record of none"; },
      [&](std::string&) { flushedNothing = false; });
  EXPECT_TRUE(flushedNothing);
}

TEST(WriteRecordsInParallel, HandsAWorkersFailureToTheCallerAfterTheRecordsBeforeItsRound) {
  constexpr std::size_t kFailing = 70'000;
  std::string flushed;
  EXPECT_THROW(WriteRecordsInParallel(
                   kCount,
                   [](std::size_t i, std::string& out) {
                     if (i == kFailing) throw std::logic_error("not of the programs' kind");
                     out += RecordText(i);
                   },
                   [&](std::string& text) { flushed += text; }),
               std::logic_error);
  // Whole rounds only, all of them before the failing record.
  EXPECT_EQ(flushed, AllRecords(kFailing).substr(0, flushed.size()));
  EXPECT_TRUE(flushed.empty() || flushed.back() == '\n');
}

TEST(RunIndicesInParallel, RunsEveryIndexOnceAndNoneOfNone) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{65}, kCount}) {
    const auto runs = std::make_unique<std::atomic<int>[]>(count + 1);
    RunIndicesInParallel(count, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << i << " of " << count;
    EXPECT_EQ(runs[count].load(), 0) << count;
  }
}

TEST(RunIndicesInParallel, HandsAWorkersFailureToTheCallerAndStopsHandingOut) {
  std::atomic<std::size_t> ran{0};
  EXPECT_THROW(RunIndicesInParallel(kCount,
                                    [&](std::size_t i) {
                                      if (i == 1'000) throw std::logic_error("not of the programs' kind");
                                      ran.fetch_add(1);
                                    }),
               std::logic_error);
  EXPECT_LT(ran.load(), kCount - 1);
}

}  // namespace
}  // namespace physlabs::labkey
