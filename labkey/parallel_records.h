// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace physlabs::labkey {

// Appends the text of record i to `out`.
using RecordFunction = std::function<void(std::size_t i, std::string& out)>;
// Takes the text of the next records, a batch at a time in their order.
using FlushFunction = std::function<void(std::string& text)>;

// Every record is a fresh start of its own, so the records 0..count-1 are made on all
// processors at once (in the calling thread alone where there are no threads), in rounds of
// batches, and flushed in order after each round. A failure
// in a worker thread ends the run without a terminate: the round's threads are joined, the
// records before the round stay flushed, and the first failure of the round is rethrown here.
void WriteRecordsInParallel(std::size_t count, const RecordFunction& record,
                            const FlushFunction& flush);

// each(i) for every i of 0..count-1 on all processors at once, in any order: each thread takes
// the next few indices as it finishes its last, so that indices of very unequal cost (a line
// on the roster, one given the nearest name) keep every processor busy to the end. A failure
// stops the handing out and the first is rethrown here once every thread is joined.
void RunIndicesInParallel(std::size_t count, const std::function<void(std::size_t i)>& each);

}  // namespace physlabs::labkey
