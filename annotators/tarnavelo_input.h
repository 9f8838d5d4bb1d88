// Where a reader takes its file from: the program's own file, opened by its name as the program
// opens its files, or bytes a caller already has, read as that file would be read.
#pragma once

#include <optional>
#include <string_view>

namespace tarnavelo {

struct Input {
  std::string_view name; // the file, or the name bytes are shown by
  std::optional<std::string_view> bytes =
      std::nullopt; // the file's contents, when the caller has them
};

// Binds the unit to the input.
void open_input(int unit, const Input& input);

} // namespace tarnavelo
