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

constexpr char32_t kBlankCell = kIdeographicSpace; // keeps a character's width

// A syllable field without its padding; bytes a syllable does not hold are shown as unknown, and
// the zero bytes of a reading past the dictionary's counts as nothing.
std::string reading_of(std::string_view field) {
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

AnnotatedCharacter annotated_cell(const tarnavelo::LoadedDictionary& dictionary, Cell cell,
                                  SyllablePool& syllables) {
  if (cell.blank())
    return {kBlankCell, "", "", {}, 0, false};
  AnnotatedCharacter annotated{character_of(cell), "", syllables.keep(cell_in_source(cell)), {}};
  std::vector<std::string_view> readings;
  for (std::string_view field : dictionary.readings_of(cell))
    readings.push_back(syllables.keep(reading_of(field)));
  // The program shows the dictionary's first reading, whatever stands around it.
  annotated.chosen = readings.size() > 1 ? Chosen::first : Chosen::only;
  if (!readings.empty())
    annotated.readings = Readings(syllables.keep_list(std::move(readings)));
  return annotated;
}

AnnotatedLine annotated_line(const tarnavelo::LoadedDictionary& dictionary, const Line& line,
                             SyllablePool& syllables) {
  int length = kCellsPerLine;
  while (length > 0 && line[length - 1].blank())
    --length;
  AnnotatedLine annotated;
  for (int i = 0; i < length; ++i)
    annotated.push_back(annotated_cell(dictionary, line[i], syllables));
  return annotated;
}

} // namespace

AnnotatedText annotate_program_text(const tarnavelo::TextGrid& text,
                                    const tarnavelo::LoadedDictionary& dictionary) {
  AnnotatedText annotated;
  for (int y = 0; y < text.lines; ++y)
    annotated.lines.push_back(annotated_line(dictionary, text.grid[y], annotated.syllables));
  return annotated;
}

std::optional<AnnotatedText> annotate_program_text(const tarnavelo::LoadedDictionary& dictionary,
                                                   std::string_view text_bytes,
                                                   const std::string& text_file, Report& report) {
  auto text = tarnavelo::read_text(text_bytes, text_file);
  if (!text) {
    report.error({text_file}, "tarnavelo cannot read the text; it would end abnormally with \"" +
                                  text.failure().message + "\"");
    return std::nullopt;
  }
  return annotate_program_text(**text, dictionary);
}

} // namespace kit
