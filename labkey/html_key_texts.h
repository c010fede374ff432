// SPDX-License-Identifier: GPL-3.0-or-later
// The printed key's own texts in Russian (html_key_texts.cpp).
#pragma once

#include <string>
#include <string_view>

namespace physlabs::labkey {

// What a setting of the worked results means, in Russian; empty for a name it does not know.
std::string_view RussianSettingMeaning(std::string_view name);

// Why a table gives no result, in Russian: "η получается бесконечным или неопределённым: по
// этой таблице результата нет". A reason it does not know stays as it is.
std::string RussianProblem(const std::string& problem);

}  // namespace physlabs::labkey
