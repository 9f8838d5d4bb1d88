// The source's lines, written.
#include "source/source_writer.h"

#include "text/cp950.h"
#include "text/utf8.h"

#include <algorithm>
#include <iterator>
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

// A line's text, which may not hold a line end: each becomes a blank.
void append_text(std::string& text, std::string_view value) {
  for (char c : value)
    text += c == '\n' || c == '\r' ? ' ' : c;
}

// A usage line's start: "part 會 voi55 = ".
void append_usage_start(std::string& text, std::string_view word, const SourceUsage& usage) {
  text += word;
  text += ' ';
  for (char32_t c : usage.headword)
    utf8::append(text, c);
  for (const std::string& syllable : usage.syllables)
    text += ' ' + syllable;
  text += " = ";
}

// Each reading's part line, then its examples, the readings in the order of their first usage.
void append_usages(std::string& text, const std::vector<SourceUsage>& usages) {
  std::map<std::pair<std::u32string, std::vector<std::string>>, std::vector<const SourceUsage*>>
      by_reading;
  std::vector<const std::vector<const SourceUsage*>*> order;
  for (const SourceUsage& usage : usages) {
    auto [place, added] = by_reading.try_emplace({usage.headword, usage.syllables});
    if (added)
      order.push_back(&place->second);
    place->second.push_back(&usage);
  }
  for (const std::vector<const SourceUsage*>* reading : order) {
    // An empty text would make a line the reader refuses: it is left out.
    std::vector<std::string> parts;
    for (const SourceUsage* usage : *reading)
      std::copy_if(usage->parts.begin(), usage->parts.end(), std::back_inserter(parts),
                   [](const std::string& part) { return !part.empty(); });
    if (!parts.empty()) {
      append_usage_start(text, kPartWord, *reading->front());
      for (std::size_t p = 0; p < parts.size(); ++p) {
        text += p == 0 ? "" : " ";
        append_text(text, parts[p]);
      }
      text += '\n';
    }
    for (const SourceUsage* usage : *reading) {
      for (const std::string& example : usage->examples) {
        if (example.empty())
          continue;
        append_usage_start(text, kExampleWord, *usage);
        append_text(text, example);
        text += '\n';
      }
    }
  }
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
  for (auto [word, value] :
       {std::pair(kOriginWord, &source.origin), std::pair(kLicenceWord, &source.licence)}) {
    if (value->empty())
      continue;
    text += std::string(word) + " = ";
    append_text(text, *value);
    text += '\n';
  }
  append_usages(text, source.usages);
  if (source.trailer && *source.trailer != character_total(source))
    text += std::string(kTrailerWord) + " = " + std::to_string(*source.trailer) + '\n';
  return text;
}

} // namespace kit
