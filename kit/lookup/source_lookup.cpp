// Looking a text up in a source, word by word where the source has the words.
#include "lookup/source_lookup.h"

#include "source/source_parser.h"

#include "system/files.h"
#include "text/characters.h"
#include "text/person_file.h"
#include "text/utf8.h"

namespace kit {

SourceLookup::SourceLookup(const DictionarySource& source) {
  for (const SourceReading& reading : source.readings)
    readings_[reading.character].push_back(reading.syllable);
  for (const SourceWord& word : source.words)
    words_.add(word.characters, word.syllables);
}

const std::vector<std::string>* SourceLookup::longest_word(std::u32string_view rest,
                                                           std::size_t& length) const {
  const std::vector<std::string>* longest = nullptr;
  words_.words_starting(rest, [&](std::size_t found, const std::vector<std::string>& syllables) {
    length = found;
    longest = &syllables;
  });
  return longest;
}

void SourceLookup::annotate_line(std::u32string_view line, AnnotatedLine& annotated) const {
  for (std::size_t at = 0; at < line.size();) {
    std::size_t length = 0;
    if (const std::vector<std::string>* syllables = longest_word(line.substr(at), length)) {
      for (std::size_t i = 0; i < length; ++i) {
        std::string character = utf8::encode(line[at + i]);
        annotated.push_back({character, character, line[at + i], {(*syllables)[i]}});
      }
      annotated[annotated.size() - length].word_length = static_cast<int>(length);
      at += length;
      continue;
    }
    char32_t c = line[at++];
    std::string character = utf8::encode(c);
    AnnotatedCharacter single{character, character, c, {}};
    // The source holds no ASCII character and no blank: they stand as they are, as does the
    // unknown character, which stands for what the text could not show.
    single.looked_up = c >= 0x80 && c != kIdeographicSpace && c != kUnknownCharacter;
    if (auto found = readings_.find(c); found != readings_.end())
      single.readings = found->second;
    annotated.push_back(std::move(single));
  }
}

AnnotatedText SourceLookup::annotate(std::string_view text, std::string_view file,
                                     Report& report) const {
  AnnotatedText annotated;
  std::u32string line;               // the characters looked up
  std::vector<std::string> marks_of; // the marks that follow each, in UTF-8
  int line_number = 0;
  while (!text.empty()) {
    std::string_view bytes = take_line(text);
    ++line_number;
    line.clear();
    marks_of.clear();
    int column = 0;
    for (std::size_t at = 0; at < bytes.size();) {
      utf8::Decoded decoded = utf8::decode(bytes, at);
      const char32_t c = decoded.code_point;
      Place place{file, line_number, ++column};
      at += decoded.length;
      if (!decoded.valid)
        report.warning(place,
                       bytes_not_in(bytes.substr(at - decoded.length, decoded.length), "UTF-8") +
                           "; shown as " + utf8::encode(kUnknownCharacter));
      else if (is_control(c))
        report.warning(place, utf8::described(c) + " is shown as " +
                                  utf8::encode(kUnknownCharacter) +
                                  ", since a page cannot hold it");
      else if (is_bidirectional_control(c))
        report.warning(place, utf8::described(c) + " is shown as " +
                                  utf8::encode(kUnknownCharacter) +
                                  ", since it would turn the page's text around");
      const bool shown = decoded.valid && !is_control(c) && !is_bidirectional_control(c);
      // A mark is part of the character before it: shown with it, and no character to look up.
      if (shown && is_mark(c) && !line.empty()) {
        utf8::append(marks_of.back(), c);
        continue;
      }
      line += shown ? c : kUnknownCharacter;
      marks_of.emplace_back();
    }
    AnnotatedLine& looked_up = annotated.lines.emplace_back();
    annotate_line(line, looked_up);
    for (std::size_t i = 0; i < looked_up.size(); ++i)
      looked_up[i].shown += marks_of[i];
  }
  return annotated;
}

std::optional<AnnotatedText> annotate_with_source(const std::string& source_path,
                                                  const std::string& text_path, Report& report) {
  std::optional<std::string> source_text = read_file(source_path, report);
  if (!source_text)
    return std::nullopt;
  std::optional<DictionarySource> source =
      parse_source(*source_text, source_path, false, SourceLimits::none, report);
  if (!source) {
    report.conclusion({source_path}, counted(report.errors(), "mistake") +
                                         "; the source must be right before it is used");
    return std::nullopt;
  }
  std::optional<std::string> bytes = read_file(text_path, report);
  if (!bytes)
    return std::nullopt;
  std::optional<std::string_view> text = person_text(*bytes, text_path, "text", report);
  if (!text)
    return std::nullopt;
  return SourceLookup(*source).annotate(*text, text_path, report);
}

} // namespace kit
