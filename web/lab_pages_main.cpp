// SPDX-License-Identifier: GPL-3.0-or-later
// labpages SITE TEMPLATE FORM1_STYLE FORM1_SCRIPT [NAME NAME_RU COMMENT_RU]...: writes into
// the folder SITE the web pages' window data of the named labs, in the order given
// (labs-data.js), the desktop's look that the pages draw with (look.css), each lab's page
// (NAME.html, from TEMPLATE with its identification window, FORM1_STYLE and FORM1_SCRIPT
// inside) and the pages' policy as a server's header (content-security-policy.txt). Run by
// the build; links no toolkit.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "all_labs.h"
#include "lab_page.h"
#include "window_data.h"

namespace {

std::string ReadFile(const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in) throw std::runtime_error(std::string("cannot read ") + file);
  return text;
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace physlabs;
  if (argc < 5 || (argc - 5) % 3 != 0) {
    std::fprintf(stderr, "usage: labpages SITE TEMPLATE FORM1_STYLE FORM1_SCRIPT [NAME NAME_RU COMMENT_RU]...\n");
    return 2;
  }
  std::vector<web::LabListing> listings;
  for (int i = 5; i + 2 < argc; i += 3) {
    const LabDefinition* found = nullptr;
    for (const LabDefinition* lab : AllLabs()) {
      if (lab->Table.Name == argv[i]) found = lab;
    }
    if (found == nullptr) {
      std::fprintf(stderr, "labpages: no lab named %s\n", argv[i]);
      return 2;
    }
    listings.push_back({found, argv[i + 1], argv[i + 2]});
  }
  try {
    const web::PageSources sources{ReadFile(argv[2]), ReadFile(argv[3]), ReadFile(argv[4])};
    const std::string site = argv[1];
    std::vector<std::pair<std::string, std::string>> outputs = {
        {site + "/labs-data.js", web::WindowDataScript(listings)},
        {site + "/look.css", web::SystemLookStyleSheet()}};
    std::vector<web::LabPage> pages;
    for (const web::LabListing& listing : listings) {
      pages.push_back(web::WriteLabPage(sources, listing));
      outputs.emplace_back(site + "/" + listing.Lab->Table.Name + ".html", pages.back().Html);
    }
    outputs.emplace_back(site + "/content-security-policy.txt", web::HeaderPolicy(sources, pages) + "\n");
    for (const auto& [file, text] : outputs) {
      std::ofstream out(file, std::ios::binary);
      out << text;
      out.close();
      if (!out) throw std::runtime_error("cannot write " + file);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "labpages: %s\n", failure.what());
    return 1;
  }
  return 0;
}
