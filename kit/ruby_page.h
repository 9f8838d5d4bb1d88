// A page a reader can read: the text with each reading above its character, in HTML ruby, as a
// standalone UTF-8 page (no scripts, no outside resources). The readings are the program's: its
// index over the loaded dictionary, in the dictionary's order, duplicates as it lists them.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// The names the page shows for where its text and readings come from.
struct RubySources {
  std::string_view text;
  std::string_view dictionary;
};

// The page of the first `lines` lines of the program's text (tarnavelo::grid), looked up in the
// loaded and indexed dictionary (tarnavelo::chars, tarnavelo::sound).
std::string ruby_page(int lines, const RubySources& sources);

} // namespace kit
