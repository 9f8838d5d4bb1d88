// A page a reader can read: a text with each reading above its character, in HTML ruby, as a
// standalone UTF-8 page (no scripts, no outside resources), written from the text as a lookup
// annotated it, written as the lines come.
#pragma once

#include "lookup/annotated_text.h"
#include "page/byte_output.h"
#include "page/legend.h"
#include "page/markup.h"
#include "page/page_language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The fonts the page names for its text, in order: Noto CJK, then fonts that draw the
// supplementary planes' characters: 全字庫正楷體 (TW-Kai, whose extension B and plus parts are
// families of their own), Hanazono Mincho and BabelStone Han.
inline constexpr std::string_view kPageFonts[] = {
    "Noto Serif CJK TC", "Noto Sans CJK TC", "TW-Kai",   "TW-Kai-Ext-B",
    "TW-Kai-Plus",       "HanaMinA",         "HanaMinB", "BabelStone Han"};

// The names the page shows for where its text and readings come from.
struct RubySources {
  std::string_view text;
  std::vector<SourceOrigin> dictionary;  // the dictionary, then each source added on top of it
  std::optional<Accent> accent = {};     // of the dictionary's readings
  std::optional<SourceOrigin> also = {}; // the second source, whose readings stand below
  std::optional<Accent> also_accent = {};
};

// Whether the page marks the readings chosen from several by their order or surroundings
// (is_doubtful), and counts them above the text: without, it is the same page as before.
enum class Doubtful { unmarked, marked };

// What the page says besides its text.
struct PageWords {
  std::string_view title = {}; // its title and heading; the text's name where empty
  PageLanguage language = PageLanguage::chinese;
  Doubtful doubtful = Doubtful::unmarked;
  std::vector<std::string> legend = {}; // the lines under the text (legend.h), if any
  // Whether the key and titles hold citation tones (AnnotatedCharacter::citation) too.
  bool citations = false;
};

struct Labels;

// Writes the page as the text's lines come, one paragraph a line: what stands before the text at
// once, and at the end what follows it and the count of the characters without a reading (and
// of the doubtful readings, where they are marked), which stands above the text in room kept for
// it.
class RubyPageWriter {
public:
  RubyPageWriter(ByteOutput& out, const RubySources& sources, const PageWords& words = {});
  RubyPageWriter(const RubyPageWriter&) = delete;
  RubyPageWriter& operator=(const RubyPageWriter&) = delete;

  // A line, or a piece of one (a paragraph ends with the line's last piece).
  void write_line(const AnnotatedLine& line);
  void finish();

private:
  void flush();

  ByteOutput& out_;
  const RubySources& sources_;
  const PageWords words_;
  const bool mark_doubtful_;
  const Labels& labels_;                  // the page's own words, in its language
  const std::string_view lang_;           // the language attribute of those words' elements
  Markup pending_;                        // the page's bytes not yet written
  bool in_paragraph_ = false;             // a line's pieces are being written, not its last
  std::vector<AnnotatedCharacter> keyed_; // the paragraph's key so far
  std::vector<AnnotatedCharacter> held_;  // the end of a line's piece, which the next may add to
  bool in_run_ = false;                   // the ruby of a run of characters is open
  std::uint64_t count_at_;                // where the count's room starts
  long long looked_up_ = 0;               // the Han characters looked up
  long long without_ = 0;                 // those without a reading
  long long doubtful_ = 0;                // the readings marked doubtful
  bool titled_ = false;                   // a ruby has a title, marked so
};

} // namespace kit
