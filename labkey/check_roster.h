// SPDX-License-Identifier: GPL-3.0-or-later
// The group's list that "labkey check --roster FILE" grades against: an identification on a
// line of the reported results is the student's only when it is on the list as it stands;
// one that is not gets the nearest entry as a suggestion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace physlabs::labkey {

// The form in which two identifications count as alike for a suggestion: blanks at either end
// dropped, letters in lower case, ё as е ("  Ёлкин Фёдор" -> "елкин федор").
std::u32string FoldedIdentification(std::string_view identification);

// A roster as its file gives it: one identification a line, or a CSV roster whose header names
// the identification's column beside others (e-mail, ID number, group) that the gradebook copies.
struct RosterList {
  std::vector<std::string> Names;
  std::vector<std::string> Columns;              // the other columns' names, in the file's order
  std::vector<std::vector<std::string>> Others;  // per name, its fields of Columns; empty for a plain list
};

// The table that an identification gives, as text to compare (the labs of the record book's
// digits match a report to the roster by it); none where the program takes no such text.
using TableKeyFunction = std::function<std::optional<std::string>(const std::string& identification)>;

class Roster {
 public:
  explicit Roster(std::vector<std::string> names);
  explicit Roster(RosterList list, TableKeyFunction tableOf = {});
  Roster(const Roster&) = delete;
  Roster& operator=(const Roster&) = delete;

  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<std::string>& Columns() const { return columns_; }
  // The entry's fields of Columns(), each there (blank where its line ends early).
  const std::vector<std::string>& OthersOf(std::size_t entry) const;
  bool Contains(std::string_view identification) const {
    return std::binary_search(sorted_.begin(), sorted_.end(), identification);
  }
  // The students whom a report of this identification names, each by his first entry: those of
  // that name as it stands, or with a TableKeyFunction those whose identification gives the
  // same table ("1", " 01" and "001" give 01's). Entries alike in every column are one student.
  // Safe on several threads at once.
  std::vector<std::size_t> StudentsOf(const std::string& identification) const;
  // The first entry of each student, in the roster's order.
  std::vector<std::size_t> Students() const;
  // Why a report that names several students is not graded: "the roster's 01 and 1 give its
  // table", or in Russian.
  std::string Ambiguity(const std::vector<std::size_t>& students, bool russian) const;
  // The entry alike when folded, else the one fewest letters away (at most about a quarter of
  // the letters); none when nothing is that near. Safe on several threads at once.
  std::optional<std::string> Nearest(std::string_view identification) const;

 private:
  void IndexFolded() const;

  void IndexTables() const;
  bool SameStudent(std::size_t a, std::size_t b) const;

  std::vector<std::string> names_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> others_;
  TableKeyFunction tableOf_;
  mutable std::once_flag tablesIndexed_;
  mutable std::unordered_map<std::string, std::vector<std::size_t>> byTable_;  // table -> entries
  std::vector<std::string_view> sorted_;  // of names_, for a search without a node per name
  std::vector<std::size_t> sortedEntries_;  // the entry of each of sorted_
  // The folded forms, made when the first identification is not on the list.
  mutable std::once_flag indexed_;
  mutable std::unordered_map<std::u32string, std::size_t> folded_;
  mutable std::vector<std::u32string> foldedNames_;
  mutable std::vector<std::uint64_t> letterMasks_;  // of each folded entry, by LetterMask
  // Each folded entry of kSegments letters or more cut into kSegments pieces, by its length, the
  // piece's number and its letters; the shorter entries by their length alone.
  static constexpr std::size_t kSegments = 5;  // one more than the most letters a suggestion may differ in
  // An open-addressed table of the pieces' keys (0 for a free slot), each slot's entries
  // postings_[first_[slot] .. first_[slot + 1]) in the roster's order.
  mutable std::vector<std::uint64_t> segmentKeys_;
  mutable std::vector<std::uint32_t> segmentFirst_, segmentCount_, postings_;
  std::span<const std::uint32_t> EntriesWithSegment(std::uint64_t key) const;
  mutable std::unordered_map<std::size_t, std::vector<std::uint32_t>> shortByLength_;
};

}  // namespace physlabs::labkey
