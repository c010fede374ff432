// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page's list of the conventions' settings is written from their definitions: each
// setting's name, comment, default and the other values that courses take. A definition that
// the page lacks or words otherwise fails here;
//   PHYSLABS_WRITE_MAN_PAGE=1 build/bin/labkey_key_tests --gtest_filter='ManPage*'
// writes the list into docs/man/labkey.1.in anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "read_file.h"
#include "results_of_lab.h"

namespace physlabs::labkey {
namespace {

const std::string kManPage = PHYSLABS_SOURCE_DIR "/docs/man/labkey.1.in";
const std::string kBegin = ".\\\" The settings, written from their definitions (tests/labkey/man_page_settings_test.cpp).\n";
const std::string kEnd = ".\\\" The end of the settings.\n";

// A text as roff sets it: its backslashes and hyphen-minus escaped, a line that would start a
// request guarded.
std::string Roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out.starts_with(".") || out.starts_with("'") ? "\\&" + out : out;
}

// Each setting a tagged paragraph: its name, then its comment a sentence a line, then its values.
std::string SettingsList() {
  std::string out = kBegin;
  for (const results::SettingDefinition* definition : AllSettings()) {
    out += ".TP\n.B " + Roff(definition->Name) + "\n";
    const std::string& comment = definition->Comment;
    for (std::size_t start = 0; start < comment.size();) {
      std::size_t end = comment.find(". ", start);
      end = end == std::string::npos ? comment.size() : end + 1;
      out += Roff(comment.substr(start, end - start)) + "\n";
      start = end + 1;
    }
    const std::vector<std::string> others = results::OtherValues(*definition);
    out += Roff("Default " + results::ValuesText(definition->Defaults) +
                (others.empty() ? "" : "; others " + results::ValuesText(others)) + ".") +
           "\n";
  }
  return out + kEnd;
}

TEST(ManPage, ListsEverySettingAsItsDefinitionSaysIt) {
  std::string page = testing_support::ReadFile(kManPage);
  const std::size_t begin = page.find(kBegin), end = page.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << kManPage << " has no line\n" << kBegin;
  ASSERT_NE(end, std::string::npos) << kManPage << " has no line\n" << kEnd;
  const std::string written = page.substr(begin, end + kEnd.size() - begin), expected = SettingsList();
  if (std::getenv("PHYSLABS_WRITE_MAN_PAGE") != nullptr && written != expected) {
    page.replace(begin, written.size(), expected);
    std::ofstream(kManPage, std::ios::binary) << page;
    return;
  }
  EXPECT_EQ(written, expected) << "the list as the definitions give it:\n" << expected;
}

}  // namespace
}  // namespace physlabs::labkey
