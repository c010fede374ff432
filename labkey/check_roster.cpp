// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_roster.h"

#include <algorithm>

#include "utf8.h"

namespace physlabs::labkey {
namespace {

// The order of the tests matters: Ё (U+0401) lies inside the range Ѐ to Џ, so without its own test
// before that range it would become ё and not match е. А to Я stand 32 below their small letters,
// Ѐ to Џ stand 80 below theirs. A character outside these ranges is returned unchanged.
char32_t FoldedLetter(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c == U'Ё' || c == U'ё') return U'е';
  if (c >= U'А' && c <= U'Я') return c + 32;
  if (c >= U'Ѐ' && c <= U'Џ') return c + 80;  // Ukrainian and Belarusian capitals: Є, І, Ї, Ў
  return c;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// The Levenshtein distance of a and b, or limit + 1 when it exceeds limit.
std::size_t Distance(const std::u32string& a, const std::u32string& b, std::size_t limit) {
  // Each missing or extra letter costs one edit, so the distance is at least the difference in
  // length. Lengths 5 and 9 with a limit of 2 need no table.
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  // Two rows are enough, since a cell depends only on the row above and the cell to its left.
  // previous[j] is the distance between the first i - 1 letters of a and the first j letters of b.
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    std::size_t best = current[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      best = std::min(best, current[j]);
    }
    // The smallest value of a row never falls in later rows, so once it is over the limit the
    // final distance is too.
    if (best > limit) return limit + 1;
    std::swap(previous, current);
  }
  // The swap after each row leaves the finished one in previous. For an empty a this is still the
  // starting row, which gives b.size().
  return previous[b.size()];
}

}  // namespace

std::u32string FoldedIdentification(std::string_view identification) {
  std::u32string folded;
  while (!identification.empty()) {
    const Utf8Character c = DecodeUtf8Character(identification);
    const std::size_t length = std::max<std::size_t>(1, c.Length);
    // A byte that does not decode is kept as the code point of its own value and counts as one
    // byte long, so the loop moves on even through text that is not UTF-8.
    folded += c.Length == 0 ? static_cast<char32_t>(static_cast<unsigned char>(identification.front()))
                            : FoldedLetter(c.Code);
    identification.remove_prefix(length);
  }
  const auto first = std::find_if_not(folded.begin(), folded.end(), IsBlank);
  // base() points one past the last character that is not blank. When the text is all blanks,
  // first is the end and last the beginning, so the test below gives an empty string.
  const auto last = std::find_if_not(folded.rbegin(), folded.rend(), IsBlank).base();
  return first < last ? std::u32string(first, last) : std::u32string();
}

// The views in sorted_ point into the strings of names_, so names_ must not change after this. It
// keeps the order of the list, while Contains needs the sorted views for its binary search.
Roster::Roster(std::vector<std::string> names) : names_(std::move(names)) {
  sorted_.assign(names_.begin(), names_.end());
  std::sort(sorted_.begin(), sorted_.end());
}

// emplace leaves an existing key alone, so of entries that fold alike the first on the list is the
// one suggested.
void Roster::IndexFolded() const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    foldedNames_.push_back(FoldedIdentification(names_[i]));
    folded_.emplace(foldedNames_.back(), i);
    byLength_[foldedNames_.back().size()].push_back(i);
  }
}

// call_once lets one thread build the index while others wait. After that the index is only read,
// so later calls need no lock.
std::optional<std::string> Roster::Nearest(std::string_view identification) const {
  std::call_once(indexed_, [this] { IndexFolded(); });
  const std::u32string folded = FoldedIdentification(identification);
  if (const auto alike = folded_.find(folded); alike != folded_.end()) return names_[alike->second];
  // 11 letters allow 2 edits, 3 letters still allow 1, and 20 letters stop at 4.
  const std::size_t limit = std::clamp<std::size_t>(folded.size() / 4, 1, 4);
  std::size_t bestDistance = limit + 1, best = 0;
  // The sizes are unsigned, so a plain subtraction would wrap round for a short name. With 11
  // letters and a limit of 2, entries of 9 to 13 letters are compared.
  const std::size_t shortest = folded.size() > limit ? folded.size() - limit : 0;
  for (std::size_t length = shortest; length <= folded.size() + limit; ++length) {
    const auto entries = byLength_.find(length);
    if (entries == byLength_.end()) continue;
    for (const std::size_t i : entries->second) {
      // Only a strictly smaller distance can replace the best one, so the limit tightens as
      // matches are found. bestDistance stays at least 1, because an equal folded form has already
      // returned above. On a tie the shorter entry wins, then the one earlier on the list.
      const std::size_t distance = Distance(folded, foldedNames_[i], std::min(limit, bestDistance - 1));
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
  }
  if (bestDistance > limit) return std::nullopt;
  return names_[best];
}

}  // namespace physlabs::labkey
