// SPDX-License-Identifier: GPL-3.0-or-later
// "labkey check": the results that students report, graded against the key. The functions
// take texts and give the gradebook as data; reading files and writing the gradebook is the
// caller's (the command line, the teacher's page).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check_roster.h"
#include "check_settings.h"
#include "gradebook.h"
#include "identification_list.h"
#include "key_forms.h"

namespace physlabs::labkey {

// Runs each(0) .. each(count - 1), in any order and on any threads.
using IndexRunner = std::function<void(std::size_t count, const std::function<void(std::size_t)>& each)>;
void RunInOrder(std::size_t count, const std::function<void(std::size_t)>& each);

// What the check grades with: the lab, the key's format and its conventions with every
// alternative they list, the check's own settings, and the group's list where one is given.
struct CheckInput {
  const LabTableDefinition& Lab;
  const TFormatSettings& Format;
  const ResultsContext& Results;
  CheckSettings Settings;
  const Roster* GroupList = nullptr;  // none: every identification is taken
};

// The lines "identification,value,error[,value,error]" (the identification, then the value and
// the error of each result that a report states) graded one by one, then the identifications
// that stand on more than one line, and the roster's students with no line.
//
// A reported (value, error) is accepted when some combination of the conventions'
// alternatives gives that error by its rounding rule and the value is that combination's value
// rounded to the error's last digit, each written to that digit.
Gradebook CheckReportedResults(const CheckInput& input, std::string_view reported, const LineDecoder& decoder,
                               const IndexRunner& run = RunInOrder);

}  // namespace physlabs::labkey
