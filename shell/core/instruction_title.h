// SPDX-License-Identifier: GPL-3.0-or-later
// The name by which a screen reader knows a lab's instruction, on every face.
#pragma once

#include <string>
#include <vector>

namespace physlabs {

// The instruction's title: its first lines up to the first empty one after them, each line's
// runs of blanks made one and its ends trimmed, joined by a blank. The desktop's memo and the
// web page's take it as their accessible name, so that a lab's instruction has one name.
//   {"   Краткая инструкция к выполнению ", "     работы", "", "…"}
//     -> "Краткая инструкция к выполнению работы"
std::string InstructionTitle(const std::vector<std::string>& lines);

}  // namespace physlabs
