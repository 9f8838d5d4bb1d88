// A member of a zip archive, as an OpenDocument file holds its parts: found by name in the
// archive's central directory, and read a piece at a time, stored or deflated (by the raw
// inflater), its size and CRC-32 checked against the directory's at its end. A damaged, truncated
// or encrypted archive is a typed failure, never a crash or a hang.
#pragma once

#include "tables/raw_inflate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kit {

enum class ZipProblem {
  not_an_archive, // no end of central directory: not a zip file, or cut short
  damaged,        // a directory or a header that points outside the file, or disagrees
  member_damaged, // a member that does not inflate, or whose size or CRC-32 is not the directory's
  missing,        // no member of that name
  encrypted,
  unknown_method, // compressed otherwise than deflate
  too_large,      // a member past what the kit reads (zip64)
};

// What the failure says, after the file's name: "is not an OpenDocument file (no zip
// directory)". `member` is the part's name, for the failures of one part.
std::string zip_problem_text(ZipProblem problem, std::string_view member);

// A member as the directory gives it: its bytes as stored, and what they must come to.
struct ZipEntry {
  std::string_view stored;
  bool deflated = false;
  std::uint32_t size = 0;
  std::uint32_t crc = 0;
};

std::variant<ZipEntry, ZipProblem> zip_entry(std::string_view archive, std::string_view name);

// A member's bytes a piece at a time, so that what it inflates to is never held whole.
class ZipMemberReader {
public:
  explicit ZipMemberReader(const ZipEntry& entry);
  ~ZipMemberReader();
  ZipMemberReader(const ZipMemberReader&) = delete;
  ZipMemberReader& operator=(const ZipMemberReader&) = delete;

  // Appends the member's next bytes, at most `most`, to `out`; false at its end, or once it
  // proves damaged (`problem` says which). The end is given only after the size and the CRC-32
  // agree with the directory's.
  bool read(std::string& out, std::size_t most);
  const std::optional<ZipProblem>& problem() const { return problem_; }

private:
  bool fail();
  bool inflate_into(std::string& out, std::size_t most);

  ZipEntry entry_;
  std::optional<RawInflater> inflater_; // for a deflated member
  std::size_t stored_taken_ = 0;
  std::uint64_t produced_ = 0;
  std::uint32_t crc_ = 0;
  bool ended_ = false;
  std::optional<ZipProblem> problem_;
};

} // namespace kit
