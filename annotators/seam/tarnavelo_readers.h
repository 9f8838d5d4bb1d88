// What the kit, the tests and the fuzzers read with: the program's own dictionary loader and text
// reader run on bytes the caller has. A loaded dictionary answers what the program reads of it: a
// cell's readings in the page's order, the fields of its sections, the groups its counts make. A
// read that would have ended the program's run comes back as a typed failure.
#pragma once

#include "tarnavelo_dictionary_layout.h"
#include "tarnavelo_formats.h"
#include "tarnavelo_grid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarnavelo {

struct ExpandedDictionary;
class CharacterIndex;
struct LoadedTables;

// Why a reader could not finish.
enum class ReadProblem {
  not_a_number,            // a count or the trailer holds a byte that no number has
  ends_after_unended_line, // the file ends with a line that has no line end, before the last
  ends_early,              // the file ends before a line the reader needs, or inside it
  unreadable,              // any other end: the platform's failure to read
};

struct ReadFailure {
  ReadProblem problem;
  int line = 0;        // the line the reader was reading, from 1; 0 where it does not count them
  int column = 0;      // the column of the byte at fault, from 1; 0 where none is one
  std::string message; // the first line of the diagnostic the program prints
};

// A reader's result: its value, or the failure that ended its run.
template <typename T> class Expected {
public:
  Expected(T value) : result_(std::move(value)) {}
  Expected(ReadFailure failure) : result_(std::move(failure)) {}

  explicit operator bool() const { return std::holds_alternative<T>(result_); }
  T& operator*() { return std::get<T>(result_); }
  const T& operator*() const { return std::get<T>(result_); }
  T* operator->() { return &std::get<T>(result_); }
  const T* operator->() const { return &std::get<T>(result_); }
  const ReadFailure& failure() const { return std::get<ReadFailure>(result_); }

private:
  std::variant<T, ReadFailure> result_;
};

// A syllable position and the characters its count gives that reading, as the loader walks the
// counts: each takes the next characters of the list.
struct SyllableGroup {
  int position;           // of the syllable section, from 0
  std::string_view field; // the syllable field as read, blank-padded
  std::int32_t count;     // as read
  int first;              // the position in the character list of its first character
  int size;               // the characters it gives: its count, up to the list's end; 0 if negative
};

// A dictionary as the program loads it.
class LoadedDictionary {
public:
  // Writes out the readings of the loaded tables and indexes them.
  LoadedDictionary(std::unique_ptr<ExpandedDictionary> tables);
  LoadedDictionary(LoadedDictionary&&) noexcept;
  LoadedDictionary& operator=(LoadedDictionary&&) noexcept;
  ~LoadedDictionary();

  // The readings the page gives the cell, in its order: each a syllable field as read, padded;
  // zero bytes for a character past those the counts give a reading.
  std::vector<std::string_view> readings_of(Cell cell) const;
  // Field k, from 0, of the character section, of the syllable section and of the counts.
  Cell character(int k) const;
  std::string_view syllable(int s) const;
  std::int32_t count(int s) const;
  std::int32_t trailer() const;
  // Every syllable position, in order, with the characters its count gives.
  std::vector<SyllableGroup> groups() const;
  // Whether the program finds the same characters with the same readings in both.
  bool same_readings(const LoadedDictionary& other) const;

private:
  // The program's own tests look at the loader's tables (tests/loaded_tables.h).
  friend struct LoadedTables;

  std::unique_ptr<ExpandedDictionary> tables_;
  std::unique_ptr<CharacterIndex> index_;
};

// The dictionary's bytes loaded as the program loads t-grid1.dat; `name` is the file the failure's
// diagnostic names.
Expected<LoadedDictionary> load_dictionary(std::string_view bytes, std::string_view name);
// The text's bytes read as the program reads t-input.txt.
Expected<std::unique_ptr<TextGrid>> read_text(std::string_view bytes, std::string_view name);

} // namespace tarnavelo
