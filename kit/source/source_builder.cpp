// Adding a source's readings, words and groups, with the checks that span its lines.
#include "source/source_builder.h"

#include "text/characters.h"
#include "text/cp950.h"
#include "text/utf8.h"

namespace kit {

namespace {

// Gathers the parsed lines into one source and reports, with line numbers, what clashes between
// them. Syllable lines and single-character entries meet in the same groups, and their readings
// pass through one duplicate check, which allow_duplicates_ turns off. Words and usages are found
// again through tables that refer to them by index, so those indices must keep matching the
// vectors. The size limits apply only when the source is meant for the program's dictionary.
constexpr int kMaxGroupSize = tarnavelo::largest_in_columns(tarnavelo::kCountSection.field_width);

} // namespace

// Only this path sets the flag; groups made for entries go straight to add_group, so a source of
// entries alone leaves it false.
void SourceBuilder::add_syllable_line(SourceGroup group, int line) {
  source_.has_syllable_lines = true;
  add_group(std::move(group), line);
}

void SourceBuilder::add_group(SourceGroup group, int line) {
  const int cells = static_cast<int>(group.cells.size());
  // An oversized group is dropped whole: it is neither indexed nor counted towards the total.
  if (limits_ == SourceLimits::program && cells > kMaxGroupSize)
    return error(line, 0,
                 std::to_string(cells) + " characters under one syllable; the " +
                     "dictionary holds at most " + std::to_string(kMaxGroupSize));
  // This must come before the push, while the size is still the new group's index. A repeated
  // syllable keeps its first index, so entries join the first of its lines.
  first_group_.try_emplace(group.syllable, source_.groups.size());
  source_.groups.push_back(std::move(group));
  // Groups arrive one at a time, so the equality holds once and the error is given once, however
  // many follow.
  if (limits_ == SourceLimits::program &&
      static_cast<int>(source_.groups.size()) == tarnavelo::kSyllableCount + 1)
    error(line, 0,
          "more than " + std::to_string(tarnavelo::kSyllableCount) +
              " syllables; the dictionary holds no more");
  count_characters(cells, line);
}

// A syllable that was not taken leaves the group's syllable empty: its readings are not checked
// against each other.
bool SourceBuilder::add_character(SourceGroup& group, const SourceCharacter& character, int line) {
  // The result only tells the caller about a repeat; the reading is recorded below either way.
  bool good = group.syllable.empty() ||
              first_under_syllable(group.syllable, character.code_point,
                                   utf8::encode(character.code_point), line, character.column);
  source_.readings.push_back({character.code_point, group.syllable});
  return good;
}

// The cell is kept even when it is a repeat or stands for no character; in the latter case it adds
// no reading.
bool SourceBuilder::add_cell(SourceGroup& group, tarnavelo::Cell cell, int line, int column) {
  group.cells.push_back(cell);
  bool good = group.syllable.empty() || first_under_syllable(group.syllable, reading_key(cell),
                                                             cell_in_source(cell), line, column);
  if (char32_t c = character_of(cell); c != 0)
    source_.readings.push_back({c, group.syllable});
  return good;
}

void SourceBuilder::add_readings(const SourceCharacter& character,
                                 const std::vector<std::string>& syllables, int line) {
  std::uint16_t code = cp950::encode(character.code_point);
  for (const std::string& syllable : syllables) {
    // A character with a code gets the same key that add_cell makes from its cell, so an entry
    // repeating a syllable line's reading is caught. Without a code, the code point serves.
    std::uint32_t key = code == 0 ? character.code_point : reading_key(cell_of(code));
    if (!first_under_syllable(syllable, key, utf8::encode(character.code_point), line,
                              character.column))
      continue;
    source_.readings.push_back({character.code_point, syllable});
    // The reading is already recorded, but without a code there is no cell to put in a group.
    if (code == 0)
      continue;
    SourceGroup& group = group_of(syllable, line);
    group.cells.push_back(cell_of(code));
    // add_group lets in no group above the limit and this loop adds one cell at a time, so each
    // group passes limit plus one once and is reported once.
    if (limits_ == SourceLimits::program &&
        static_cast<int>(group.cells.size()) == kMaxGroupSize + 1)
      error(line, character.column,
            "more than " + std::to_string(kMaxGroupSize) + " characters under " + syllable +
                "; the dictionary holds at most " + std::to_string(kMaxGroupSize));
    count_characters(1, line);
  }
}

void SourceBuilder::add_word(Token headword, std::vector<std::string> syllables, int line) {
  std::u32string characters;
  characters.reserve(headword.size());
  for (const SourceCharacter& character : headword)
    characters += character.code_point;
  // In the words first, so that the table finds it by its place there.
  source_.words.push_back({std::move(characters), std::move(syllables)});
  word_lines_.push_back(line);
  // The table holds indices, and its hash and comparison read the words they point to. A
  // duplicate's index is not inserted, so the word can be popped below without leaving a stale
  // index; word_lines_ shrinks with it to stay parallel.
  auto [first, added] = seen_words_.insert(static_cast<std::uint32_t>(source_.words.size() - 1));
  if (added || allow_duplicates_)
    return;
  error(line, headword[0].column,
        "the word " + text_of(headword) + " is listed twice with these syllables " +
            "(also on line " + std::to_string(word_lines_[*first]) + ")");
  source_.words.pop_back();
  word_lines_.pop_back();
}

// Reads the same two fields as SameWord, so equal words hash alike; multiplying by 31 at each step
// makes the order of the syllables count.
std::size_t SourceBuilder::WordHash::operator()(std::uint32_t word) const {
  const SourceWord& listed = (*words)[word];
  std::size_t hash = std::hash<std::u32string_view>()(listed.characters);
  for (const std::string& syllable : listed.syllables)
    hash = hash * 31 + std::hash<std::string_view>()(syllable);
  return hash;
}

bool SourceBuilder::SameWord::operator()(std::uint32_t a, std::uint32_t b) const {
  return (*words)[a].characters == (*words)[b].characters &&
         (*words)[a].syllables == (*words)[b].syllables;
}

void SourceBuilder::set_trailer(std::int32_t value, int line) {
  // The optional itself marks a trailer as given, so an explicit 0 counts too. The first value
  // stands when a second is refused.
  if (source_.trailer)
    return error(line, 1,
                 "a second trailer line; the first is on line " + std::to_string(trailer_line_));
  source_.trailer = value;
  trailer_line_ = line;
}

void SourceBuilder::set_accent(Accent accent, int line) {
  if (source_.accent)
    return error(line, 1,
                 "a second accent line; the first is on line " + std::to_string(accent_line_));
  source_.accent = accent;
  accent_line_ = line;
}

void SourceBuilder::set_origin(std::string origin, int line) {
  // The line number, not the text, tells whether one was given, so an empty origin still counts.
  // This needs lines numbered from 1.
  if (origin_line_ != 0)
    return error(line, 1,
                 "a second source line; the first is on line " + std::to_string(origin_line_));
  source_.origin = std::move(origin);
  origin_line_ = line;
}

void SourceBuilder::set_licence(std::string licence, int line) {
  if (licence_line_ != 0)
    return error(line, 1,
                 "a second licence line; the first is on line " + std::to_string(licence_line_));
  source_.licence = std::move(licence);
  licence_line_ = line;
}

// Finds the usage of this headword and reading, or starts an empty one, so part and example lines
// may come in either order. The reference holds only until another usage is added.
SourceUsage& SourceBuilder::usage_of(Token headword, std::vector<std::string> syllables) {
  std::u32string characters;
  for (const SourceCharacter& character : headword)
    characters += character.code_point;
  // The key takes copies, which leaves both values free to be moved into the new usage; the size
  // before that push is its index.
  auto [place, added] =
      usage_index_.try_emplace({characters, syllables}, UsagePlace{source_.usages.size()});
  if (added)
    source_.usages.push_back({std::move(characters), std::move(syllables), {}, {}});
  return source_.usages[place->second.index];
}

void SourceBuilder::set_parts(Token headword, std::vector<std::string> syllables,
                              std::vector<std::string> parts, int line) {
  // Built before the syllables are moved away, since the error message needs them.
  std::string reading = text_of(headword);
  for (const std::string& syllable : syllables)
    reading += ' ' + syllable;
  SourceUsage& usage = usage_of(headword, std::move(syllables));
  // usage_of has just ensured this entry exists, so the lookup cannot miss. A parts_line of 0
  // means no part line so far, even if examples came first.
  int& parts_line = usage_index_.find({usage.headword, usage.syllables})->second.parts_line;
  if (parts_line != 0)
    return error(line, 1,
                 "a second part line for " + reading + "; the first is on line " +
                     std::to_string(parts_line) + ", and one line gives all its parts of speech");
  usage.parts = std::move(parts);
  parts_line = line;
}

void SourceBuilder::add_example(Token headword, std::vector<std::string> syllables,
                                std::string example) {
  usage_of(headword, std::move(syllables)).examples.push_back(std::move(example));
}

bool SourceBuilder::first_under_syllable(const std::string& syllable, std::uint32_t key,
                                         const std::string& shown, int line, int column) {
  if (allow_duplicates_)
    return true;
  // try_emplace leaves an existing entry alone, so the message names the line that came first,
  // also for a third listing.
  auto [place, added] = seen_.try_emplace({syllable, key}, line);
  if (added)
    return true;
  error(line, column,
        shown + " is listed twice under " + syllable + " (also on line " +
            std::to_string(place->second) +
            "), and the page would show that reading twice; --allow-duplicates keeps both");
  return false;
}

// The table gives an index because growing the vector can move the groups; the returned reference
// lasts only until the next group is added.
SourceGroup& SourceBuilder::group_of(const std::string& syllable, int line) {
  if (auto first = first_group_.find(syllable); first != first_group_.end())
    return source_.groups[first->second];
  // An empty group cannot fail the size check, so it is certain to be pushed and back() is the new
  // one.
  add_group({syllable, {}}, line);
  return source_.groups.back();
}

void SourceBuilder::count_characters(int cells, int line) {
  characters_ += cells;
  // A syllable line adds all its cells at once and can jump past the limit, from 2 below it to 3
  // above with 5 cells. An equality test could miss that, so a flag keeps the error to one.
  if (limits_ == SourceLimits::program && characters_ > tarnavelo::kCharacterCount &&
      !reported_characters_) {
    reported_characters_ = true;
    error(line, 0,
          "more than " + std::to_string(tarnavelo::kCharacterCount) +
              " characters; the dictionary holds no more");
  }
}

} // namespace kit
