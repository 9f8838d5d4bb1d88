// The OpenDocument reader on any bytes: as a whole archive, or, so that runs get past the zip
// layer, as the content.xml of an archive made here (stored or deflated, by the first byte). It
// gives rows or a failure, never a crash or a hang, and every row it gives has a number and
// fields no wider than a sheet.
#include "source/spreadsheet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <zlib.h>

namespace {

void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// A zip archive of one member, content.xml.
std::string archive_of(std::string_view content, bool deflated) {
  std::string data(content);
  std::uint16_t method = 0;
  if (deflated) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string packed(size, '\0');
    z_stream stream{};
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
  const std::string_view name = "content.xml";
  const std::uint32_t crc =
      crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  std::string out;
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
  const std::uint32_t directory = static_cast<std::uint32_t>(out.size());
  header(true);
  const std::uint32_t directory_size = static_cast<std::uint32_t>(out.size()) - directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  put32(out, directory_size);
  put32(out, directory);
  put16(out, 0);
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string archive =
      data[0] % 3 == 0 ? std::string(bytes) : archive_of(bytes, data[0] % 3 == 2);
  auto sheet = kit::first_sheet(archive);
  if (auto* rows = std::get_if<std::vector<kit::TableRow>>(&sheet)) {
    for (const kit::TableRow& row : *rows) {
      if (row.line < 1 || row.fields.empty() || row.fields.size() > (1u << 14))
        std::abort();
    }
  }
  return 0;
}
