// A page a reader can read: the text with each reading above its character, in HTML ruby, as a
// standalone UTF-8 page (no scripts, no outside resources). The readings are the program's: its
// index over the loaded dictionary, in the dictionary's order, duplicates as it lists them.
#pragma once

#include "tarnavelo_readers.h"

#include <string>
#include <string_view>

namespace kit {

// The names the page shows for where its text and readings come from.
struct RubySources {
  std::string_view text;
  std::string_view dictionary;
};

// What the page shows: the program's text, and the dictionary it is looked up in with its index.
struct RubyReadings {
  const tarnavelo::TextGrid& text;
  const tarnavelo::Dictionary& dictionary;
  const tarnavelo::CharacterIndex& index;
};

// The page of the text's lines, each character with the readings the dictionary gives it.
std::string ruby_page(const RubyReadings& readings, const RubySources& sources);

} // namespace kit
