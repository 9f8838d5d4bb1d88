// What the kit, the tests and the fuzzers read with: the program's own dictionary loader and text
// reader run on bytes the caller has, their tables handed back as values, and a run they could
// not finish handed back as the failure that would have ended the program.
#pragma once

#include "records.h"
#include "tarnavelo_dictionary.h"
#include "tarnavelo_formats.h"
#include "tarnavelo_index.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tarnavelo {

// How a reader ended the run it could not finish.
struct ReadFailure {
  records::Failure failure; // what the record layer's fatal path was given
  std::string message;      // the first line of the diagnostic the program prints
  int lines_read = 0;       // the dictionary's lines read whole before it (the loader's only)
};

// A reader's result: its value, or the failure that ended its run.
template <typename T> class Expected {
public:
  Expected(T value) : result_(std::move(value)) {}
  Expected(ReadFailure failure) : result_(std::move(failure)) {}

  explicit operator bool() const { return std::holds_alternative<T>(result_); }
  T& operator*() { return std::get<T>(result_); }
  const T& operator*() const { return std::get<T>(result_); }
  const ReadFailure& failure() const { return std::get<ReadFailure>(result_); }

private:
  std::variant<T, ReadFailure> result_;
};

// The text as the program reads it: a grid of lines, `lines` of them read.
struct TextGrid {
  Line grid[kMaxLines];
  int lines;
};

// The dictionary's bytes loaded as the program loads t-grid1.dat; `name` is the file the failure's
// diagnostic names.
Expected<std::unique_ptr<Dictionary>> load_dictionary(std::string_view bytes,
                                                      std::string_view name);
// The text's bytes read as the program reads t-input.txt.
Expected<std::unique_ptr<TextGrid>> read_text(std::string_view bytes, std::string_view name);

} // namespace tarnavelo
