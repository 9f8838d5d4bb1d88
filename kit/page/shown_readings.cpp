// Each word's sandhi from its first readings, and every reading written in the style.
#include "page/shown_readings.h"

namespace kit {

void show_tones(AnnotatedLine& line, const ToneStyle& style, SyllablePool& shown) {
  const std::vector<ToneMark>* marks = style.with_marks ? &style.marks : nullptr;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = piece_length(line[i]);
    // The word's first readings, one a character: what its sandhi is read from.
    std::u32string characters;
    std::vector<std::string> syllables;
    for (std::size_t k = i; k < i + length && k < line.size(); ++k) {
      characters += line[k].character;
      syllables.emplace_back(line[k].readings.empty() ? "" : line[k].readings[0]);
    }
    std::vector<std::string> spoken = style.sandhi && length > 1
                                          ? spoken_tones(style.accent, characters, syllables)
                                          : std::vector<std::string>(length);
    for (std::size_t k = 0; k < length && i + k < line.size(); ++k) {
      std::vector<std::string_view>& readings = line[i + k].readings;
      for (std::size_t r = 0; r < readings.size(); ++r)
        readings[r] = shown.keep(shown_syllable(readings[r], r == 0 ? spoken[k] : "", marks));
    }
    i += length;
  }
}

} // namespace kit
