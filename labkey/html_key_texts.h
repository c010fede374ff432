// SPDX-License-Identifier: GPL-3.0-or-later
// The printed key's own texts in Russian (html_key_texts.cpp): why a table gives no result.
#pragma once

#include <string>
#include <string_view>

namespace physlabs::labkey {

// Why a table gives no result, in Russian: "η получается бесконечным или неопределённым: по
// этой таблице результата нет". A reason it does not know stays as it is.
std::string RussianProblem(const std::string& problem);

}  // namespace physlabs::labkey
