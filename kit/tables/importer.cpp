// Pairing a row's headword with its reading, and counting the readings.
#include "tables/importer.h"

#include "tables/table.h"
#include "text/characters.h"
#include "text/user_file.h"
#include "text/utf8.h"

#include <algorithm>

namespace kit {

namespace {

std::vector<std::string> syllables_of(std::string_view reading) {
  std::vector<std::string> syllables;
  for (std::string_view syllable : words_of(reading))
    syllables.emplace_back(syllable);
  return syllables;
}

// What a dictionary writes for a syllable that has no character (a contraction of two, one
// that was never written): a word may hold it, and a text that copies the word reads it so, but
// it is no character of its own, since it stands for any such syllable.
constexpr char32_t kNoCharacter = U'\u25A1'; // □

// The characters of a headword; nothing when one is not a Han character or not UTF-8, or all
// are □.
std::optional<std::u32string> han_characters(std::string_view headword) {
  std::u32string characters;
  for (std::size_t at = 0; at < headword.size();) {
    utf8::Decoded decoded = utf8::decode(headword, at);
    if (!decoded.valid || !(is_han(decoded.code_point) || decoded.code_point == kNoCharacter))
      return std::nullopt;
    characters += decoded.code_point;
    at += decoded.length;
  }
  if (!characters.empty() && std::all_of(characters.begin(), characters.end(),
                                         [](char32_t c) { return c == kNoCharacter; }))
    return std::nullopt;
  return characters;
}

// The punctuation a proverb's parts are split at, in its headword (full width) and in its
// reading (full width or ASCII, as the reading's writer typed it).
constexpr std::string_view kHeadwordPunctuation[] = {"\xEF\xBC\x8C", "\xE3\x80\x81",
                                                     "\xEF\xBC\x9B"}; // ，、；
constexpr std::string_view kReadingPunctuation[] = {"\xEF\xBC\x8C", "\xE3\x80\x81", "\xEF\xBC\x9B",
                                                    ",", ";"};

// The parts of a text between its punctuation marks; the text whole where it has none.
template <std::size_t N>
std::vector<std::string_view> parts_of(std::string_view text,
                                       const std::string_view (&punctuation)[N]) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    auto mark = std::find_if(std::begin(punctuation), std::end(punctuation),
                             [&](std::string_view p) { return text.substr(at).starts_with(p); });
    if (mark == std::end(punctuation)) {
      ++at;
      continue;
    }
    parts.push_back(text.substr(start, at - start));
    at += mark->size();
    start = at;
  }
  parts.push_back(text.substr(start));
  return parts;
}

} // namespace

void Importer::Counts::count(std::u32string characters, std::vector<std::string> syllables) {
  auto [place, added] = index.try_emplace(characters, headwords.size());
  if (added)
    headwords.push_back({characters, {}});
  std::vector<ReadingCount>& readings = headwords[place->second].readings;
  auto [reading, new_reading] =
      reading_index.try_emplace({std::move(characters), syllables}, readings.size());
  if (new_reading)
    readings.push_back({std::move(syllables), 1});
  else
    ++readings[reading->second].rows;
}

std::optional<Skipped> Importer::take(std::string_view headword, std::string_view reading,
                                      const std::vector<std::string>& parts,
                                      const std::vector<std::string>& examples) {
  headword = trimmed_field(headword);
  reading = trimmed_field(reading);
  if (headword.empty() || reading.empty())
    return Skipped::empty;
  SourceUsage taken{{}, {}, parts, examples};
  std::vector<std::string_view> headword_parts = parts_of(headword, kHeadwordPunctuation);
  std::vector<std::string_view> reading_parts = parts_of(reading, kReadingPunctuation);
  if (headword_parts.size() == 1 || headword_parts.size() != reading_parts.size()) {
    std::optional<Skipped> skipped = take_part(headword, reading, taken);
    if (!skipped)
      add_usage(std::move(taken));
    return skipped;
  }
  // Every part must pair before any is taken: a row is taken whole or not at all.
  for (std::size_t i = 0; i < headword_parts.size(); ++i) {
    std::optional<std::u32string> characters = han_characters(trimmed_field(headword_parts[i]));
    std::vector<std::string> syllables = syllables_of(reading_parts[i]);
    if (!characters || characters->empty() || syllables.size() != characters->size() ||
        !std::all_of(syllables.begin(), syllables.end(), is_syllable)) {
      std::optional<Skipped> skipped = take_part(headword, reading, taken);
      if (!skipped)
        add_usage(std::move(taken));
      return skipped;
    }
  }
  for (std::size_t i = 0; i < headword_parts.size(); ++i)
    take_part(headword_parts[i], reading_parts[i], taken);
  add_usage(std::move(taken));
  return std::nullopt;
}

void Importer::add_usage(SourceUsage taken) {
  if (taken.parts.empty() && taken.examples.empty())
    return;
  auto [place, added] = usage_index_.try_emplace({taken.headword, taken.syllables}, usages_.size());
  if (added) {
    examples_ += taken.examples.size();
    usages_.push_back(std::move(taken));
    return;
  }
  SourceUsage& usage = usages_[place->second];
  for (std::string& part : taken.parts) {
    if (std::find(usage.parts.begin(), usage.parts.end(), part) == usage.parts.end())
      usage.parts.push_back(std::move(part));
  }
  for (std::string& example : taken.examples) {
    if (std::find(usage.examples.begin(), usage.examples.end(), example) != usage.examples.end())
      continue;
    usage.examples.push_back(std::move(example));
    ++examples_;
  }
}

std::optional<Skipped> Importer::take_part(std::string_view headword, std::string_view reading,
                                           SourceUsage& taken) {
  headword = trimmed_field(headword);
  std::optional<std::u32string> characters = han_characters(headword);
  if (!characters)
    return Skipped::not_han;
  std::vector<std::string> syllables = syllables_of(reading);
  if (!std::all_of(syllables.begin(), syllables.end(), is_syllable))
    return Skipped::bad_syllable;
  if (syllables.size() != characters->size())
    return Skipped::unpaired;
  taken.headword += *characters;
  taken.syllables.insert(taken.syllables.end(), syllables.begin(), syllables.end());
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    if ((*characters)[i] != kNoCharacter)
      characters_.count(characters->substr(i, 1), {syllables[i]});
  }
  if (characters->size() > 1)
    words_.count(std::move(*characters), std::move(syllables));
  return std::nullopt;
}

DictionarySource Importer::source() {
  DictionarySource source;
  for (Headword headword : characters_.headwords) {
    std::stable_sort(headword.readings.begin(), headword.readings.end(),
                     [](const ReadingCount& a, const ReadingCount& b) { return a.rows > b.rows; });
    for (const ReadingCount& reading : headword.readings)
      source.readings.push_back({headword.characters[0], reading.syllables[0]});
  }
  for (Headword headword : words_.headwords) {
    std::stable_sort(headword.readings.begin(), headword.readings.end(),
                     [](const ReadingCount& a, const ReadingCount& b) { return a.rows > b.rows; });
    for (const ReadingCount& reading : headword.readings)
      source.words.push_back({headword.characters, reading.syllables});
  }
  usage_index_.clear();
  source.usages = std::move(usages_);
  return source;
}

} // namespace kit
