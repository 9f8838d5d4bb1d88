// A zip archive of one member, as the tests and the fuzz targets make OpenDocument files of
// their own content.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <zlib.h>

namespace tests {

// Writes the low byte first, as zip fields require, and drops bits above the sixteenth: 0x1234
// goes out as 34 12.
inline void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
inline void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A zip archive of one member, stored or deflated.
inline std::string one_member_zip(std::string_view name, std::string_view content, bool deflated) {
  std::string data(content);
  std::uint16_t method = 0;
  if (deflated) {
    // Room for the worst case, so that the single Z_FINISH call can write the whole stream.
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    z_stream stream{};
    // Negative window bits give raw deflate without the zlib header and trailer, the form that zip
    // method 8 holds.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    data = packed;
    method = 8;
  }
  // Taken over the uncompressed content, even when the member is deflated.
  const std::uint32_t crc =
      crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  std::string out;
  // Both headers share the fields from the version needed to the extra field's length; the central
  // one adds a field before them and five after. Since method, crc and data are captured by
  // reference, they must be final before the first call.
  auto header = [&](bool central) {
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central)
      put16(out, 20);
    put16(out, 20);
    put16(out, 0);
    put16(out, method);
    put32(out, 0);
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(data.size()));
    put32(out, static_cast<std::uint32_t>(content.size()));
    put16(out, static_cast<std::uint16_t>(name.size()));
    put16(out, 0);
    if (central) {
      put16(out, 0);
      put16(out, 0);
      put16(out, 0);
      put32(out, 0);
      put32(out, 0); // the local header's offset
    }
    out += name;
  };
  header(false);
  out += data;
  // The directory starts where the data ends: with an 8-byte name and 100 bytes of data, at 30 + 8
  // + 100 = 138, and its size is 46 + 8 = 54.
  const std::uint32_t directory = static_cast<std::uint32_t>(out.size());
  header(true);
  const std::uint32_t directory_size = static_cast<std::uint32_t>(out.size()) - directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // Entries on this disk, then entries in total.
  put16(out, 1);
  put16(out, 1);
  put32(out, directory_size);
  put32(out, directory);
  put16(out, 0);
  return out;
}

} // namespace tests
