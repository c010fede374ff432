// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "application_texts.h"
#include "str_to_float.h"

namespace physlabs {
namespace {

// Checks the texts the user sees: the title and file name taken from a program path, and the
// wording of the error box. The string form of ErrorBoxText is tested alone for its closing full
// stop. ShownRejection then passes a real StrToFloat failure through the exception form, so the
// tables after it check the parser's message and the box's treatment of the quoted text together.
TEST(ApplicationTitle, CutsAtTheFirstDotAndLowersAllButTheFirstLetter) {
  EXPECT_EQ(ApplicationTitle("LAB1.EXE"), "Lab1");
  EXPECT_EQ(ApplicationTitle("/usr/bin/plate"), "plate");
  // The directory goes first, so the dot in "x.y" cuts nothing; "PhotoCell.tar.gz" is then cut at
  // its first dot and its inner C lowered.
  EXPECT_EQ(ApplicationTitle("/opt/x.y/PhotoCell.tar.gz"), "Photocell");
  EXPECT_EQ(ApplicationTitle("ЛАБА5"), "Лаба5");
  // Nothing stands before the first dot of ".hidden", so the title is empty.
  EXPECT_EQ(ApplicationTitle("/tmp/.hidden"), "");
}

// Unlike the title, the file name keeps its extension and its case.
TEST(ExecutableFileName, DropsTheDirectoryOnly) {
  EXPECT_EQ(ExecutableFileName("/usr/bin/plate"), "plate");
  EXPECT_EQ(ExecutableFileName("PLATE.EXE"), "PLATE.EXE");
}

// The last character decides: "e" (0x65) sorts after "." (0x2E) and gets the stop, while "."
// itself does not, so no message ends in two.
TEST(ErrorBoxText, AppendsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(ErrorBoxText("'abc' is not a valid floating point value"),
            "'abc' is not a valid floating point value.");
  EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
  // The last UTF-8 byte here is 0xBE; compared as a signed char it would be negative, sort before
  // "." and lose the stop.
  EXPECT_EQ(ErrorBoxText("Готово"), "Готово.");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("'abc'"), "'abc'");         // "'" sorts before "."
  EXPECT_EQ(ErrorBoxText("50%"), "50%");            // "%" sorts before "."
  EXPECT_EQ(ErrorBoxText(""), "");
}

// The error box's text of the conversion failure of `text`, as the programs and the key show it.
std::string ShownRejection(const std::string& text) {
  try {
    // The number is dropped, since only the exception matters.
    StrToFloat(text, TFormatSettings::Russian());
  } catch (const EConvertError& e) {
    return ErrorBoxText(e);
  }
  // No expected text equals this, so an input that parses by mistake fails its case.
  return "accepted";
}

TEST(ErrorBoxText, IsolatesTheStudentsTextAndShowsItsControlCharacters) {
  // Begins with the closing quote, so it follows the quoted text directly; the "empty" case drops
  // that quote with substr(1) because it has written both quotes itself.
  const std::string message = "' is not a valid floating point value.";
  // The isolates keep right-to-left text from reordering the message around it. Printable ASCII
  // goes without them.
  const std::string fsi = "\u2068", pdi = "\u2069";  // first strong isolate, pop isolate
  const struct {
    const char* Name;
    // A std::string, not a C string, because the NUL case must keep its full length of 3.
    std::string Text;
    std::string Shown;
  } cases[] = {
      {"printable ASCII as it is", "a<b>1 000", "'a<b>1 000" + message},
      {"empty", "", "''" + message.substr(1)},
      {"right-to-left override", "\u202E37", "'" + fsi + "<U+202E>37" + pdi + message},
      {"another script", "\u05E9\u05DC\u05D5\u05DD", "'" + fsi + "\u05E9\u05DC\u05D5\u05DD" + pdi + message},
      {"Cyrillic", "тридцать", "'" + fsi + "тридцать" + pdi + message},
      {"a tab and a line feed", "3\t7\n", "'" + fsi + "3<U+0009>7<U+000A>" + pdi + message},
      {"NUL, the whole text kept", std::string("1\0" "2", 3), "'" + fsi + "1<U+0000>2" + pdi + message},
      {"DEL and a C1 control", "\x7F\u0085", "'" + fsi + "<U+007F><U+0085>" + pdi + message},
      {"the student's own isolates", "\u2069\u2066x", "'" + fsi + "<U+2069><U+2066>x" + pdi + message},
      {"marks and embeddings", "\u200F\u061C\u202A", "'" + fsi + "<U+200F><U+061C><U+202A>" + pdi + message},
      {"line and paragraph separators", "1\u20282\u2029", "'" + fsi + "1<U+2028>2<U+2029>" + pdi + message},
      // copied from a web page or a PDF: invisible, and the number looks right
      {"zero width space, soft hyphen, word joiner", "3\u200B7\u00AD\u2060",
       "'" + fsi + "3<U+200B>7<U+00AD><U+2060>" + pdi + message},
      {"zero width joiner, grapheme joiner, byte order mark", "\uFEFF3\u200D\u034F7",
       "'" + fsi + "<U+FEFF>3<U+200D><U+034F>7" + pdi + message},
      {"Arabic number sign, variation selector, tag, Hangul filler", "\u06003\uFE0F\U000E0041\u3164",
       "'" + fsi + "<U+0600>3<U+FE0F><U+E0041><U+3164>" + pdi + message},
      {"visible neighbours stay", "\u00A0\u2010\u200A\u0301", "'" + fsi + "\u00A0\u2010\u200A\u0301" + pdi + message},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownRejection(c.Text), c.Shown) << c.Name;
  // A failure that quotes no text gets the full stop and nothing else.
  EXPECT_EQ(ErrorBoxText(EOverflow()), "Floating point overflow.");
}

// Up to 256 characters are quoted whole; beyond that the first 128 and the last 128 stay, with the
// count of the rest between them.
TEST(ErrorBoxText, ShortensALongQuotedTextInItsMiddle) {
  const std::string message = "' is not a valid floating point value.";
  const std::string fsi = "\u2068", pdi = "\u2069";
  const std::string whole(256, 'x');  // the longest quoted whole
  EXPECT_EQ(ShownRejection(whole), "'" + whole + message);
  // 128 characters, then 44 left out, then the last 128, one shown by number
  const std::string head = std::string(127, '1') + "ж";
  // The zero width space counts as one character of the 128, though its shown form <U+200B> takes
  // eight.
  const std::string tail = std::string(127, '2') + "\u200B";
  // The middle is 43 + 1 = 44 characters but 45 bytes, so a count by bytes would fail here.
  EXPECT_EQ(ShownRejection(head + std::string(43, 'y') + "я" + tail),
            "'" + fsi + head + "\u2026<44 characters left out>\u2026" + std::string(127, '2') + "<U+200B>" + pdi +
                message);
  // a megabyte pasted: what a message box can show
  std::string megabyte(1 << 20, '7');
  // The letter makes the text invalid as a number; at index 1000 it falls in the part left out, so
  // both ends show sevens only.
  megabyte[1000] = 'a';
  // 1048576 - 256 = 1048320 are left out. The isolates appear although the input is plain ASCII,
  // because it was shortened.
  EXPECT_EQ(ShownRejection(megabyte), "'" + fsi + std::string(128, '7') + "\u2026<1048320 characters left out>\u2026" +
                                          std::string(128, '7') + pdi + message);
  // a malformed byte counts as one character
  EXPECT_EQ(ShownRejection(std::string(128, 'a') + "\xFF" + std::string(128, 'b')),
            "'" + fsi + std::string(128, 'a') + "\u2026<1 character left out>\u2026" + std::string(128, 'b') + pdi +
                message);
}

}  // namespace
}  // namespace physlabs
