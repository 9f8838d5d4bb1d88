// tarnavelo-kit dump: a dictionary back to its readable source, as the program reads it. The
// dump is built again in memory and loaded the same way, so that a dump that would not give
// the same dictionary says so.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "source/dictionary_source.h"
#include "source/source_writer.h"
#include "system/files.h"

#include <algorithm>
#include <set>
#include <vector>

namespace kit {

namespace {

using tarnavelo::kCharacterSection;
using tarnavelo::kCountSection;
using tarnavelo::kSyllableSection;
using tarnavelo::LoadedDictionary;
using tarnavelo::SyllableGroup;

// What source_of_loaded hands on: the source goes both to the rebuild in check_rebuilt and to the
// text that is written, while the flag only decides what header_of says.
struct Dumped {
  DictionarySource source;
  bool has_duplicates = false;
};

// The syllable positions up to the last one with a text or a count.
std::size_t syllables_used(const std::vector<SyllableGroup>& groups) {
  // Walks back from the end, so only unused positions at the tail are dropped. With the texts "a",
  // "", "b", "", "" and zero counts for the blanks, the result is 3, and the gap in the middle
  // stays.
  std::size_t used = groups.size();
  while (used > 0 && trimmed_syllable(groups[used - 1].field).empty() &&
         groups[used - 1].count == 0)
    --used;
  return used;
}

// Characters past the `counted` ones the counts give, which the source cannot hold.
void warn_of_characters_past(const std::string& path, const LoadedDictionary& loaded, int counted,
                             Report& report) {
  // Starts at the first position no syllable owns and returns at the first non-blank cell, so the
  // file gets one such warning at most.
  for (int past = counted; past < kCharacterSection.fields(); ++past) {
    if (!loaded.character(past).blank()) {
      report.warning(place_in(path, kCharacterSection, past),
                     "a character past the " + std::to_string(counted) +
                         " the counts give, which tarnavelo shows with an empty reading; the "
                         "dump leaves it and those after it out");
      return;
    }
  }
}

// The source of the loaded dictionary; what it cannot hold is a warning.
Dumped source_of_loaded(const std::string& path, const LoadedDictionary& loaded, Report& report) {
  Dumped dumped;
  DictionarySource& source = dumped.source;
  // Kept until the function ends, because seen below holds views of the syllable texts instead of
  // copies.
  const std::vector<SyllableGroup> groups = loaded.groups();
  const std::size_t used = syllables_used(groups);
  // Each character under each syllable's text, over every position that syllable has.
  std::set<std::pair<std::string_view, std::uint16_t>> seen;
  // One past the last character position of the groups visited so far; it stays 0 when no syllable
  // is used.
  int counted = 0;
  for (std::size_t s = 0; s < used; ++s) {
    const SyllableGroup& group = groups[s];
    const std::string_view syllable = trimmed_syllable(group.field);
    // Set before the skip below, so the characters of a syllable that is left out still count as
    // owned and are not reported a second time as past the counts. A group at 10 with 3 characters
    // gives 13.
    counted = group.first + group.size;
    if (!writable_syllable(group.field)) {
      // The kind of message follows what is lost: a text or a count that the dump drops is a
      // warning, while an empty position with a zero count loses nothing and gets only a note.
      if (group.count != 0 || !syllable.empty())
        report.warning(place_in(path, kSyllableSection, group.position),
                       "this syllable field cannot be written in the source (letters, then its "
                       "tone's digits); the dump leaves it and its characters out");
      else
        report.note(place_in(path, kSyllableSection, group.position),
                    "a blank, unused syllable position among the others; the dump leaves it out");
      continue;
    }
    // The syllable is still written, only without cells, so its name survives in the source.
    if (group.count < 0)
      report.warning(place_in(path, kCountSection, group.position),
                     "a negative count, which tarnavelo reads as no characters; the dump gives "
                     "the syllable none");
    // Copies the syllable's text, so that the source does not depend on the loaded dictionary's
    // memory.
    SourceGroup written{std::string(syllable), {}};
    for (int k = group.first; k < group.first + group.size; ++k) {
      written.cells.push_back(loaded.character(k));
      // The insertion stands before the ||, so it runs for every cell; once the flag is true it
      // stays true for the rest of the dictionary.
      dumped.has_duplicates =
          !seen.insert({syllable, loaded.character(k).code()}).second || dumped.has_duplicates;
    }
    // A group's size can be smaller than its count when the section ends first. A count of 5 that
    // begins two positions before the end has a size of 2, and two cells are written.
    if (group.count > group.size && counted == kCharacterSection.fields())
      report.warning(place_in(path, kCountSection, group.position),
                     "the counts pass the last of the " +
                         std::to_string(kCharacterSection.fields()) +
                         " characters here; the dump stops the syllable there");
    // written is moved from and must not be used after this; the next turn of the loop makes a new
    // one.
    source.groups.push_back(std::move(written));
  }
  // Comes after the loop, when counted has passed all the used groups, including those left out of
  // the source.
  warn_of_characters_past(path, loaded, counted, report);
  source.trailer = loaded.trailer();
  return dumped;
}

// Builds the dump again in memory and says how what the program reads from it differs.
void check_rebuilt(const std::string& path, const DictionaryFile& file, const Dumped& dumped,
                   Report& report) {
  std::string rebuilt = dictionary_bytes(dumped.source);
  // Equal bytes must load alike, so the second load is needed only when they differ.
  if (rebuilt == file.bytes)
    return;
  // Three outcomes follow: a rebuilt file that fails to load and one with other readings are
  // warnings, while one with the same readings in another layout is only a note.
  auto reloaded = tarnavelo::load_dictionary(rebuilt, path);
  if (!reloaded)
    report.warning({path}, "building the dump gives a dictionary tarnavelo cannot load (\"" +
                               reloaded.failure().message + "\")");
  else if (reloaded->same_readings(file.loaded))
    report.note({path}, "the file is laid out otherwise than build writes it; building the dump "
                        "gives the same readings in build's layout");
  else
    report.warning({path}, "building the dump does not give the readings tarnavelo reads from "
                           "this file");
}

std::string header_of(const std::string& path, const Dumped& dumped, Report& report) {
  std::string header = "The dictionary " + file_name_of(path) +
                       " as tarnavelo reads it, written by tarnavelo-kit dump.\n";
  // The hint goes to two places: into the header, where it travels with the source, and into the
  // report, for whoever runs the command now.
  if (dumped.has_duplicates) {
    header += "It lists a character twice under one syllable: build it with --allow-duplicates.\n";
    report.note({path}, "a character stands twice under one syllable; build the dump with "
                        "--allow-duplicates");
  }
  return header;
}

int dump(const Arguments& arguments) {
  Report report(standard_error());
  return answer(dump_dictionary(arguments.operands[0], report), report, Answer::source);
}

} // namespace

// Warnings do not hold the source back: once the file has loaded, a source is returned even if
// parts were left out, and the report says which.
std::optional<std::string> dump_dictionary(const std::string& path, Report& report) {
  std::optional<std::string> bytes = read_file(path, report);
  if (!bytes)
    return std::nullopt;
  // Takes over the bytes; check_rebuilt later compares the rebuilt file with the ones kept in the
  // result.
  std::optional<DictionaryFile> file = load_dictionary_file(std::move(*bytes), path, report);
  if (!file)
    return std::nullopt;
  Dumped dumped = source_of_loaded(path, file->loaded, report);
  std::string header = header_of(path, dumped, report);
  // Only adds to the report; the source and the header are the same whatever it finds.
  check_rebuilt(path, *file, dumped, report);
  return format_source(dumped.source, header, SourceForm::syllable_lines);
}

// dump takes its one file from operands[0], so operands must stay at 1 or more. The help's promise
// of equal bytes or equal readings is what check_rebuilt tests on each run.
const Command kDumpCommand = {
    .name = "dump",
    .synopsis = "FILE",
    .summary =
        "Writes the dictionary FILE (t-grid1.dat) as its readable source on standard output.",
    .help = "The source is the form that 'tarnavelo-kit build' reads: building it gives the same\n"
            "bytes for every dictionary that build wrote, and the same readings for any other\n"
            "that tarnavelo reads as intended. Cells that are not characters of code page 950\n"
            "are written as their bytes in hexadecimal, <A140>. What the source cannot hold is\n"
            "a warning (status 1).\n"
            "\n"
            "  tarnavelo-kit dump t-grid1.dat > dictionary.txt\n",
    .options = {},
    .operands = 1,
    .required = {},
    .run = dump,
};

} // namespace kit
