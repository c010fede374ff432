// SPDX-License-Identifier: GPL-3.0-or-later
// labwebdata OUTPUT [NAME NAME_RU COMMENT_RU]...: writes the web pages' window data of the
// named labs, in the order given, to OUTPUT. Run by the build; links no toolkit.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "all_labs.h"
#include "window_data.h"

int main(int argc, char* argv[]) {
  using namespace physlabs;
  if (argc < 2 || (argc - 2) % 3 != 0) {
    std::fprintf(stderr, "usage: labwebdata OUTPUT [NAME NAME_RU COMMENT_RU]...\n");
    return 2;
  }
  std::vector<web::LabListing> listings;
  for (int i = 2; i + 2 < argc; i += 3) {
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
  std::ofstream out(argv[1], std::ios::binary);
  out << web::WindowDataScript(listings);
  out.close();
  if (!out) {
    std::fprintf(stderr, "labwebdata: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
