// SPDX-License-Identifier: GPL-3.0-or-later
// The forms in which the answer key prints its records, one record per identification.
#pragma once

#include <memory>
#include <string>

#include "command_line.h"
#include "lab_click.h"

namespace physlabs::labkey {

// Appends to the caller's text; keeps no state, so that records can be written on several
// threads at once and joined in order.
class KeyWriter {
 public:
  virtual ~KeyWriter() = default;
  virtual void Begin(std::string& /*out*/) const {}
  // The record of the identification number `index` (0 for the first).
  virtual void Record(std::size_t index, const std::string& input, const ClickOutcome& outcome,
                      std::string& out) const = 0;
  virtual void End(std::size_t /*records*/, std::string& /*out*/) const {}
};

std::unique_ptr<KeyWriter> MakeKeyWriter(OutputFormat format, const LabTableDefinition& lab);

}  // namespace physlabs::labkey
