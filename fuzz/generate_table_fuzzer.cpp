// SPDX-License-Identifier: GPL-3.0-or-later
// One lab's GenerateTable on an arbitrary text, from an arbitrary generator state, under both
// separators. A click gives either the whole table, or one of the programs' own failures with
// exactly the cells written before it (a prefix in writing order) and the generator as it
// was before the click. The same click twice gives the same result.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include LAB_HEADER
#include "exceptions.h"
#include "lab_click.h"

namespace {

using namespace physlabs;

class Notices final : public MathErrorSink {
 public:
  void ShowMathError(const std::string& text) override { Texts.push_back(text); }
  std::vector<std::string> Texts;
};

struct Click {
  TLabTable Table;
  TRand Rand{0};
  std::optional<std::string> Failure;
  std::vector<std::string> Notices;

  friend bool operator==(const Click&, const Click&) = default;
};

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: text of %zu bytes '%s'\n", what, text.size(), text.c_str());
  std::abort();
}

Click RunClick(const LabTableDefinition& lab, const std::string& text, TRand rand, const TFormatSettings& format) {
  Click click;
  WriteRowLabels(lab, click.Table);
  Notices notices;
  try {
    GenerateTableForClick(lab, text, rand, click.Table, LabContext{format, notices});
  } catch (const Exception& e) {
    click.Failure = e.Message();
  } catch (...) {
    Fail("a failure that is not of the programs' own kind", text);
  }
  click.Rand = rand;
  click.Notices = notices.Texts;
  return click;
}

void Check(const LabTableDefinition& lab, const std::string& text, TRand before, const TFormatSettings& format) {
  const Click click = RunClick(lab, text, before, format);
  if (!(RunClick(lab, text, before, format) == click)) Fail("the same click gave another result", text);

  TLabTable labels;
  WriteRowLabels(lab, labels);
  bool gap = false;  // an unwritten cell seen: every later one must be unwritten too
  for (int c = 0; c < TLabTable::kColumns; ++c) {
    for (int r = 0; r < TLabTable::kRows; ++r) {
      const std::string& cell = click.Table.Cells[c][r];
      if (c == 0) {
        if (cell != labels.Cells[c][r]) Fail("a row label changed", text);
        continue;
      }
      if (cell.empty()) {
        gap = true;
        continue;
      }
      if (gap) Fail("a cell written after one that was not", text);
      if (r == 0 && cell != MeasurementHeader(c)) Fail("a header cell is not its number", text);
      if (r > 0 && (cell.size() <= 3 || cell.compare(0, 3, "   ") != 0 || cell[3] == ' ')) {
        Fail("a value cell is not three blanks and a text", text);
      }
    }
  }
  if (!click.Failure && gap) Fail("a click without failure left cells unwritten", text);
  if (click.Failure && !(click.Rand == before)) Fail("a failed click moved the generator", text);
  if (click.Failure && click.Failure->empty()) Fail("a failure without a message", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first four bytes are the generator's state; the rest is the typed text.
  std::uint32_t seed = 0;
  const std::size_t seedBytes = size < 4 ? size : 4;
  std::memcpy(&seed, data, seedBytes);
  const std::string text(reinterpret_cast<const char*>(data) + seedBytes, size - seedBytes);
  const LabTableDefinition& lab = LAB_NAMESPACE::Table();
  Check(lab, text, TRand(seed), TFormatSettings::Russian());
  Check(lab, text, TRand(seed), TFormatSettings::English());
  return 0;
}
