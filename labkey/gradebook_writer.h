// SPDX-License-Identifier: GPL-3.0-or-later
// The gradebook of "labkey check" written in the form that the command line asks for, the same
// for labkey and for the teacher's page.
#pragma once

#include "checked_output.h"
#include "command_line.h"
#include "conventions.h"
#include "format_settings.h"
#include "gradebook.h"
#include "rows_in_order.h"

namespace physlabs::labkey {

// The gradebook to `output`: with --format xlsx a workbook of the gradebook's sheet "check LAB"
// and the course's conventions; otherwise csv, header first, or with --csv-dialect excel the csv
// as a Russian Excel opens it (a byte order mark, semicolons, the decimal comma).
void WriteGradebook(const Gradebook& gradebook, const Options& options, const TFormatSettings& format,
                    const results::Conventions& course, KeyOutput& output, const RowsWriter& rows = WriteRowsInOrder);

// The lines that could not be read and the summary "labkey check LAB: 3 accepted, ..." to
// standard error, after the gradebook. Returns the check's exit code: 1 where a line could not
// be read, otherwise 0. With Options::RussianShown, the same in Russian, as the page shows it.
int ReportGradebook(const Gradebook& gradebook, const Options& options);

}  // namespace physlabs::labkey
