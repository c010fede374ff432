// SPDX-License-Identifier: GPL-3.0-or-later
// labwebdata SCRIPT STYLESHEET [NAME NAME_RU COMMENT_RU]...: writes the web pages' window
// data of the named labs, in the order given, to SCRIPT, and the desktop's look that the pages
// draw with to STYLESHEET. Run by the build; links no toolkit.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "all_labs.h"
#include "window_data.h"

int main(int argc, char* argv[]) {
  using namespace physlabs;
  if (argc < 3 || (argc - 3) % 3 != 0) {
    std::fprintf(stderr, "usage: labwebdata SCRIPT STYLESHEET [NAME NAME_RU COMMENT_RU]...\n");
    return 2;
  }
  std::vector<web::LabListing> listings;
  for (int i = 3; i + 2 < argc; i += 3) {
    const LabDefinition* found = nullptr;
    for (const LabDefinition* lab : AllLabs()) {
      if (lab->Table.Name == argv[i]) found = lab;
    }
    if (found == nullptr) {
      std::fprintf(stderr, "labwebdata: no lab named %s\n", argv[i]);
      return 2;
    }
    listings.push_back({found, argv[i + 1], argv[i + 2]});
  }
  const std::pair<const char*, std::string> outputs[] = {{argv[1], web::WindowDataScript(listings)},
                                                         {argv[2], web::SystemLookStyleSheet()}};
  for (const auto& [file, text] : outputs) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
      std::fprintf(stderr, "labwebdata: cannot write %s\n", file);
      return 1;
    }
  }
  return 0;
}
