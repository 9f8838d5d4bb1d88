// The readers under the record layer's end trap, each on a fresh layer, and what a loaded
// dictionary answers.
#include "tarnavelo_readers.h"

#include "records.h"
#include "tarnavelo_dictionary.h"
#include "tarnavelo_index.h"
#include "tarnavelo_text_grid.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

namespace tarnavelo {

namespace {

// Each read starts on a fresh layer, as a run of the program would.
std::optional<records::CaughtEnd> run_read(const std::function<void()>& read) {
  // The reset comes before the read, so nothing an earlier read left in the layer can reach this
  // one.
  records::reset_layer();
  // An empty result means the read ran to its end; both callers take a held value as the failure.
  return records::run_catching_end(read);
}

// Only a cause that is an ErrorCode is looked into. Any other kind of cause leaves `code` null,
// passes both tests and comes out as unreadable.
ReadProblem problem_of(const records::Failure& failure) {
  using records::ErrorCode;
  const ErrorCode* code = std::get_if<ErrorCode>(&failure.cause);
  if (code != nullptr && *code == ErrorCode::read_unexpected_character)
    return ReadProblem::not_a_number;
  // The end of the file is two problems, told apart by where it was met: at the start of a read it
  // is put down to a last line without its line feed, elsewhere to a file that stops short.
  if (code != nullptr && *code == ErrorCode::end_of_file)
    return failure.context == records::Context::read_start ? ReadProblem::ends_after_unended_line
                                                           : ReadProblem::ends_early;
  return ReadProblem::unreadable;
}

ReadFailure failure_of(const records::CaughtEnd& end, int lines_read) {
  // The readers end a run through the fatal path only.
  if (!end.failure)
    std::terminate();
  return {problem_of(*end.failure), lines_read + 1, 0, std::string(end.message())};
}

} // namespace

// The body works on `tables_`, since the parameter is null once moved from. The index is built
// from the expanded tables, so expand has to run first.
LoadedDictionary::LoadedDictionary(std::unique_ptr<ExpandedDictionary> tables)
    : tables_(std::move(tables)), index_(std::make_unique<CharacterIndex>()) {
  expand(*tables_);
  index_->build(*tables_);
}
// A moved-from dictionary has given up its tables, so none of its queries may be called until it
// is assigned a new value.
LoadedDictionary::LoadedDictionary(LoadedDictionary&&) noexcept = default;
LoadedDictionary& LoadedDictionary::operator=(LoadedDictionary&&) noexcept = default;
LoadedDictionary::~LoadedDictionary() = default;

// The views point into this dictionary's tables and must not outlive them. A cell the index does
// not find gives an empty vector.
std::vector<std::string_view> LoadedDictionary::readings_of(Cell cell) const {
  CellReadings found = index_->readings_of(cell);
  std::vector<std::string_view> readings;
  if (found.several()) {
    for (int s : found.all())
      readings.push_back(tables_->listgdh[s].view());
  } else if (!found.empty()) {
    readings.push_back(tables_->listgdh[found.only()].view());
  }
  return readings;
}

// Neither this nor the lookups by syllable check their index; the caller keeps it within the
// table.
Cell LoadedDictionary::character(int k) const { return tables_->chars[k]; }

std::string_view LoadedDictionary::syllable(int s) const { return tables_->listgdh[s].view(); }

std::int32_t LoadedDictionary::count(int s) const { return tables_->listct[s]; }

std::int32_t LoadedDictionary::trailer() const { return tables_->max; }

std::vector<SyllableGroup> LoadedDictionary::groups() const {
  std::vector<SyllableGroup> groups;
  groups.reserve(kSyllableCount);
  for_each_group(*tables_, [&](int s, int first, int size) {
    groups.push_back({s, syllable(s), count(s), first, size});
  });
  return groups;
}

// Compares the characters and the syllable at each position, not the counts or the trailer, so
// dictionaries that differ only in those are the same here.
bool LoadedDictionary::same_readings(const LoadedDictionary& other) const {
  const ExpandedDictionary& a = *tables_;
  const ExpandedDictionary& b = *other.tables_;
  return std::equal(std::begin(a.chars), std::end(a.chars), std::begin(b.chars)) &&
         std::equal(std::begin(a.sound), std::end(a.sound), std::begin(b.sound),
                    [](const Syllable& x, const Syllable& y) { return x.view() == y.view(); });
}

Expected<LoadedDictionary> load_dictionary(std::string_view bytes, std::string_view name) {
  auto dictionary = std::make_unique<ExpandedDictionary>();
  // The count of lines is taken from the half-filled tables, which is why they are made before the
  // run and become a LoadedDictionary only after it succeeds.
  if (auto end = run_read([&] { extract(*dictionary, {name, bytes}); }))
    return failure_of(*end, dictionary->lines_read);
  return LoadedDictionary(std::move(dictionary));
}

Expected<std::unique_ptr<TextGrid>> read_text(std::string_view bytes, std::string_view name) {
  auto text = std::make_unique<TextGrid>();
  if (auto end = run_read([&] { read_text_grid(*text, kCellsPerLine, {name, bytes}); })) {
    // The text reader counts its lines only once it has read them all.
    ReadFailure failure = failure_of(*end, 0);
    failure.line = 0;
    return failure;
  }
  return text;
}

} // namespace tarnavelo
