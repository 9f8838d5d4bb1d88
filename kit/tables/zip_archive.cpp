// The central directory, the local header, and the inflating and checking of one member.
#include "tables/zip_archive.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace kit {

namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kMostCommentSize = 0xFFFF;
// Members larger than this (or zip64 archives) are not read: a table's content is far smaller.
constexpr std::uint32_t kLargestMember = 0xFFFFFFFEu;

// Little-endian fields at a place the caller has checked.
std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2))
                                                          << 16;
}

bool fits(std::string_view bytes, std::size_t at, std::size_t size) {
  return at <= bytes.size() && size <= bytes.size() - at;
}

} // namespace

std::string zip_problem_text(ZipProblem problem, std::string_view member) {
  switch (problem) {
    case ZipProblem::not_an_archive:
      return "is not an OpenDocument file (no zip directory: not a zip file, or cut short)";
    case ZipProblem::damaged:
      return "is damaged: its zip directory or a part does not hold together";
    case ZipProblem::member_damaged:
      return "is damaged: its part " + std::string(member) +
             " is not what its zip directory says (its bytes, size or CRC-32 differ)";
    case ZipProblem::missing:
      return "is not an OpenDocument spreadsheet: it has no " + std::string(member);
    case ZipProblem::encrypted:
      return "is encrypted: save it without a password";
    case ZipProblem::unknown_method:
      return "is compressed in a way the kit does not read (only deflate)";
    case ZipProblem::too_large:
      return "is larger than the kit reads (a zip64 archive)";
  }
  return "cannot be read";
}

std::variant<ZipEntry, ZipProblem> zip_entry(std::string_view archive, std::string_view name) {
  if (archive.size() < kEndOfDirectorySize)
    return ZipProblem::not_an_archive;
  // The end of the central directory, searched back over its comment.
  std::size_t end = std::string_view::npos;
  const std::size_t last = archive.size() - kEndOfDirectorySize;
  for (std::size_t at = last + 1; at-- > 0 && last - at <= kMostCommentSize;) {
    if (u32(archive, at) == kEndOfDirectory) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos)
    return ZipProblem::not_an_archive;
  const std::uint16_t entries = u16(archive, end + 10);
  const std::uint32_t directory_size = u32(archive, end + 12);
  const std::uint32_t directory_start = u32(archive, end + 16);
  if (directory_start == 0xFFFFFFFFu || entries == 0xFFFF)
    return ZipProblem::too_large;
  if (!fits(archive, directory_start, directory_size))
    return ZipProblem::damaged;
  // The member's entry; a name listed twice is damage, since readers may differ on which counts.
  std::size_t found = std::string_view::npos;
  std::size_t at = directory_start;
  for (std::uint16_t e = 0; e < entries; ++e) {
    if (!fits(archive, at, 46) || u32(archive, at) != kDirectoryEntry)
      return ZipProblem::damaged;
    const std::uint16_t name_length = u16(archive, at + 28);
    if (!fits(archive, at + 46, name_length))
      return ZipProblem::damaged;
    if (archive.substr(at + 46, name_length) == name) {
      if (found != std::string_view::npos)
        return ZipProblem::damaged;
      found = at;
    }
    at +=
        46 + static_cast<std::size_t>(name_length) + u16(archive, at + 30) + u16(archive, at + 32);
  }
  if (found == std::string_view::npos)
    return ZipProblem::missing;
  const std::uint16_t flags = u16(archive, found + 8);
  const std::uint16_t method = u16(archive, found + 10);
  const std::uint32_t crc = u32(archive, found + 16);
  const std::uint32_t compressed = u32(archive, found + 20);
  const std::uint32_t size = u32(archive, found + 24);
  const std::uint32_t local = u32(archive, found + 42);
  if ((flags & 1) != 0)
    return ZipProblem::encrypted;
  if (compressed > kLargestMember || size > kLargestMember || local == 0xFFFFFFFFu)
    return ZipProblem::too_large;
  if (!fits(archive, local, 30) || u32(archive, local) != kLocalHeader)
    return ZipProblem::damaged;
  const std::size_t data =
      local + 30 + static_cast<std::size_t>(u16(archive, local + 26)) + u16(archive, local + 28);
  if (!fits(archive, data, compressed))
    return ZipProblem::damaged;
  ZipEntry entry{archive.substr(data, compressed), method == 8, size, crc};
  if (method == 0)
    return compressed == size ? std::variant<ZipEntry, ZipProblem>(entry) : ZipProblem::damaged;
  if (method != 8)
    return ZipProblem::unknown_method;
  // Deflate makes at most 1032 bytes of each byte: a larger size is a lie.
  if (size / 1032 > compressed + 1)
    return ZipProblem::damaged;
  return entry;
}

ZipMemberReader::ZipMemberReader(const ZipEntry& entry) : entry_(entry) {
  if (entry_.deflated)
    inflater_.emplace();
}

ZipMemberReader::~ZipMemberReader() = default;

bool ZipMemberReader::fail() {
  problem_ = ZipProblem::member_damaged;
  return false;
}

bool ZipMemberReader::inflate_into(std::string& out, std::size_t most) {
  const std::size_t before = out.size();
  // One byte more than the member has left, so that a stream that makes more is caught.
  const std::size_t room = static_cast<std::size_t>(
      std::min<std::uint64_t>(most, std::uint64_t{entry_.size} - produced_ + 1));
  out.resize(before + room);
  const std::span<char> space(out.data() + before, room);
  std::size_t made = 0;
  RawInflater::Step step = RawInflater::Step::more;
  while (made == 0 && step == RawInflater::Step::more) {
    const RawInflater::Result result =
        inflater_->inflate(entry_.stored.substr(stored_taken_), space);
    stored_taken_ += result.taken;
    made = result.made;
    step = result.step;
    // A stream that can go no further with all the member's bytes before its end is cut short.
    if (result.taken == 0 && made == 0 && step == RawInflater::Step::more)
      break;
  }
  out.resize(before + made);
  ended_ = step == RawInflater::Step::end;
  return ended_ || (step == RawInflater::Step::more && made > 0);
}

bool ZipMemberReader::read(std::string& out, std::size_t most) {
  if (problem_ || ended_ || most == 0)
    return false;
  const std::size_t before = out.size();
  if (entry_.deflated) {
    if (!inflate_into(out, most))
      return fail();
  } else {
    const std::size_t piece = std::min(most, entry_.stored.size() - stored_taken_);
    out.append(entry_.stored.substr(stored_taken_, piece));
    stored_taken_ += piece;
    ended_ = stored_taken_ == entry_.stored.size();
  }
  const std::size_t piece = out.size() - before;
  produced_ += piece;
  crc_ = crc32(crc_, std::string_view(out).substr(before));
  // The member has exactly the directory's size and CRC-32, or its bytes are not the ones the
  // directory was made of.
  if (produced_ > entry_.size || (ended_ && (produced_ != entry_.size || crc_ != entry_.crc)))
    return fail();
  return piece > 0;
}

} // namespace kit
