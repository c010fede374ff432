// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the key for its command line, the same for labkey and for the teacher's page: the
// conventions, the key in its form with or without the worked results, the check and its
// gradebook. The two differ only in where the texts come from (standard input and files, or
// the texts that the page opened) and in where the work runs (all processors, or one thread).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "checked_output.h"
#include "command_line.h"
#include "format_settings.h"
#include "identification_list.h"
#include "rows_in_order.h"

namespace physlabs::labkey {

// What a run reads, each only when its command line asks for it.
struct KeySources {
  // The identifications of standard input, one a line, in the decoder's encoding.
  std::function<std::vector<std::string>(const LineDecoder& decoder)> Identifications;
  // Standard input as check reads it: the reported results.
  std::function<std::string()> Reported;
  // The texts of the files that --conventions and --roster name.
  std::function<std::string(const std::string& path)> Conventions;
  std::function<std::string(const std::string& path)> Roster;
};

// Where the key's records and check's lines are worked out.
struct KeyRunners {
  RowsWriter Rows = WriteRowsInOrder;
  IndexRunner Indices = RunInOrder;
};

// The run of a parsed command line other than --help and --version (a UsageError "no lab
// named" for them): --print-conventions, the key or check, to `output`, which is closed after
// its last write (before check's summary on standard error). `format` holds the separators
// where the command line gives none. Returns the exit code; throws what labkey reports.
int RunKey(const Options& options, TFormatSettings format, const KeySources& sources, KeyOutput& output,
           const KeyRunners& runners = {});

// A failed run as labkey reports it: the exit code, 2 for bad usage and for a mistake in the
// conventions file (FILE:LINE: what is wrong), otherwise 1, and the one line after "labkey: ".
struct RunFailure {
  int ExitCode;
  const char* Message;  // the exception's own text, valid while it is being handled
  bool BadUsage;        // the usage follows the line
};
// The failure being handled: call it inside a catch block.
RunFailure CurrentRunFailure();

}  // namespace physlabs::labkey
