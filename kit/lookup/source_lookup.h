// The source's lookup: a UTF-8 text looked up in a dictionary source as it is written, any
// character and words. Each line is split into the source's words and single characters, the
// fewest pieces, a person's own words over the others (segmentation.h); a word's characters get
// its syllables, one each, the word's other readings after them; any other character gets its
// readings in the source's order, the one its surroundings favour first (context_readings.h),
// unless a person's own source gives it: then her first reading stands first wherever it stands
// outside a word. A reading written in the text (ruby_notation.h) is the first of its
// character's, which stands outside words, and a ｜ run is a word of its own. A long line is
// looked up a piece at a time.
#pragma once

#include "lookup/annotated_text.h"
#include "lookup/context_readings.h"
#include "lookup/flat_index.h"
#include "lookup/kept_lookups.h"
#include "lookup/segmentation.h"
#include "lookup/syllable_pool.h"
#include "lookup/word_tree.h"
#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_file.h"
#include "text/cut_character.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// The characters of a long line are given a piece at a time, cut where no word crosses, a cut
// looked for each time this many more have come: the split and the surroundings of a piece's
// characters are what they are in the whole line, and the line's memory is that of a piece and
// the longest word.
inline constexpr std::size_t kPieceCharacters = 4096;

class SourceLookup {
public:
  // Without `text_readings`, a reading written in the text is not taken, and only its notation
  // is dropped.
  explicit SourceLookup(const DictionarySource& source,
                        std::size_t piece_characters = kPieceCharacters, bool text_readings = true);

  // A line of the text, as written (`place` names its file and line): bytes that are not UTF-8
  // and control characters other than the tab are shown as U+FFFD, each with a warning at its
  // column. The lookup keeps its room for the next line.
  void annotate(std::string_view line, Place place, Report& report, AnnotatedLine& annotated);

  // The same for a line given in pieces, in turn, cut anywhere, the last with `ends`: true once
  // `annotated` holds the next characters of the line (all that are left, once it ends), which
  // then continues unless it ends; false when the lookup needs more of the line to settle any.
  bool annotate_piece(std::string_view bytes, bool ends, Place place, Report& report,
                      AnnotatedLine& annotated);

private:
  // Takes the characters of `bytes` into `line_`, all of them when the line ends, but those of
  // a notation, which give readings to the characters before them.
  void decode(std::string_view bytes, bool ends, Place place, Report& report);
  // Takes the characters of `bytes`, all of them whole, into `line_`: a mark is part of a
  // character of line_ from `marks_after` on, else a character of its own.
  void decode_characters(std::string_view bytes, std::size_t marks_after, Place place,
                         Report& report);
  // The readings of a character the text writes `syllable` for: it, then the source's others.
  std::span<const std::string_view> written_list(char32_t c, std::string_view syllable);
  // The characters of `line_` up to `end`, a point that no word crosses, in `annotated`, in the
  // places of the line it held before: those after the piece given already, to the line's end
  // when it `ends`, else but the last piece, whose surroundings the characters after `end`
  // decide. False when that leaves none.
  bool annotate_characters(std::size_t end, bool ends, AnnotatedLine& annotated);
  // The line's characters before `characters` dropped, and the marks of those before
  // `not_given`.
  void drop_front(std::size_t characters, std::size_t not_given);

  SyllablePool syllables_; // every syllable of the source's, once
  // Each character's readings: a span of listed_, where they lie side by side, so that the
  // lookup's characters, in whatever order a text has them, find them in few cache lines.
  struct CharacterReadings {
    std::span<const std::string_view> list;
    bool own = false; // given by a person's own source: its first stands over any statistic
  };
  FlatTable<CharacterReadings> readings_;
  std::vector<std::string_view> listed_;
  WordTree words_;          // each word's readings, in the source's order
  ContextReadings context_; // what the words say of a character outside them
  std::size_t piece_characters_;
  bool text_readings_;

  // The characters of the line being looked up, from the start of the last piece given, if any,
  // whose characters (the first `given_`) are the surroundings of those after it.
  std::u32string line_;
  std::size_t given_ = 0;
  std::size_t cut_ = 0;     // where the characters given end: a point no word crosses
  std::size_t look_at_ = 0; // how long line_ grows before a cut is looked for again
  UncrossedPoints uncrossed_;
  CutCharacter cut_character_;
  int column_ = 0;
  // The marks after a character of the line, in the line's order: few characters have any.
  struct MarksAfter {
    std::size_t character;
    std::size_t at; // in marks_bytes_
    std::size_t size;
  };
  std::vector<MarksAfter> marks_;
  std::string marks_bytes_;
  // The columns of notation hidden before a character of the line, in the line's order: few
  // lines have any.
  struct HiddenBefore {
    std::size_t character;
    int columns;
  };
  std::vector<HiddenBefore> hidden_;
  // The stretches of the line that the text writes readings for, in its order, and those
  // readings (views of syllables_).
  struct WrittenReadings {
    std::vector<std::string_view> syllables;
    bool run = false; // after a ｜: shown as a word
  };
  std::vector<WrittenStretch> written_;
  std::vector<WrittenReadings> written_readings_;
  // The list of readings of each character and syllable the text writes for it, once: a view of
  // syllables_ names a syllable by where it points.
  std::map<std::pair<char32_t, const char*>, std::span<const std::string_view>> written_lists_;
  FewestPieces split_;
};

// The UTF-8 text at `text_path`, a line at a time, looked up in the source (with those added on
// top of it), each read from `inputs` in turn; nothing after an error that says why, said to
// `report`, as what the lines say is said to the report their next() is given. The text's own
// warnings (bytes that are not UTF-8, controls) go there too, or to `text_report` where one is
// given: a second lookup of a text the first has warned of already keeps them there. Where
// `kept` is given, the sources' lookup is taken from it, or made and kept there.
std::unique_ptr<AnnotatedLines> source_lines(Inputs& inputs, const SourceFiles& sources,
                                             const std::string& text_path, Report& report,
                                             Report* text_report = nullptr,
                                             bool text_readings = true,
                                             KeptLookups* kept = nullptr);

} // namespace kit
