// What a file's name says of it: its ending, told apart as file names are on every platform.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kit {

// Whether the name ends in `ending` (".dat"), in capitals or not.
inline bool has_ending(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), name.end() - ending.size(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

} // namespace kit
