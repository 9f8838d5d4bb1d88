// Merging a source's readings and words into another's.
#include "source/source_merge.h"

#include "messages/report.h"
#include "text/characters.h"
#include "text/cp950.h"

#include <algorithm>
#include <map>
#include <set>

namespace kit {

namespace {

// The map sorts by code point, so `order` gets each character once, where it first stands, to keep
// the source's own order for the rebuild.
std::map<char32_t, std::vector<std::string>>
readings_by_character(const std::vector<SourceReading>& readings, std::vector<char32_t>& order) {
  std::map<char32_t, std::vector<std::string>> by_character;
  for (const SourceReading& reading : readings) {
    auto [place, added] = by_character.try_emplace(reading.character);
    if (added)
      order.push_back(reading.character);
    place->second.push_back(reading.syllable);
  }
  return by_character;
}

// The groups of the readings of the characters code page 950 has, each reading under its
// syllable's first group; cells that no character stands for keep their place.
void regroup(DictionarySource& source, const std::set<char32_t>& changed) {
  std::map<std::string, std::size_t> first_group;
  for (std::size_t g = 0; g < source.groups.size(); ++g) {
    first_group.try_emplace(source.groups[g].syllable, g);
    // Only the cell that encode() gives for a changed character goes, since only that one is put
    // back below; a cell holding the character's second code stays.
    std::erase_if(source.groups[g].cells, [&](tarnavelo::Cell cell) {
      char32_t c = character_of(cell);
      return c != 0 && changed.count(c) > 0 && cp950::encode(c) == cell.code();
    });
  }
  // Put back at the end of the group: "ka1 乙甲丙" with 甲 changed becomes 乙 丙 甲.
  for (const SourceReading& reading : source.readings) {
    std::uint16_t code = cp950::encode(reading.character);
    if (code == 0 || changed.count(reading.character) == 0)
      continue;
    // The size is the index the new group will have, so the group must be pushed before the next
    // reading is looked up.
    auto [place, added] = first_group.try_emplace(reading.syllable, source.groups.size());
    if (added)
      source.groups.push_back({reading.syllable, {}});
    source.groups[place->second].cells.push_back(cell_of(code));
  }
}

} // namespace

MergeCount merge_source(DictionarySource& base, const DictionarySource& added) {
  MergeCount count;
  std::vector<char32_t> base_order, added_order;
  auto base_readings = readings_by_character(base.readings, base_order);
  auto added_readings = readings_by_character(added.readings, added_order);
  std::set<char32_t> changed;
  // The added syllables lead and the old ones they lack follow: kc3 kd4 over ka1 kb2 kc3 gives kc3
  // kd4 ka1 kb2. A character is marked and counted even when its readings stay the same.
  for (char32_t c : added_order) {
    std::vector<std::string> readings = added_readings[c];
    auto old = base_readings.find(c);
    base.own_characters.insert(c);
    if (old == base_readings.end()) {
      ++count.characters_added;
      base_order.push_back(c);
    } else {
      for (const std::string& syllable : old->second) {
        if (std::find(readings.begin(), readings.end(), syllable) == readings.end())
          readings.push_back(syllable);
      }
      ++count.characters_given_first;
    }
    // Compared before the assignment below, which overwrites the list `old` points at. A different
    // order alone counts as a change.
    if (old == base_readings.end() || readings != old->second)
      changed.insert(c);
    base_readings[c] = std::move(readings);
  }
  // Characters of the base keep their places, new ones follow, and each character's readings now
  // stand together.
  base.readings.clear();
  for (char32_t c : base_order) {
    for (const std::string& syllable : base_readings[c])
      base.readings.push_back({c, syllable});
  }
  // Sets, so that a word listed with several readings counts once.
  std::set<std::u32string> added_words;
  for (const SourceWord& word : added.words)
    added_words.insert(word.characters);
  std::set<std::u32string> base_words;
  for (const SourceWord& word : base.words)
    base_words.insert(word.characters);
  for (const std::u32string& word : added_words) {
    ++(base_words.count(word) > 0 ? count.words_replaced : count.words_added);
    base.own_words.insert(word);
  }
  // Unlike a character's, a word's old readings are all dropped, and the replaced word moves to
  // the end. The counts above need the base's words as they were, so they come first.
  std::erase_if(base.words,
                [&](const SourceWord& word) { return added_words.count(word.characters) > 0; });
  base.words.insert(base.words.end(), added.words.begin(), added.words.end());
  // Works from base.readings, so it must follow their rebuilding.
  regroup(base, changed);
  // Keyed by headword and syllables together: a usage of 會 ka1 leaves that of 會 kb2 alone.
  std::set<std::pair<std::u32string, std::vector<std::string>>> added_usages, base_usages;
  for (const SourceUsage& usage : added.usages)
    added_usages.insert({usage.headword, usage.syllables});
  for (const SourceUsage& usage : base.usages)
    base_usages.insert({usage.headword, usage.syllables});
  for (const auto& usage : added_usages)
    ++(base_usages.count(usage) > 0 ? count.usages_replaced : count.usages_added);
  // A usage is replaced whole, not field by field: an added one with only an example also drops
  // the old parts of speech.
  std::erase_if(base.usages, [&](const SourceUsage& usage) {
    return added_usages.count({usage.headword, usage.syllables}) > 0;
  });
  base.usages.insert(base.usages.end(), added.usages.begin(), added.usages.end());
  // Over several merges the first source to name an accent keeps it: hailu stays when dapu comes
  // later.
  if (!base.accent)
    base.accent = added.accent;
  if (base.origin.empty())
    base.origin = added.origin;
  if (base.licence.empty())
    base.licence = added.licence;
  base.has_syllable_lines = false;
  return count;
}

// The parts are said in the table's order. Those of zero are skipped, so the note is empty only
// when nothing was counted.
std::string merge_note(const MergeCount& count) {
  const struct {
    long long times;
    const char* what;
    const char* one_is;
    const char* several_are;
  } said[] = {{count.characters_added, "character", " added", " added"},
              {count.characters_given_first, "character", " given its first reading",
               " given their first reading"},
              {count.words_added, "word", " added", " added"},
              {count.words_replaced, "word", " given its readings", " given their readings"},
              {count.usages_added, "usage", " added", " added"},
              {count.usages_replaced, "usage", " replaced", " replaced"}};
  std::string note;
  for (const auto& part : said) {
    if (part.times == 0)
      continue;
    if (!note.empty())
      note += ", ";
    note += counted(part.times, part.what) + (part.times == 1 ? part.one_is : part.several_are);
  }
  return note.empty() ? "adds no character, no word and no usage" : note;
}

} // namespace kit
