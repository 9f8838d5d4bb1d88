// The lines of a file as the program splits them: up to a byte 1A, which ends its data, each
// without its line feed and a carriage return before it.
#pragma once

#include <string_view>
#include <vector>

namespace kit {

std::vector<std::string_view> split_lines(std::string_view bytes);

} // namespace kit
