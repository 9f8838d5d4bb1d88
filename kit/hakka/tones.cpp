// The accents' names, marks and sandhi, as the issue of the scheme and the dictionary's notes
// give them.
#include "hakka/tones.h"

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

struct AccentNames {
  Accent accent;
  std::string_view name;
  std::string_view chinese;
};

constexpr AccentNames kAccents[] = {
    {Accent::sixian, "sixian", "四縣"},   {Accent::south_sixian, "south-sixian", "南四縣"},
    {Accent::hailu, "hailu", "海陸"},     {Accent::dapu, "dapu", "大埔"},
    {Accent::raoping, "raoping", "饒平"}, {Accent::zhaoan, "zhaoan", "詔安"},
};

const AccentNames& names_of(Accent accent) {
  return *std::find_if(std::begin(kAccents), std::end(kAccents),
                       [&](const AccentNames& names) { return names.accent == accent; });
}

constexpr std::string_view kAcute = "\xCB\x8A";      // ˊ U+02CA
constexpr std::string_view kCaron = "\xCB\x87";      // ˇ U+02C7
constexpr std::string_view kGrave = "\xCB\x8B";      // ˋ U+02CB
constexpr std::string_view kCircumflex = "\xCB\x86"; // ˆ U+02C6
constexpr std::string_view kPlus = "\xE2\x81\xBA";   // ⁺ U+207A

// The citation tone after the sandhi of the accent, before the next syllable's; "" where it
// stays.
std::string_view changed_before(Accent accent, std::string_view tone, std::string_view next) {
  switch (accent) {
    case Accent::sixian: // 陰平變調
      return tone == "24" && (next == "24" || next == "55" || next == "5") ? "11" : "";
    case Accent::hailu:
      return tone == "24" ? "33" : tone == "5" ? "2" : "";
    case Accent::dapu:
      return tone == "33" && (next == "31" || next == "21" || next == "113") ? "35" : "";
    case Accent::south_sixian:
    case Accent::raoping:
    case Accent::zhaoan:
      break; // no published rule is given
  }
  return "";
}

} // namespace

std::optional<Accent> accent_named(std::string_view name) {
  for (const AccentNames& names : kAccents) {
    if (name == names.name || name == names.chinese)
      return names.accent;
  }
  return std::nullopt;
}

std::string_view accent_name(Accent accent) { return names_of(accent).name; }

std::string_view accent_chinese_name(Accent accent) { return names_of(accent).chinese; }

std::optional<Accent> accent_of_column(std::string_view column) {
  // The longest name first: 南四縣 holds 四縣.
  std::optional<Accent> found;
  std::size_t longest = 0;
  for (const AccentNames& names : kAccents) {
    if (column.find(names.chinese) != std::string_view::npos && names.chinese.size() > longest) {
      found = names.accent;
      longest = names.chinese.size();
    }
  }
  return found;
}

ToneSyllable split_tone(std::string_view syllable) {
  std::size_t digits = syllable.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(syllable[digits - 1])))
    --digits;
  return {syllable.substr(0, digits), syllable.substr(digits)};
}

std::vector<ToneMark> marks_of(Accent accent) {
  switch (accent) {
    case Accent::sixian:
    case Accent::south_sixian:
      return {{"24", std::string(kAcute)},     {"11", std::string(kCaron)},
              {"31", std::string(kGrave)},     {"55", ""},
              {"2", std::string(kGrave)},      {"5", ""},
              {"53", std::string(kCircumflex)}};
    case Accent::hailu:
      return {{"53", std::string(kGrave)}, {"55", ""},
              {"24", std::string(kAcute)}, {"11", std::string(kCaron)},
              {"33", std::string(kPlus)},  {"5", ""},
              {"2", std::string(kGrave)}};
    // The three accents' marks as the Ministry's table gives them, each checked against the
    // readings of the Hakka Affairs Council's certification word list (2013), which writes both.
    case Accent::dapu:
      return {{"33", std::string(kPlus)},   {"35", std::string(kAcute)},
              {"113", std::string(kCaron)}, {"31", std::string(kCircumflex)},
              {"53", std::string(kGrave)},  {"21", std::string(kCircumflex)},
              {"54", std::string(kGrave)}};
    case Accent::raoping:
      return {{"11", std::string(kCaron)}, {"55", ""},
              {"53", std::string(kGrave)}, {"24", std::string(kAcute)},
              {"2", std::string(kGrave)},  {"5", ""}};
    case Accent::zhaoan:
      // Its checked tone 24 is written as the level one.
      return {{"11", std::string(kCaron)},      {"53", std::string(kGrave)},
              {"31", std::string(kCircumflex)}, {"55", ""},
              {"24", std::string(kAcute)},      {"43", std::string(kGrave)}};
  }
  return {};
}

std::vector<std::string> tones_of(Accent accent) {
  std::vector<std::string> tones;
  for (ToneMark& mark : marks_of(accent))
    tones.push_back(std::move(mark.tone));
  return tones;
}

std::vector<std::string> spoken_tones(Accent accent, std::u32string_view characters,
                                      std::span<const std::string> syllables) {
  std::vector<std::string> spoken(syllables.size());
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    const std::string_view tone = split_tone(syllables[i]).tone;
    if (i + 1 < syllables.size())
      spoken[i] = changed_before(accent, tone, split_tone(syllables[i + 1]).tone);
    // 仔 e31 after a 31 or a 2 is read 11 (棗仔 zo31 e31-11, 桌仔 zog2 e31-11).
    if (accent == Accent::sixian && i > 0 && i < characters.size() && characters[i] == U'仔' &&
        syllables[i] == "e31") {
      const std::string_view before = split_tone(syllables[i - 1]).tone;
      if (before == "31" || before == "2")
        spoken[i] = "11";
    }
  }
  return spoken;
}

std::string shown_syllable(std::string_view syllable, std::string_view spoken,
                           const std::vector<ToneMark>* marks) {
  const ToneSyllable split = split_tone(syllable);
  auto mark_of = [&](std::string_view tone) -> const std::string* {
    if (marks == nullptr)
      return nullptr;
    auto found = std::find_if(marks->begin(), marks->end(),
                              [&](const ToneMark& mark) { return mark.tone == tone; });
    return found == marks->end() ? nullptr : &found->mark;
  };
  const std::string* citation = mark_of(split.tone);
  const std::string* changed = spoken.empty() ? nullptr : mark_of(spoken);
  if (citation == nullptr || (!spoken.empty() && changed == nullptr)) {
    std::string shown(syllable);
    if (!spoken.empty())
      shown += "-" + std::string(spoken);
    return shown;
  }
  // Marked, a syllable shows the tone that is read: the spoken one where the tone changes.
  return std::string(split.letters) + (spoken.empty() ? *citation : *changed);
}

} // namespace kit
