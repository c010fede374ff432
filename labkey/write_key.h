// SPDX-License-Identifier: GPL-3.0-or-later
// The key of a list of identifications written in the form that the command line asks for, the
// same for labkey and for the teacher's page.
#pragma once

#include <string>
#include <vector>

#include "checked_output.h"
#include "command_line.h"
#include "format_settings.h"
#include "key_forms.h"
#include "rows_in_order.h"

namespace physlabs::labkey {

// For each of `texts` the click of "ВВОД" after a fresh start of the lab, to `output`: with
// --format xlsx the workbook, otherwise the form's text (text, tsv, csv, json, html), begun,
// a record per identification, ended. `results` null: the tables alone.
void WriteKey(const Options& options, const std::vector<std::string>& texts, const TFormatSettings& format,
              const ResultsContext* results, KeyOutput& output, const RowsWriter& rows = WriteRowsInOrder);

}  // namespace physlabs::labkey
