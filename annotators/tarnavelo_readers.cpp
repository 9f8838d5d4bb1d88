// The readers under the record layer's end trap, each on a fresh layer.
#include "tarnavelo_readers.h"

#include "run.h"
#include "tarnavelo_text_grid.h"

#include <exception>
#include <functional>
#include <optional>

namespace tarnavelo {

namespace {

// Each read starts on a fresh layer, as a run of the program would.
std::optional<records::CaughtEnd> run_read(const std::function<void()>& read) {
  records::reset_layer();
  return records::run_catching_end(read);
}

ReadFailure failure_of(const records::CaughtEnd& end, int lines_read) {
  // The readers end a run through the fatal path only.
  if (!end.failure)
    std::terminate();
  return {*end.failure, std::string(end.message()), lines_read};
}

} // namespace

Expected<std::unique_ptr<Dictionary>> load_dictionary(std::string_view bytes,
                                                      std::string_view name) {
  auto dictionary = std::make_unique<Dictionary>();
  if (auto end = run_read([&] { extract(*dictionary, {name, bytes}); }))
    return failure_of(*end, dictionary->lines_read);
  return dictionary;
}

Expected<std::unique_ptr<TextGrid>> read_text(std::string_view bytes, std::string_view name) {
  auto text = std::make_unique<TextGrid>();
  if (auto end = run_read([&] {
        text->lines = read_text_grid(text->grid, kCellsPerLine, {name, bytes});
      }))
    return failure_of(*end, 0);
  return text;
}

} // namespace tarnavelo
