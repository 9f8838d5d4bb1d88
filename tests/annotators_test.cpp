/*
 * Checks the dictionary loader, the index over its cells and the finished page against plain
 * passes over the same generated data. Seeded generators make the dictionaries, texts and damaged
 * files, so that a failing case can be run again. Expected readings are worked out from the counts
 * as generated, without the loader; expected pages come from a full-scan writer, whose output must
 * match byte for byte.
 */
#include "full_scan_page.h"
#include "layer_test.h"
#include "records.h"
#include "tarnavelo.h"

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace tarnavelo;

namespace {

// A full-size dictionary over a small alphabet, so that cells repeat.
struct GeneratedDictionary {
  std::vector<std::string> cells;
  std::vector<std::string> syllables;
  // Printed three characters wide, so only values from -99 to 999 keep the columns of the file.
  std::vector<int> counts;
  std::string trailer = "     0";

  // Lays out the sections in the order cells, syllables, counts, trailer. Fields are joined
  // without separators, so each must already have its full width, and each vector must fill all
  // the rows of its section.
  std::string file() const {
    std::string out;
    auto row = [&](const std::vector<std::string>& fields, std::size_t start) {
      for (std::size_t i = start; i < start + kFieldsPerRow; ++i)
        out += fields[i];
      out += "\r\n";
    };
    for (std::size_t j = 0; j < kCharacterRows; ++j)
      row(cells, j * kFieldsPerRow);
    for (std::size_t j = 0; j < kSyllableRows; ++j)
      row(syllables, j * kFieldsPerRow);
    std::vector<std::string> count_fields;
    for (int count : counts) {
      char field[8];
      std::snprintf(field, sizeof field, "%3d", count);
      count_fields.push_back(field);
    }
    for (std::size_t j = 0; j < kSyllableRows; ++j)
      row(count_fields, j * kFieldsPerRow);
    return out + trailer + "\r\n";
  }
};

std::vector<std::string> alphabet(std::mt19937& random, std::size_t size) {
  // The zero bytes need their length given, or the string would end before the first of them.
  std::vector<std::string> cells = {"  ", std::string("\0\0", 2), "a ", " a"};
  std::uniform_int_distribution<int> lead(0xA4, 0xF9), trail(0x40, 0xFE);
  while (cells.size() < size)
    cells.push_back({static_cast<char>(lead(random)), static_cast<char>(trail(random))});
  return cells;
}

// One generator serves all the draws in turn, so adding or moving a draw changes every dictionary
// made after it, even for the same seed.
GeneratedDictionary generate(unsigned seed, int lowest_count, int highest_count) {
  std::mt19937 random(seed);
  std::vector<std::string> letters = alphabet(random, 400);
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::uniform_int_distribution<int> count(lowest_count, highest_count), length(1, 8);
  GeneratedDictionary dictionary;
  for (int k = 0; k < kCharacterCount; ++k)
    dictionary.cells.push_back(letters[pick(random)]);
  for (int s = 0; s < kSyllableCount; ++s) {
    std::string syllable;
    for (int i = length(random); i > 0; --i)
      syllable += static_cast<char>('a' + random() % 26);
    // Syllables fill a field of eight bytes: one of three letters gets five blanks.
    dictionary.syllables.push_back(syllable + std::string(8 - syllable.size(), ' '));
    dictionary.counts.push_back(count(random));
  }
  return dictionary;
}

class Loader : public LayerTest {};

// The syllable position that the counts give each entry of the list, by the counts as written:
// kZeroReading past them.
std::vector<int> reading_positions(const GeneratedDictionary& dictionary) {
  std::vector<int> readings;
  for (int s = 0; s < kSyllableCount; ++s) {
    // A count of zero or less gives its syllable no entry, and the list stops at its full size
    // when the counts add up to more. Counts of 2, -1 and 1 give the positions 0, 0, 2.
    for (int n = 0; n < dictionary.counts[s] && readings.size() < kCharacterCount; ++n)
      readings.push_back(s);
  }
  readings.resize(kCharacterCount, kZeroReading);
  return readings;
}

// The checks come in two stages: extract alone must leave syllables and counts as written,
// negative counts included, and only then does expand spread them over the list. The counts
// average 1.5 in the first case and 15/7 in the second, where a -1 adds nothing; this is what puts
// one sum below the list's size and the other above it.
TEST_F(Loader, ExtractFillsTheListsInReadingOrderAndExpandWritesOutTheCounts) {
  // Counts that add up to less than the list holds, and to more.
  for (auto [seed, lowest, highest] : {std::tuple{1u, 0, 3}, std::tuple{2u, -1, 5}}) {
    SCOPED_TRACE(seed);
    GeneratedDictionary dictionary = generate(seed, lowest, highest);
    write_file("t-grid1.dat", dictionary.file());
    auto loaded = std::make_unique<tarnavelo::ExpandedDictionary>();
    extract(*loaded);
    for (int s = 0; s < kSyllableCount; ++s) {
      ASSERT_EQ(loaded->listgdh[s].view(), dictionary.syllables[s]) << "syllable " << s;
      ASSERT_EQ(loaded->listct[s], dictionary.counts[s]) << "count " << s;
    }
    // This entry must hold eight zero bytes, since list positions past the counts are expected to
    // get exactly that as their sound.
    EXPECT_EQ(loaded->listgdh[kZeroReading].view(), std::string(8, '\0'));
    EXPECT_EQ(loaded->max, 0);
    EXPECT_EQ(loaded->lines_read, kDictionaryLines);
    expand(*loaded);
    std::vector<int> readings = reading_positions(dictionary);
    for (int k = 0; k < kCharacterCount; ++k) {
      std::string expected =
          readings[k] == kZeroReading ? std::string(8, '\0') : dictionary.syllables[readings[k]];
      ASSERT_EQ(loaded->chars[k].view(), dictionary.cells[k]) << "position " << k;
      ASSERT_EQ(loaded->sound[k].view(), expected) << "position " << k;
    }
  }
}

// The readings of every entry of the list that holds the cell, in the order of the list, by a
// pass over the whole list: what the index must give.
std::vector<int> full_scan(const GeneratedDictionary& dictionary, const std::string& cell) {
  std::vector<int> readings = reading_positions(dictionary), found;
  for (int k = 0; k < kCharacterCount; ++k) {
    if (dictionary.cells[k] == cell)
      found.push_back(readings[k]);
  }
  return found;
}

// Turns the forms an answer of the index can take (none, a single reading, a run) into one list
// that compares with full_scan. It also checks that each form reports a fitting size: two or more
// for a run, one for a single reading.
std::vector<int> indexed(const CharacterIndex& index, Cell cell) {
  CellReadings readings = index.readings_of(cell);
  if (readings.several()) {
    EXPECT_GE(readings.size(), 2u);
    return {readings.all().begin(), readings.all().end()};
  }
  if (readings.empty())
    return {};
  EXPECT_EQ(readings.size(), 1u);
  return {readings.only()};
}

// The string must hold at least two bytes; any after them are ignored.
Cell cell_of(const std::string& bytes) { return {{bytes[0], bytes[1]}}; }

// Each test starts with the dictionary of seed 3 written to disk, extracted and indexed. The index
// is built straight from what extract leaves, without expand.
class Lookup : public LayerTest {
protected:
  void SetUp() override {
    LayerTest::SetUp();
    dictionary_ = generate(3, 0, 3);
    write_file("t-grid1.dat", dictionary_.file());
    extract(run_->dictionary);
    run_->index.build(run_->dictionary);
  }

  GeneratedDictionary dictionary_;
  std::unique_ptr<Conversion> run_ = std::make_unique<Conversion>();
};

TEST_F(Lookup, TheIndexGivesTheReadingsOfTheFullScan) {
  std::mt19937 random(4);
  std::vector<std::string> cells = alphabet(random, 500); // the first 400 are the dictionary's
  // For a cell that the dictionary lacks, both sides must be empty.
  for (const std::string& bytes : cells)
    ASSERT_EQ(indexed(run_->index, cell_of(bytes)), full_scan(dictionary_, bytes)) << bytes;
}

// A text of fewer cells than the list has an index of its own cells.
TEST_F(Lookup, AnIndexBuiltForAShortTextGivesItsCellsTheReadingsOfTheFullScan) {
  std::mt19937 random(7);
  std::vector<std::string> cells = alphabet(random, 500);
  std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
  // The largest text is one line short of the whole lines that fit in kCharacterCount cells, so
  // even it has fewer cells than the list.
  for (int lines : {1, 3, kCharacterCount / kCellsPerLine - 1}) {
    SCOPED_TRACE(lines);
    std::vector<Line> text(static_cast<std::size_t>(lines));
    for (Line& line : text) {
      for (Cell& cell : line)
        cell = cell_of(cells[pick(random)]);
    }
    auto index = std::make_unique<CharacterIndex>();
    index->build(run_->dictionary, text);
    std::set<std::string> in_text;
    for (const Line& line : text) {
      for (const Cell& cell : line)
        in_text.insert(std::string(cell.view()));
    }
    // Only cells of the text are looked up, since this index need not know others; the set asks
    // for each once, however often it was drawn.
    for (const std::string& bytes : in_text)
      ASSERT_EQ(indexed(*index, cell_of(bytes)), full_scan(dictionary_, bytes)) << bytes;
  }
}

// A single cell fills the list, so its run must be as long as the list itself and keep the list's
// order.
TEST_F(Lookup, OneCellInEveryEntryHasOneRunOfAllTheReadings) {
  GeneratedDictionary dictionary = generate(6, 1, 3);
  dictionary.cells.assign(kCharacterCount, "\xA4\x40");
  write_file("t-grid1.dat", dictionary.file());
  auto run = std::make_unique<Conversion>();
  extract(run->dictionary);
  run->index.build(run->dictionary);
  EXPECT_EQ(indexed(run->index, cell_of("\xA4\x40")), full_scan(dictionary, "\xA4\x40"));
  // Differs from the stored cell in its second byte alone, so a match on the first byte would show
  // here.
  EXPECT_EQ(run->index.readings_of(cell_of("\xA4\x41")).size(), 0u);
}

// Full lines over the full-size dictionary; the benchmark compares the two at 5000 lines.
TEST_F(Lookup, TheIndexedPageIsTheFullScanPage) {
  constexpr int lines = 400;
  std::mt19937 random(5);
  std::vector<std::string> cells = alphabet(random, 450);
  std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
  for (Line& line : std::span(run_->text.grid).first(lines)) {
    for (Cell& cell : line)
      cell = cell_of(cells[pick(random)]);
  }
  write_page(*run_, lines, kCellsPerLine);
  reference::write_full_scan_page(*run_, 4, "reference.htm", lines, kCellsPerLine);
  std::string page = read_file("t-output.htm");
  // Two pages cut short could also be equal; the floor on the size shows that a long one was
  // compared.
  EXPECT_GT(page.size(), 200'000u);
  // Compared inside EXPECT_TRUE, so that a failure does not print both pages in full.
  EXPECT_TRUE(page == read_file("reference.htm"));
}

// Lines cut short or carrying bytes past their fields, as a hand-edited file may have them; the
// added bytes are never a line feed or the 0x1A that would end the file.
std::string damaged(const std::string& file, std::mt19937& random) {
  std::string out;
  std::uniform_int_distribution<int> percent(0, 99), length(0, 200), byte(0, 255);
  std::size_t start = 0;
  while (start < file.size()) {
    std::size_t end = file.find('\n', start);
    if (end == std::string::npos)
      break;
    std::string line = file.substr(start, end - start);
    start = end + 1;
    // Of a hundred lines, about two are cut (rolls 0 and 1) and two get added bytes (2 and 3). The
    // line still ends in its carriage return here, so a cut can remove it and added bytes land
    // after it. A drawn length beyond the line's own leaves the line whole, where a bare resize
    // would append zero bytes.
    if (int roll = percent(random); roll < 2) {
      line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(length(random))));
    } else if (roll < 4) {
      for (int n = length(random); n > 0; --n) {
        int added = byte(random);
        line += static_cast<char>(added == '\n' || added == 0x1A ? ' ' : added);
      }
    }
    out += line + "\n";
  }
  return out;
}

std::string random_text(std::mt19937& random, const std::vector<std::string>& cells, int lines) {
  std::uniform_int_distribution<std::size_t> pick(0, cells.size() - 1);
  std::uniform_int_distribution<int> roll(0, 99);
  std::string text;
  for (int j = 0; j < lines; ++j) {
    // Five draws more than a line has cells. About three in a hundred give a single letter instead
    // of a pair, which shifts what follows by one byte, so that later pairs straddle two cells.
    for (int i = 0; i < kCellsPerLine + 5; ++i)
      text +=
          roll(random) < 3 ? std::string(1, static_cast<char>('a' + i % 26)) : cells[pick(random)];
    text += roll(random) < 50 ? "\r\n" : "\n";
  }
  return text;
}

class Differential : public LayerTest {};

TEST_F(Differential, IndexedAndFullScanPagesAgreeOnGeneratedData) {
  int loaded = 0;
  for (unsigned seed = 10; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // The lowest count goes through -2, -1 and 0: seed 10 has remainder 1 and gives -1.
    GeneratedDictionary dictionary = generate(seed, -2 + static_cast<int>(seed % 3), 4);
    std::string file = dictionary.file();
    // Odd seeds load a damaged file, even seeds the file as generated.
    write_file("t-grid1.dat", seed % 2 ? damaged(file, random) : file);
    write_file("t-input.txt", random_text(random, alphabet(random, 420), 8));
    // The records layer keeps its state outside the Conversion, and a run that ended midway may
    // have left a statement in progress.
    records::reset_layer();
    auto run = std::make_unique<Conversion>();
    int ny1 = 0;
    // A dictionary may end the run, but only with status 134; such a seed has no page to compare
    // and is not counted as loaded.
    if (std::optional<Ended> ended = records::run_catching_end([&] { ny1 = convert(*run); })) {
      EXPECT_EQ(ended->status, 134);
      continue;
    }
    ++loaded;
    reference::write_full_scan_page(*run, 4, "reference.htm", ny1, kCellsPerLine);
    ASSERT_TRUE(read_file("t-output.htm") == read_file("reference.htm"));
  }
  // Keeps the test from passing with hardly a page compared. Of the 30 seeds 15 are even, so
  // reaching 20 takes at least five damaged files that still load.
  EXPECT_GE(loaded, 20);
}

} // namespace
