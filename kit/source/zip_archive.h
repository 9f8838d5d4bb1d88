// A member of a zip archive, as an OpenDocument file holds its parts: found by name in the
// archive's central directory, and stored or deflated (inflated by zlib). A damaged, truncated or
// encrypted archive is a typed failure, never a crash or a hang.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace kit {

enum class ZipProblem {
  not_an_archive, // no end of central directory: not a zip file, or cut short
  damaged,        // a directory or a header that points outside the file, or disagrees
  missing,        // no member of that name
  encrypted,
  unknown_method, // compressed otherwise than deflate
  too_large,      // a member past what the kit reads (zip64)
};

// What the failure says, after the file's name: "is not an OpenDocument file (no zip
// directory)".
std::string_view zip_problem_text(ZipProblem problem);

// The member's bytes, or why they cannot be had.
std::variant<std::string, ZipProblem> zip_member(std::string_view archive, std::string_view name);

} // namespace kit
