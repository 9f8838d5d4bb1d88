// The source's lines, written.
#include "source/source_writer.h"

#include "text/cp950.h"
#include "text/utf8.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kit {

namespace {

// A line of the header a comment; a carriage return in it, which would end the line for the
// reader, a blank.
void append_comments(std::string& text, std::string_view header) {
  while (!header.empty()) {
    std::size_t end = header.find('\n');
    std::string line(header.substr(0, end));
    std::replace(line.begin(), line.end(), '\r', ' ');
    text += "# " + line + '\n';
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
  }
}

void append_entry(std::string& text, std::u32string_view characters,
                  const std::vector<std::string>& syllables) {
  for (char32_t c : characters)
    utf8::append(text, c);
  text += ':';
  for (const std::string& syllable : syllables)
    text += ' ' + syllable;
  text += '\n';
}

// The entries of the characters that `wanted` picks, their readings gathered in the source's order.
template <class Wanted>
void append_character_entries(std::string& text, const DictionarySource& source, Wanted wanted) {
  std::vector<char32_t> order;
  std::map<char32_t, std::vector<std::string>> readings;
  for (const SourceReading& reading : source.readings) {
    if (!wanted(reading.character))
      continue;
    auto [place, added] = readings.try_emplace(reading.character);
    if (added)
      order.push_back(reading.character);
    place->second.push_back(reading.syllable);
  }
  for (char32_t c : order)
    append_entry(text, std::u32string_view(&c, 1), readings[c]);
}

void append_groups(std::string& text, const DictionarySource& source) {
  for (const SourceGroup& group : source.groups) {
    text += group.syllable;
    if (!group.cells.empty())
      text.append(std::max<std::size_t>(tarnavelo::kSyllableWidth - group.syllable.size(), 1), ' ');
    for (tarnavelo::Cell cell : group.cells)
      text += cell_in_source(cell);
    text += '\n';
  }
}

} // namespace

std::string format_source(const DictionarySource& source, std::string_view header,
                          SourceForm form) {
  std::string text;
  append_comments(text, header);
  if (form == SourceForm::syllable_lines) {
    append_groups(text, source);
    append_character_entries(text, source, [](char32_t c) { return cp950::encode(c) == 0; });
  } else {
    append_character_entries(text, source, [](char32_t) { return true; });
  }
  for (const SourceWord& word : source.words)
    append_entry(text, word.characters, word.syllables);
  if (source.accent)
    text += std::string(kAccentWord) + " = " + std::string(accent_name(*source.accent)) + '\n';
  if (source.trailer && *source.trailer != character_total(source))
    text += std::string(kTrailerWord) + " = " + std::to_string(*source.trailer) + '\n';
  return text;
}

} // namespace kit
