// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_roster.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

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

// The Levenshtein distance of a and b, or limit + 1 when it exceeds limit. A path of at most
// `limit` edits keeps within `limit` cells of the diagonal, so only that band is worked out.
std::size_t Distance(const std::u32string& a, const std::u32string& b, std::size_t limit) {
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  const std::size_t far = limit + 1;  // any cell beyond the limit
  thread_local std::vector<std::size_t> previous, current;
  previous.assign(b.size() + 2, far);
  current.assign(b.size() + 2, far);
  for (std::size_t j = 0; j <= std::min(b.size(), limit); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    const std::size_t low = i > limit ? i - limit : 0, high = std::min(b.size(), i + limit);
    std::size_t best = far;
    if (low == 0) {
      current[0] = i;
      best = i;
    } else {
      current[low - 1] = far;
    }
    for (std::size_t j = std::max<std::size_t>(low, 1); j <= high; ++j) {
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1), far});
      best = std::min(best, current[j]);
    }
    current[high + 1] = far;
    if (best > limit) return far;
    std::swap(previous, current);
  }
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

Roster::Roster(std::vector<std::string> names) : Roster(RosterList{std::move(names), {}, {}}) {}

Roster::Roster(RosterList list, TableKeyFunction tableOf)
    : names_(std::move(list.Names)), columns_(std::move(list.Columns)), others_(std::move(list.Others)),
      tableOf_(std::move(tableOf)) {
  others_.resize(names_.size());
  for (std::vector<std::string>& others : others_) others.resize(columns_.size());
  sortedEntries_.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) sortedEntries_[i] = i;
  std::stable_sort(sortedEntries_.begin(), sortedEntries_.end(), [&](std::size_t a, std::size_t b) { return names_[a] < names_[b]; });
  for (const std::size_t i : sortedEntries_) sorted_.push_back(names_[i]);
}

const std::vector<std::string>& Roster::OthersOf(std::size_t entry) const { return others_[entry]; }

bool Roster::SameStudent(std::size_t a, std::size_t b) const {
  return names_[a] == names_[b] && others_[a] == others_[b];
}

void Roster::IndexTables() const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (const std::optional<std::string> table = tableOf_(names_[i])) byTable_[*table].push_back(i);
  }
}

std::vector<std::size_t> Roster::StudentsOf(const std::string& identification) const {
  std::vector<std::size_t> entries;
  std::optional<std::string> table;
  if (tableOf_) table = tableOf_(identification);
  if (table) {
    std::call_once(tablesIndexed_, [this] { IndexTables(); });
    if (const auto found = byTable_.find(*table); found != byTable_.end()) entries = found->second;
  } else {
    const auto [first, last] = std::equal_range(sorted_.begin(), sorted_.end(), std::string_view(identification));
    for (auto at = first; at != last; ++at) entries.push_back(sortedEntries_[at - sorted_.begin()]);
  }
  std::vector<std::size_t> students;
  for (const std::size_t entry : entries) {
    if (std::none_of(students.begin(), students.end(), [&](std::size_t s) { return SameStudent(s, entry); })) {
      students.push_back(entry);
    }
  }
  return students;
}

std::vector<std::size_t> Roster::Students() const {
  // Entries of one name stand together in sorted_, each run in the roster's order.
  std::vector<bool> first(names_.size(), false);
  for (std::size_t run = 0; run < sorted_.size();) {
    std::size_t end = run;
    while (end < sorted_.size() && sorted_[end] == sorted_[run]) ++end;
    for (std::size_t i = run; i < end; ++i) {
      const std::size_t entry = sortedEntries_[i];
      first[entry] = std::none_of(sortedEntries_.begin() + run, sortedEntries_.begin() + i,
                                  [&](std::size_t earlier) { return others_[earlier] == others_[entry]; });
    }
    run = end;
  }
  std::vector<std::size_t> students;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (first[i]) students.push_back(i);
  }
  return students;
}

std::string Roster::Ambiguity(const std::vector<std::size_t>& students, bool russian) const {
  std::string names;
  for (std::size_t i = 0; i < students.size(); ++i) {
    std::string others;
    for (const std::string& field : others_[students[i]]) {
      if (!field.empty()) others += (others.empty() ? "" : ", ") + field;
    }
    names += (i == 0 ? "" : i + 1 < students.size() ? ", " : russian ? " и " : " and ") + names_[students[i]] +
             (others.empty() ? "" : " (" + others + ")");
  }
  if (russian) return "в списке " + names + (tableOf_ ? " дают эту таблицу" : " с этим именем");
  return "the roster's " + names + (tableOf_ ? " give its table" : " go by this name");
}

namespace {

// Where the piece `segment` of kSegments of a folded entry of `length` letters begins.
std::size_t SegmentStart(std::size_t length, std::size_t segment, std::size_t segments) {
  return segment * length / segments;
}

std::uint64_t SegmentKey(std::size_t length, std::size_t segment, std::u32string_view letters) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  auto mix = [&](std::uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  mix(length);
  mix(segment);
  for (const char32_t c : letters) mix(c);
  return hash == 0 ? 1 : hash;  // 0 marks a free slot
}

// The letters that a folded name holds, each as a bit of 64 by its code. A letter whose bit
// one name has and the other lacks takes an edit of its own, so that two names are at least as
// many edits apart as either has such bits.
std::uint64_t LetterMask(const std::u32string& folded) {
  std::uint64_t mask = 0;
  for (const char32_t c : folded) mask |= std::uint64_t{1} << (c % 64);
  return mask;
}

std::size_t EditsAtLeast(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::size_t>(std::max(std::popcount(a & ~b), std::popcount(b & ~a)));
}

}  // namespace

std::span<const std::uint32_t> Roster::EntriesWithSegment(std::uint64_t key) const {
  if (segmentKeys_.empty()) return {};
  const std::size_t mask = segmentKeys_.size() - 1;
  for (std::size_t slot = key & mask;; slot = (slot + 1) & mask) {
    if (segmentKeys_[slot] == key) return {postings_.data() + segmentFirst_[slot], segmentCount_[slot]};
    if (segmentKeys_[slot] == 0) return {};
  }
}

void Roster::IndexFolded() const {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> pieces;  // each piece's key and entry
  for (std::size_t i = 0; i < names_.size(); ++i) {
    foldedNames_.push_back(FoldedIdentification(names_[i]));
    const std::u32string& folded = foldedNames_.back();
    letterMasks_.push_back(LetterMask(folded));
    folded_.emplace(folded, i);
    const std::size_t length = folded.size();
    if (length < kSegments) {
      shortByLength_[length].push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    for (std::size_t s = 0; s < kSegments; ++s) {
      const std::size_t start = SegmentStart(length, s, kSegments), end = SegmentStart(length, s + 1, kSegments);
      pieces.emplace_back(SegmentKey(length, s, std::u32string_view(folded).substr(start, end - start)),
                          static_cast<std::uint32_t>(i));
    }
  }
  std::sort(pieces.begin(), pieces.end());
  std::size_t slots = 16;
  while (slots < 2 * pieces.size()) slots *= 2;
  segmentKeys_.assign(slots, 0);
  segmentFirst_.assign(slots, 0);
  segmentCount_.assign(slots, 0);
  postings_.reserve(pieces.size());
  for (std::size_t p = 0; p < pieces.size();) {
    const std::uint64_t key = pieces[p].first;
    std::size_t slot = key & (slots - 1);
    while (segmentKeys_[slot] != 0) slot = (slot + 1) & (slots - 1);
    segmentKeys_[slot] = key;
    segmentFirst_[slot] = static_cast<std::uint32_t>(postings_.size());
    for (; p < pieces.size() && pieces[p].first == key; ++p) postings_.push_back(pieces[p].second);
    segmentCount_[slot] = static_cast<std::uint32_t>(postings_.size() - segmentFirst_[slot]);
  }
}

// The nearest entry is the one of fewest edits, of those the shortest, of those the first. An
// entry within `limit` edits of the identification has at least kSegments - limit of its
// pieces untouched, each in the identification shifted by the edits before it (by at most
// limit, together with the edits after it); only the entries with that many pieces found are
// measured.
std::optional<std::string> Roster::Nearest(std::string_view identification) const {
  std::call_once(indexed_, [this] { IndexFolded(); });
  const std::u32string folded = FoldedIdentification(identification);
  if (const auto alike = folded_.find(folded); alike != folded_.end()) return names_[alike->second];
  const std::size_t n = folded.size();
  const std::size_t limit = std::clamp<std::size_t>(n / 4, 1, 4);
  const std::size_t shortest = n > limit ? n - limit : 0;
  // Kept by each thread from one name to the next: a search makes no allocation of its own.
  thread_local std::vector<std::uint32_t> candidates, found;
  candidates.clear();
  for (std::size_t length = shortest; length <= n + limit; ++length) {
    if (length < kSegments) {
      const auto entries = shortByLength_.find(length);
      if (entries != shortByLength_.end()) candidates.insert(candidates.end(), entries->second.begin(), entries->second.end());
      continue;
    }
    const long gap = static_cast<long>(n) - static_cast<long>(length);
    found.clear();  // an entry once for each of its pieces found
    for (std::size_t s = 0; s < kSegments; ++s) {
      const std::size_t start = SegmentStart(length, s, kSegments), size = SegmentStart(length, s + 1, kSegments) - start;
      const std::size_t before = found.size();
      for (long shift = -static_cast<long>(limit); shift <= static_cast<long>(limit); ++shift) {
        if (static_cast<std::size_t>(std::labs(shift) + std::labs(gap - shift)) > limit) continue;
        const long at = static_cast<long>(start) + shift;
        if (at < 0 || static_cast<std::size_t>(at) + size > n) continue;
        const auto entries = EntriesWithSegment(SegmentKey(length, s, std::u32string_view(folded).substr(at, size)));
        found.insert(found.end(), entries.begin(), entries.end());
      }
      std::sort(found.begin() + before, found.end());
      found.erase(std::unique(found.begin() + before, found.end()), found.end());
    }
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i < found.size();) {
      std::size_t j = i;
      while (j < found.size() && found[j] == found[i]) ++j;
      if (j - i + limit >= kSegments) candidates.push_back(found[i]);
      i = j;
    }
  }
  std::size_t bestDistance = limit + 1, best = 0;
  const std::uint64_t letters = LetterMask(folded);
  for (const std::uint32_t i : candidates) {  // by length, then in the roster's order
    const std::size_t bound = std::min(limit, bestDistance - 1);
    if (EditsAtLeast(letters, letterMasks_[i]) > bound) continue;
    const std::size_t distance = Distance(folded, foldedNames_[i], bound);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  if (bestDistance > limit) return std::nullopt;
  return names_[best];
}

}  // namespace physlabs::labkey
