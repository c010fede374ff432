// SPDX-License-Identifier: GPL-3.0-or-later
// How a key or a gradebook gets its rows written: labkey on all processors, the teacher's page
// in its one thread; the text is the same either way.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace physlabs::labkey {

// Makes the texts of the rows 0..count-1 by row(i, out) and hands them to flush in their order,
// a batch at a time (labkey's WriteRecordsInParallel has this shape).
using RowsWriter = std::function<void(std::size_t count, const std::function<void(std::size_t i, std::string& out)>& row,
                                      const std::function<void(std::string& text)>& flush)>;
// In the calling thread, one row at a time.
void WriteRowsInOrder(std::size_t count, const std::function<void(std::size_t i, std::string& out)>& row,
                      const std::function<void(std::string& text)>& flush);

}  // namespace physlabs::labkey
