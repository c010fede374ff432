// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "exceptions.h"
#include "float_to_str.h"
#include "lab_click.h"
#include "error_box_texts.h"

namespace physlabs {
namespace {

// A lab that writes the first header, draws once, then fails on a text "fail".
void DrawThenFail(const std::string& text, TRand& rand, TLabTable& table, const LabContext& context) {
  table.Cells[1][0] = MeasurementHeader(1);
  table.Cells[1][1] = ValueCell(IntToStr(rand.Next()));
  context.MathErrors.ShowMathError("pow: OVERFLOW error");
  if (text == "fail") throw EOverflow();
  if (text == "other") throw std::logic_error("not of the programs' kind");
  if (text.starts_with("text")) throw EConvertError(NotAFloatMessage(text));
}

LabTableDefinition DrawThenFailLab() {
  return {.RowLabels = {"A", "B", "C"}, .GenerateTable = DrawThenFail};
}

TEST(ClickAfterStartup, ReportsAFailureWithItsFullStopAndKeepsTheCellsWrittenBeforeIt) {
  const ClickOutcome click = ClickAfterStartup(DrawThenFailLab(), "fail", TFormatSettings::Russian());
  EXPECT_EQ(click.Error, OverflowBox());
  EXPECT_EQ(click.Table.Cells[1][0], "     1");
  EXPECT_EQ(click.Table.Cells[1][1], "   130");
  EXPECT_EQ(click.Table.Cells[0][2], "B");
  EXPECT_EQ(click.Notices, std::vector<std::string>{"pow: OVERFLOW error"});
}

// The whole message, as the key writes it and the box receives it: a NUL byte of the quoted
// text does not cut it short.
TEST(ClickAfterStartup, ReportsTheWholeMessageOfATextWithANulByte) {
  const std::string text("text\0after", 10);
  const ClickOutcome click = ClickAfterStartup(DrawThenFailLab(), text, TFormatSettings::Russian());
  EXPECT_EQ(click.Error, NotAFloatBox(text));
}

// A failed click must not shift the sequence: the corrected text gets a fresh start's table.
TEST(GenerateTableForClick, LeavesTheGeneratorAsBeforeAFailedClick) {
  const LabTableDefinition lab = DrawThenFailLab();
  const ClickOutcome failed = ClickAfterStartup(lab, "fail", TFormatSettings::Russian());
  EXPECT_EQ(failed.Rand, TRand::AtStartup());

  const ClickOutcome succeeded = ClickAfterStartup(lab, "fine", TFormatSettings::Russian());
  EXPECT_FALSE(succeeded.Error);
  EXPECT_NE(succeeded.Rand, TRand::AtStartup());
}

// The retry on the same program, as the web page's session makes it: the boxes are the retry's
// own, and the generator gives the fresh start's draw.
TEST(ClickOnProgram, ReplacesTheLastClicksBoxesAndRetriesFromTheSameGenerator) {
  const LabTableDefinition lab = DrawThenFailLab();
  ClickOutcome program = ClickAfterStartup(lab, "fail", TFormatSettings::Russian());
  ASSERT_TRUE(program.Error);
  ClickOnProgram(lab, "fine", TFormatSettings::Russian(), program);
  EXPECT_FALSE(program.Error);
  EXPECT_EQ(program.Notices, std::vector<std::string>{"pow: OVERFLOW error"});
  EXPECT_EQ(program.Table, ClickAfterStartup(lab, "fine", TFormatSettings::Russian()).Table);
  EXPECT_EQ(program.Rand, ClickAfterStartup(lab, "fine", TFormatSettings::Russian()).Rand);
}

TEST(GenerateTableForClick, RestoresTheGeneratorForFailuresOfAnyKindAndPassesThemOn) {
  const LabTableDefinition lab = DrawThenFailLab();
  TRand rand = TRand::AtStartup();
  TLabTable table;
  struct : MathErrorSink {
    void ShowMathError(const std::string&) override {}
  } silent;
  const TFormatSettings format = TFormatSettings::Russian();
  EXPECT_THROW(GenerateTableForClick(lab, "other", rand, table, {format, silent}), std::logic_error);
  EXPECT_EQ(rand, TRand::AtStartup());
}

}  // namespace
}  // namespace physlabs
