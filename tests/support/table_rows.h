// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a lab's table as a student reads it: a row's five value texts, checked for their
// three leading blanks and given without them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lab_table.h"

namespace physlabs::testing_support {

using Row = std::vector<std::string>;

inline Row ValuesOfRow(const TLabTable& table, int row) {
  Row values;
  for (int column = 1; column <= TLabTable::kMeasurements; ++column) {
    const std::string& cell = table.Cells[column][row];
    EXPECT_EQ(cell.substr(0, 3), "   ") << "cell [" << column << "][" << row << "]: '" << cell << "'";
    values.push_back(cell.size() >= 3 ? cell.substr(3) : cell);
  }
  return values;
}

inline Row Headers(const TLabTable& table) {
  Row headers;
  for (int column = 1; column <= TLabTable::kMeasurements; ++column) {
    headers.push_back(table.Cells[column][0]);
  }
  return headers;
}

inline const Row kAllHeaders{"     1", "     2", "     3", "     4", "     5"};

}  // namespace physlabs::testing_support
