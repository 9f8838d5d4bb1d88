// Each word's sandhi from its first readings, and every reading written in the style.
#include "page/tone_styler.h"

namespace kit {

Readings ToneStyler::shown(const Readings& readings, std::string_view spoken) {
  if (readings.empty())
    return readings;
  auto key = std::tuple(readings.list().data(), readings.first(), std::string(spoken));
  auto found = shown_.find(key);
  if (found == shown_.end()) {
    const std::vector<ToneMark>* marks = style_.with_marks ? &style_.marks : nullptr;
    std::vector<std::string_view> list;
    for (std::size_t r = 0; r < readings.size(); ++r)
      list.push_back(kept_.keep(shown_syllable(readings[r], r == 0 ? spoken : "", marks)));
    found = shown_.emplace(std::move(key), kept_.keep_list(std::move(list))).first;
  }
  return Readings(found->second);
}

void ToneStyler::show(AnnotatedLine& line) {
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t length = piece_length(line[i]);
    // The word's first readings, one a character: what its sandhi is read from.
    std::u32string characters;
    std::vector<std::string> syllables;
    for (std::size_t k = i; k < i + length && k < line.size(); ++k) {
      characters += line[k].character;
      syllables.emplace_back(line[k].readings.empty() ? "" : line[k].readings[0]);
    }
    std::vector<std::string> spoken = style_.sandhi && length > 1
                                          ? spoken_tones(style_.accent, characters, syllables)
                                          : std::vector<std::string>(length);
    for (std::size_t k = 0; k < length && i + k < line.size(); ++k) {
      AnnotatedCharacter& character = line[i + k];
      const Readings cited = character.readings;
      character.readings = shown(cited, spoken[k]);
      // A tone the marks lack shows its digits, the citation tone among them.
      if (!spoken[k].empty() && !cited.empty() &&
          character.readings[0].find('-') == std::string_view::npos)
        character.citation = kept_.keep(std::string(cited[0]) + "-" + spoken[k]);
    }
    i += length;
  }
}

} // namespace kit
