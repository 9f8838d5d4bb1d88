// The kit's files: read whole, and written whole or not at all, never over one of its inputs,
// each by the path as the user gave it.
#pragma once

#include "system/report.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The line end of every file the kit writes for the program: the program reads CR LF as a line
// end on every platform, and Windows editors expect it.
inline constexpr std::string_view kFileLineEnd = "\r\n";

// The whole regular file, or nothing after an error that names it and says why.
std::optional<std::string> read_file(const std::string& path, Report& report);
// Writes the bytes to a new file beside the path and renames it over the path, so that the path
// holds the old file, or the whole new one with the old one's permissions. Refuses a path that is
// one of the inputs, under any name, or that holds anything but a regular file (a symbolic link
// too: the kit writes no file through one). False after an error that names the path; the
// partial file is gone then, and when the kit is interrupted.
bool write_file(const std::string& path, std::string_view bytes,
                const std::vector<std::string>& inputs, Report& report);

// The last part of a path: the file's own name.
std::string file_name_of(const std::string& path);
// Whether the path ends in `ending` (".dat"), in capitals or not, as file names are told apart
// on every platform.
bool has_ending(std::string_view path, std::string_view ending);

// The lines of a file as the program splits them: up to a byte 1A, which ends its data, each
// without its line feed and a carriage return before it.
std::vector<std::string_view> split_lines(std::string_view bytes);

} // namespace kit
