// The central directory, the local header and the inflating of one member.
#include "source/zip_archive.h"

#include <cstdint>
#include <zlib.h>

namespace kit {

namespace {

// Signatures as u32 reads them, lowest byte first: a local header's bytes 50 4B 03 04 give
// 0x04034b50.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// The end record without its comment. The comment's length is a 16-bit field, which bounds how far
// back the record can start.
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kMostCommentSize = 0xFFFF;
// Members larger than this (or zip64 archives) are not read: a table's content is far smaller.
constexpr std::uint32_t kLargestMember = 0xFFFFFFFEu;

// Little-endian fields at a place the caller has checked.
std::uint16_t u16(std::string_view bytes, std::size_t at) {
  // The casts to unsigned char matter: where char is signed, a byte from 0x80 up would turn
  // negative and set all the high bits.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}
std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2))
                                                          << 16;
}

// Subtracting after the first test avoids at + size, which could wrap for large values. In 100
// bytes, 20 bytes at 90 do not fit, as only 10 are left.
bool fits(std::string_view bytes, std::size_t at, std::size_t size) {
  return at <= bytes.size() && size <= bytes.size() - at;
}

std::variant<std::string, ZipProblem> inflated(std::string_view data, std::uint32_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  // Negative window bits tell zlib to expect raw deflate data, as zip members hold it, without a
  // zlib header and checksum.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    return ZipProblem::damaged;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The output has exactly the member's size: a stream that wants more, or ends short, is
  // damaged. inflate never reads past avail_in, so a cut stream ends, never hangs.
  int result = inflate(&stream, Z_FINISH);
  const uLong produced = stream.total_out;
  // The stream's state is freed before either return, so a damaged member leaks nothing.
  inflateEnd(&stream);
  if (result != Z_STREAM_END || produced != size)
    return ZipProblem::damaged;
  return out;
}

} // namespace

std::string_view zip_problem_text(ZipProblem problem) {
  switch (problem) {
    case ZipProblem::not_an_archive:
      return "is not an OpenDocument file (no zip directory: not a zip file, or cut short)";
    case ZipProblem::damaged:
      return "is damaged: its zip directory or a part does not hold together";
    case ZipProblem::missing:
      return "is not an OpenDocument spreadsheet: it has no content.xml";
    case ZipProblem::encrypted:
      return "is encrypted: save it without a password";
    case ZipProblem::unknown_method:
      return "is compressed in a way the kit does not read (only deflate)";
    case ZipProblem::too_large:
      return "is larger than the kit reads (a zip64 archive)";
  }
  return "cannot be read";
}

// The first directory entry with the name decides. The bytes come back as a copy, so they do not
// depend on the archive's memory.
std::variant<std::string, ZipProblem> zip_member(std::string_view archive, std::string_view name) {
  if (archive.size() < kEndOfDirectorySize)
    return ZipProblem::not_an_archive;
  // The end of the central directory, searched back over its comment.
  std::size_t end = std::string_view::npos;
  const std::size_t last = archive.size() - kEndOfDirectorySize;
  // Starting at last keeps a whole end record behind at, so the fields read from it below need no
  // check of their own. In 100 bytes the search begins at 78; it also ends properly at 0, since at
  // is compared before it is lowered.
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
  // All bits set in these fields is zip64's sign that the true value stands in another record.
  if (directory_start == 0xFFFFFFFFu || entries == 0xFFFF)
    return ZipProblem::too_large;
  if (!fits(archive, directory_start, directory_size))
    return ZipProblem::damaged;
  std::size_t at = directory_start;
  for (std::uint16_t e = 0; e < entries; ++e) {
    // 46 bytes is an entry's fixed part, which covers each field read below; the name follows it
    // and is checked apart.
    if (!fits(archive, at, 46) || u32(archive, at) != kDirectoryEntry)
      return ZipProblem::damaged;
    const std::uint16_t flags = u16(archive, at + 8);
    const std::uint16_t method = u16(archive, at + 10);
    const std::uint32_t compressed = u32(archive, at + 20);
    const std::uint32_t size = u32(archive, at + 24);
    const std::uint16_t name_length = u16(archive, at + 28);
    const std::uint16_t extra_length = u16(archive, at + 30);
    const std::uint16_t comment_length = u16(archive, at + 32);
    const std::uint32_t local = u32(archive, at + 42);
    if (!fits(archive, at + 46, name_length))
      return ZipProblem::damaged;
    std::string_view entry_name = archive.substr(at + 46, name_length);
    // The step is made before the names are compared, so that continue goes on from the next
    // entry. It may lead past the archive's end, which the check at the top of the loop catches.
    at += 46 + static_cast<std::size_t>(name_length) + extra_length + comment_length;
    if (entry_name != name)
      continue;
    // Bit 0 marks an encrypted member. Only the wanted member is tested, so others may be
    // encrypted.
    if ((flags & 1) != 0)
      return ZipProblem::encrypted;
    // The limit also keeps compressed + 1 from wrapping to 0 in the deflate size test below.
    if (compressed > kLargestMember || size > kLargestMember || local == 0xFFFFFFFFu)
      return ZipProblem::too_large;
    if (!fits(archive, local, 30) || u32(archive, local) != kLocalHeader)
      return ZipProblem::damaged;
    // The local header's own name and extra lengths are used, as its extra field may differ from
    // the directory's. The sizes come from the directory, since a local header may leave them 0
    // when they are written after the data.
    const std::size_t data =
        local + 30 + static_cast<std::size_t>(u16(archive, local + 26)) + u16(archive, local + 28);
    if (!fits(archive, data, compressed))
      return ZipProblem::damaged;
    std::string_view stored = archive.substr(data, compressed);
    // A stored member is its bytes as they stand, so its two sizes have to agree.
    if (method == 0)
      return compressed == size ? std::variant<std::string, ZipProblem>(std::string(stored))
                                : ZipProblem::damaged;
    if (method != 8)
      return ZipProblem::unknown_method;
    // Deflate makes at most 1032 bytes of each byte: a larger size is a lie, and is not
    // allocated.
    if (size / 1032 > compressed + 1)
      return ZipProblem::damaged;
    return inflated(stored, size);
  }
  return ZipProblem::missing;
}

} // namespace kit
