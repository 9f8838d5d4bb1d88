// tarnavelo-kit dump: a dictionary back to its readable source, as the program reads it. The
// dump is built again in memory and loaded the same way, so that a dump that would not give
// the same dictionary says so.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/program_reads.h"
#include "source/dictionary_source.h"
#include "system/files.h"

#include <algorithm>
#include <set>
#include <vector>

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::Dictionary;
using tarnavelo::kCharacterCount;
using tarnavelo::kSyllableCount;
using tarnavelo::Syllable;

struct Dumped {
  DictionarySource source;
  bool has_duplicates = false;
};

// The syllable positions up to the last one with a text or a count.
int syllables_used(const Dictionary& loaded) {
  int used = kSyllableCount;
  while (used > 0 && trimmed_syllable(loaded.listgdh[used - 1].view()).empty() &&
         loaded.listct[used - 1] == 0)
    --used;
  return used;
}

// Characters past the `counted` ones the counts give, which the source cannot hold.
void warn_of_characters_past(const std::string& path, const Dictionary& loaded, int counted,
                             Report& report) {
  for (int past = counted; past < kCharacterCount; ++past) {
    if (!loaded.chars[past].blank()) {
      report.warning(place_of_cell(path, past),
                     "a character past the " + std::to_string(counted) +
                         " the counts give, which tarnavelo shows with an empty reading; the "
                         "dump leaves it and those after it out");
      return;
    }
  }
}

// The source of the loaded tables; what it cannot hold is a warning.
Dumped source_of_loaded(const std::string& path, const Dictionary& loaded, Report& report) {
  const Syllable* listgdh = loaded.listgdh;
  const std::int32_t* listct = loaded.listct;
  const Cell* chars = loaded.chars;
  Dumped dumped;
  DictionarySource& source = dumped.source;
  const int last_used = syllables_used(loaded);
  // Each character under each syllable's text, over every position that syllable has.
  std::set<std::pair<std::string_view, std::uint16_t>> seen;
  int k = 0;
  for (int s = 0; s < last_used; ++s) {
    std::string_view field = listgdh[s].view();
    std::int32_t size = listct[s];
    if (!writable_syllable(field)) {
      if (size != 0 || !trimmed_syllable(field).empty())
        report.warning(place_of_syllable(path, s),
                       "this syllable field cannot be written in the source (printable ASCII "
                       "without blanks or '#'); the dump leaves it and its characters out");
      else
        report.note(place_of_syllable(path, s),
                    "a blank, unused syllable position among the others; the dump leaves it out");
      k += std::max(size, 0);
      continue;
    }
    if (size < 0)
      report.warning(place_of_count(path, s),
                     "a negative count, which tarnavelo reads as no characters; the dump gives "
                     "the syllable none");
    SourceGroup group{std::string(trimmed_syllable(field)), {}};
    for (std::int32_t n = 0; n < size && k < kCharacterCount; ++n, ++k) {
      group.cells.push_back(chars[k]);
      dumped.has_duplicates =
          !seen.insert({trimmed_syllable(field), chars[k].key()}).second || dumped.has_duplicates;
    }
    if (k == kCharacterCount && size > static_cast<std::int32_t>(group.cells.size()))
      report.warning(place_of_count(path, s),
                     "the counts pass the last of the " + std::to_string(kCharacterCount) +
                         " characters here; the dump stops the syllable there");
    source.groups.push_back(std::move(group));
  }
  warn_of_characters_past(path, loaded, k, report);
  source.trailer = loaded.max;
  return dumped;
}

// Whether two loads give the program the same lists.
bool same_readings(const Dictionary& a, const Dictionary& b) {
  return std::equal(std::begin(a.chars), std::end(a.chars), std::begin(b.chars)) &&
         std::equal(std::begin(a.sound), std::end(a.sound), std::begin(b.sound),
                    [](const Syllable& x, const Syllable& y) { return x.view() == y.view(); });
}

// Builds the dump again in memory and says how what the program reads from it differs.
void check_rebuilt(const std::string& path, const LoadedDictionary& loaded, const Dumped& dumped,
                   Report& report) {
  std::string rebuilt = dictionary_bytes(dumped.source);
  if (rebuilt == loaded.bytes)
    return;
  auto reloaded = tarnavelo::load_dictionary(rebuilt, path);
  if (!reloaded)
    report.warning({path}, "building the dump gives a dictionary tarnavelo cannot load (\"" +
                               reloaded.failure().message + "\")");
  else if (same_readings(**reloaded, *loaded.tables))
    report.note({path}, "the file is laid out otherwise than build writes it; building the dump "
                        "gives the same readings in build's layout");
  else
    report.warning({path}, "building the dump does not give the readings tarnavelo reads from "
                           "this file");
}

std::string header_of(const std::string& path, const Dumped& dumped, Report& report) {
  std::string header = "The dictionary " + file_name_of(path) +
                       " as tarnavelo reads it, written by tarnavelo-kit dump.\n";
  if (dumped.has_duplicates) {
    header += "It lists a character twice under one syllable: build it with --allow-duplicates.\n";
    report.note({path}, "a character stands twice under one syllable; build the dump with "
                        "--allow-duplicates");
  }
  return header;
}

int dump(const Arguments& arguments) {
  Report report;
  return answer(dump_dictionary(arguments.operands[0], report), report);
}

} // namespace

std::optional<std::string> dump_dictionary(const std::string& path, Report& report) {
  std::optional<LoadedDictionary> loaded = load_dictionary_file(path, report);
  if (!loaded)
    return std::nullopt;
  Dumped dumped = source_of_loaded(path, *loaded->tables, report);
  std::string header = header_of(path, dumped, report);
  check_rebuilt(path, *loaded, dumped, report);
  return format_source(dumped.source, header);
}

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
