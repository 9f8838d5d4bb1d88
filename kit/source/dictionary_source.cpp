// What the source's values say of themselves.
#include "source/dictionary_source.h"

#include "messages/report.h"
#include "text/characters.h"
#include "text/cp950.h"
#include "text/utf8.h"

#include <algorithm>
#include <set>

namespace kit {

// Decides how the dictionary's values appear in a source and whether they fit there. Where no
// trailer is given, its value is the sum of the groups' cells. Syllable fields lose their trailing
// blanks before they are tested, and the strict syllable test rests on a scan of letters and then
// digits. A cell is written as its character only when encoding that character gives the same code
// back.
int character_total(const DictionarySource& source) {
  int total = 0;
  for (const SourceGroup& group : source.groups)
    total += static_cast<int>(group.cells.size());
  return total;
}

std::int32_t trailer_value(const DictionarySource& source) {
  return source.trailer.value_or(character_total(source));
}

std::string_view trimmed_syllable(std::string_view field) {
  std::size_t end = field.find_last_not_of(' ');
  // A field of blanks alone gives npos, hence an empty view; otherwise the view points into the
  // field's own bytes and must not outlive them.
  return field.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

bool printable_syllable(std::string_view field) {
  std::string_view syllable = trimmed_syllable(field);
  return !syllable.empty() && std::all_of(syllable.begin(), syllable.end(), [](char byte) {
    return is_printable_ascii(static_cast<unsigned char>(byte));
  });
}

// For ngai11 this gives letters 4 and end 6. For a2b it gives 1 and 2, and as 2 falls short of the
// 3 bytes, is_syllable refuses it.
SyllableShape syllable_shape(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() &&
         ((text[at] >= 'a' && text[at] <= 'z') || (text[at] >= 'A' && text[at] <= 'Z')))
    ++at;
  const std::size_t letters = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    ++at;
  return {letters, at};
}

bool is_syllable(std::string_view syllable) {
  const SyllableShape shape = syllable_shape(syllable);
  return shape.letters > 0 && shape.end > shape.letters && shape.end == syllable.size() &&
         syllable.size() <= static_cast<std::size_t>(tarnavelo::kSyllableWidth);
}

bool writable_syllable(std::string_view field) { return is_syllable(trimmed_syllable(field)); }

std::string cell_in_source(tarnavelo::Cell cell) {
  char32_t code_point = character_of(cell);
  // A character that encodes to another code, and the ideographic space, which separates,
  // keep their code.
  if (code_point != 0 && code_point != kIdeographicSpace &&
      cp950::encode(code_point) == cell.code())
    return utf8::encode(code_point);
  return '<' + hex_digits(cell.code(), 4) + '>';
}

std::vector<char32_t> characters_beyond_code_page(const DictionarySource& source) {
  std::vector<char32_t> beyond;
  std::set<char32_t> seen;
  for (const SourceReading& reading : source.readings) {
    // The insertion runs only for characters without a code, and its result drops repeats while
    // the vector keeps the source's order.
    if (cp950::encode(reading.character) == 0 && seen.insert(reading.character).second)
      beyond.push_back(reading.character);
  }
  return beyond;
}

} // namespace kit
