// SPDX-License-Identifier: GPL-3.0-or-later
// "labkey check": reported results against the key.
#pragma once

#include <string_view>

#include "identification_list.h"
#include "key_output.h"
#include "key_writers.h"

namespace physlabs::labkey {

// Reads lines "identification,value,error[,value,error]" (a header line naming
// "identification" is skipped; ";" separates where the first line holds one outside quotes) and writes one csv
// line per input line: line, identification, verdict, points, and per result the key's value
// and error, the deviation in percent and the reason. Each line that cannot be read and a
// one-line summary go to standard error. Returns 0, or 1 where a line could not be read.
int CheckReportedResults(const LabTableDefinition& lab, const TFormatSettings& format, const ResultsContext& results,
                         std::string_view input, const LineDecoder& decoder, KeyOutput& output);

}  // namespace physlabs::labkey
