// Windows' wide strings and the kit's UTF-8, both ways: file names and the command line.
#pragma once

#include <string>
#include <string_view>

namespace kit {

std::wstring wide_of(std::string_view utf8);
std::string utf8_of(std::wstring_view wide);

} // namespace kit
