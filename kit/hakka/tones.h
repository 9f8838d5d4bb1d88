// Hakka's accents and the tones of their syllables, as the Ministry of Education's romanisation
// (客家語拼音方案, 2012) writes them: a syllable is letters, then its tone's digits (hag2, ga24,
// ngin11); the scheme's tone marks take the digits' place (hagˋ gaˊ nginˇ), a high level tone
// having none. Its dictionary's transcription notes (標音原則) give the tone sandhi inside a
// word: the citation tone, then the spoken one (tien24-11 gong24).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

enum class Accent { sixian, south_sixian, hailu, dapu, raoping, zhaoan };

// The names an option takes: sixian, south-sixian, hailu, dapu, raoping, zhaoan, and the Chinese
// names 四縣 南四縣 海陸 大埔 饒平 詔安.
std::optional<Accent> accent_named(std::string_view name);
inline constexpr std::string_view kAccentNames[] = {"sixian",  "south-sixian", "hailu", "dapu",
                                                    "raoping", "zhaoan",       "四縣",  "南四縣",
                                                    "海陸",    "大埔",         "饒平",  "詔安"};
std::string_view accent_name(Accent accent);         // "sixian"
std::string_view accent_chinese_name(Accent accent); // "四縣"
// The accent whose readings a column of the Ministry's table holds, by its name: 四縣腔音讀 is
// Sixian's.
std::optional<Accent> accent_of_column(std::string_view column);

// A syllable split into its letters and its tone's digits (either may be empty).
struct ToneSyllable {
  std::string_view letters;
  std::string_view tone;
};
ToneSyllable split_tone(std::string_view syllable);

// A tone and the mark that writes it ("" for a tone without a mark).
struct ToneMark {
  std::string tone;
  std::string mark;
};

// The scheme's marks of the accent's tones (South Sixian's are Sixian's).
std::vector<ToneMark> marks_of(Accent accent);
// The accent's tones, as the scheme lists them with their marks.
std::vector<std::string> tones_of(Accent accent);

// The readings of a word's syllables as they are spoken: each syllable's tone after the
// accent's sandhi, by the next syllable's citation tone (and, for 仔, the one before); empty where
// the tone does not change. `characters` are the word's, one a syllable.
std::vector<std::string> spoken_tones(Accent accent, std::u32string_view characters,
                                      std::span<const std::string> syllables);

// A syllable as the page shows it: its citation tone and, after a hyphen, its spoken one
// (tien24-11), as the Ministry writes it, or, with marks, the mark of the tone it is read in
// alone, the spoken one (tienˇ); a tone the marks lack keeps its digits.
std::string shown_syllable(std::string_view syllable, std::string_view spoken,
                           const std::vector<ToneMark>* marks);

} // namespace kit
