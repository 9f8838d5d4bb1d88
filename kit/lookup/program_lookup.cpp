// A cell's readings, as the program finds them.
#include "lookup/program_lookup.h"

#include "source/dictionary_source.h"
#include "text/characters.h"
#include "text/utf8.h"

namespace kit {

namespace {

using tarnavelo::Cell;
using tarnavelo::kCellsPerLine;
using tarnavelo::Line;
using tarnavelo::Syllable;

constexpr char32_t kBlankCell = kIdeographicSpace; // keeps a character's width

// A syllable field without its padding; bytes a syllable does not hold are shown as unknown, and
// the zero bytes of a reading past the dictionary's counts as nothing.
std::string reading_of(const Syllable& syllable) {
  std::string_view field = syllable.view();
  field = field.substr(0, field.find_last_not_of(' ') + 1);
  std::string reading;
  for (char byte : field) {
    if (byte == '\0')
      continue;
    if (byte < 0x20 || byte > 0x7E)
      utf8::append(reading, kUnknownCharacter);
    else
      reading += byte;
  }
  return reading;
}

AnnotatedCharacter annotated_cell(const ProgramReadings& readings, Cell cell) {
  if (cell.blank())
    return {utf8::encode(kBlankCell), "", kBlankCell, {}, 0, false};
  char32_t character = character_of(cell);
  AnnotatedCharacter annotated{utf8::encode(character == 0 ? kUnknownCharacter : character),
                               cell_in_source(cell),
                               character,
                               {}};
  for (std::uint16_t k : readings.index.positions_of(cell))
    annotated.readings.push_back(reading_of(readings.dictionary.sound[k]));
  return annotated;
}

AnnotatedLine annotated_line(const ProgramReadings& readings, const Line& line) {
  int length = kCellsPerLine;
  while (length > 0 && line[length - 1].blank())
    --length;
  AnnotatedLine annotated;
  for (int i = 0; i < length; ++i)
    annotated.push_back(annotated_cell(readings, line[i]));
  return annotated;
}

} // namespace

AnnotatedText annotate_program_text(const ProgramReadings& readings) {
  AnnotatedText text;
  for (int y = 0; y < readings.text.lines; ++y)
    text.lines.push_back(annotated_line(readings, readings.text.grid[y]));
  return text;
}

std::optional<AnnotatedText> annotate_program_text(const LoadedDictionary& dictionary,
                                                   std::string_view text_bytes,
                                                   const std::string& text_file, Report& report) {
  std::unique_ptr<tarnavelo::TextGrid> text = read_text_reported(text_bytes, text_file, report);
  if (!text)
    return std::nullopt;
  auto index = index_of(*dictionary.tables);
  return annotate_program_text({*text, *dictionary.tables, *index});
}

} // namespace kit
