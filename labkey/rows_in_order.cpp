// SPDX-License-Identifier: GPL-3.0-or-later
#include "rows_in_order.h"

namespace physlabs::labkey {

// Reuses one string for all rows, cleared before each, so a row callback may append and flush
// receives exactly one row.
void WriteRowsInOrder(std::size_t count, const std::function<void(std::size_t i, std::string& out)>& row,
                      const std::function<void(std::string& text)>& flush) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text.clear();
    row(i, text);
    flush(text);
  }
}

}  // namespace physlabs::labkey
