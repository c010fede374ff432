// SPDX-License-Identifier: GPL-3.0-or-later
// A build without libxlsxwriter (WebAssembly, until the library is built for it): every other
// form of the key, and a clear word for xlsx.
#include "failure.h"
#include "spreadsheet.h"

namespace physlabs::labkey {

void WriteSpreadsheet(const std::vector<SpreadsheetSheet>&, const TFormatSettings&, const std::string&) {
  throw Failure("this build of labkey writes no xlsx: it was built without libxlsxwriter");
}

}  // namespace physlabs::labkey
