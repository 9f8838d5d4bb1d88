// The source's lookup: a UTF-8 text looked up in a dictionary source as it is written, any
// character and words. Each line is split into the source's words and single characters, the
// fewest pieces (segmentation.h); a word's characters get its syllables, one each, the word's
// other readings after them; any other character gets its readings in the source's order, the
// one its surroundings favour first (context_readings.h).
#pragma once

#include "lookup/annotated_text.h"
#include "lookup/context_readings.h"
#include "lookup/flat_index.h"
#include "lookup/segmentation.h"
#include "lookup/syllable_pool.h"
#include "lookup/word_tree.h"
#include "source/dictionary_source.h"
#include "source/source_file.h"
#include "system/report.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class SourceLookup {
public:
  explicit SourceLookup(const DictionarySource& source);

  // A line of the text, as written (`place` names its file and line): bytes that are not UTF-8
  // and control characters other than the tab are shown as U+FFFD, each with a warning at its
  // column. The lookup keeps its room for the next line.
  void annotate(std::string_view line, Place place, Report& report, AnnotatedLine& annotated);

private:
  // The characters of `line_` in `annotated`, in the places of the line it held before.
  void annotate_characters(AnnotatedLine& annotated);

  SyllablePool syllables_; // every syllable of the source's, once
  // Each character's readings: a span of listed_, where they lie side by side, so that the
  // lookup's characters, in whatever order a text has them, find them in few cache lines.
  FlatTable<std::span<const std::string_view>> readings_;
  std::vector<std::string_view> listed_;
  WordTree words_;          // each word's readings, in the source's order
  ContextReadings context_; // what the words say of a character outside them

  std::u32string line_; // the characters of the line looked up
  // The marks after a character of the line, in the line's bytes, in the line's order: few
  // characters have any.
  struct MarksAfter {
    std::size_t character;
    std::string_view bytes;
  };
  std::vector<MarksAfter> marks_;
  FewestPieces split_;
};

// The UTF-8 text at `text_path`, a line at a time, looked up in the source (with those added on
// top of it); nothing after an error that says why. The text's own warnings (bytes that are not
// UTF-8, controls) are said to `text_report`: a second lookup of a text the first has warned of
// already keeps them there.
std::unique_ptr<AnnotatedLines> source_lines(const SourceFiles& sources,
                                             const std::string& text_path, Report& report,
                                             Report& text_report);

} // namespace kit
