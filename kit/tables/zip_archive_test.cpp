// A zip archive's member read in pieces and checked.
#include "one_member_zip.h"
#include "tables/zip_archive.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace kit {

// Builds a zip archive of one member, content.xml, in memory, damages it at known offsets and
// checks which ZipProblem comes back. A reading takes two steps: zip_entry finds the member or
// gives a problem, then a ZipMemberReader is read until it returns false, and its problem() tells
// the end of the member from damage. The first test changes a byte of the data, the second changes
// one thing per case of a table, and the third cuts the archive at each length and flips bits in
// each byte. Stored and deflated members both go through these steps.
TEST(ZipMemberReader, ReadsAMemberInPiecesAndRefusesOneWhoseBytesDiffer) {
  std::string content;
  // The rows come to 188,890 bytes, five for each row besides its digits, so the member is far
  // longer than the 1000 that a read is given below.
  for (int i = 0; i < 20000; ++i)
    content += "row " + std::to_string(i) + "\n";
  for (bool deflated : {false, true}) {
    SCOPED_TRACE(deflated);
    std::string archive = tests::one_member_zip("content.xml", content, deflated);
    auto read_whole = [](std::string_view bytes, std::string& out) {
      auto entry = zip_entry(bytes, "content.xml");
      if (auto* problem = std::get_if<ZipProblem>(&entry))
        return std::optional<ZipProblem>(*problem);
      ZipMemberReader reader(std::get<ZipEntry>(entry));
      // A false from read means the end or a failure, so problem() is asked only after the loop.
      while (reader.read(out, 1000)) {
      }
      return reader.problem();
    };
    std::string out;
    EXPECT_EQ(read_whole(archive, out), std::nullopt);
    EXPECT_EQ(out, content);
    // One byte of the member's data changed: its CRC-32 tells, stored or deflated.
    archive[30 + 11 + 5000] ^= 0x01;
    // Reading adds to the string, so what the first reading left is dropped before the second.
    out.clear();
    EXPECT_EQ(read_whole(archive, out), ZipProblem::member_damaged);
  }
}

namespace {

// The failure reading the member content.xml whole meets, or nothing once it is read; what it
// reads goes to `out`.
std::optional<ZipProblem> problem_reading(std::string_view archive, std::string& out) {
  auto entry = zip_entry(archive, "content.xml");
  if (auto* problem = std::get_if<ZipProblem>(&entry))
    return *problem;
  ZipMemberReader reader(std::get<ZipEntry>(entry));
  while (reader.read(out, 100)) {
  }
  return reader.problem();
}

// Writes over a field of two bytes without changing the archive's length, so that the places
// worked out before the change still hold after it.
void put16_at(std::string& bytes, std::size_t at, std::uint32_t value) {
  std::string field;
  tests::put16(field, value);
  bytes.replace(at, 2, field);
}
void put32_at(std::string& bytes, std::size_t at, std::uint32_t value) {
  std::string field;
  tests::put32(field, value);
  bytes.replace(at, 4, field);
}

} // namespace

TEST(ZipArchive, RefusesEachDamagedArchiveWithItsProblem) {
  // 3 + 3000 + 4 makes 3007 bytes: the cases below that say 3000 and 3100 stand just under and
  // just over the true size.
  const std::string content = "<a>" + std::string(3000, 'x') + "</a>";
  // Where the fields stand in an archive of one member named content.xml: its local header at 0,
  // its data after the header and the name, then its directory entry, then the directory's end.
  struct Places {
    std::size_t data, entry, end;
  };
  auto places_of = [](const std::string& archive) {
    // The places are counted back from the end: 22 bytes of the directory's end, which holds no
    // comment here, and before it one entry of 46 fixed bytes and the 11 letters of content.xml.
    const std::size_t end = archive.size() - 22;
    const std::size_t entry = end - 46 - 11;
    return Places{30 + 11, entry, end};
  };
  using Change = std::function<void(std::string&, const Places&)>;
  const struct {
    const char* what;
    // Whether the member is deflated matters to a case: a stored member's two sizes must agree, as
    // "stored bytes of another size" shows, so the cases that change the packed size at entry + 20
    // use a deflated one.
    bool deflated;
    Change change;
    ZipProblem problem;
  } cases[] = {
      {"nothing", false, [](std::string& a, const Places&) { a.clear(); },
       ZipProblem::not_an_archive},
      {"no directory's end", false, [](std::string& a, const Places&) { a.resize(a.size() - 1); },
       ZipProblem::not_an_archive},
      {"zip64's directory", false,
       [](std::string& a, const Places& p) { put32_at(a, p.end + 16, 0xFFFFFFFF); },
       ZipProblem::too_large},
      {"zip64's count", false,
       [](std::string& a, const Places& p) { put16_at(a, p.end + 10, 0xFFFF); },
       ZipProblem::too_large},
      {"a directory past the end", false,
       [](std::string& a, const Places& p) { put32_at(a, p.end + 16, 0x7FFFFFFF); },
       ZipProblem::damaged},
      {"a directory's size past the end", false,
       [](std::string& a, const Places& p) { put32_at(a, p.end + 12, 0x7FFFFFFF); },
       ZipProblem::damaged},
      {"more entries than the directory holds", false,
       [](std::string& a, const Places& p) { put16_at(a, p.end + 10, 2); }, ZipProblem::damaged},
      {"an entry that is not one", false, [](std::string& a, const Places& p) { a[p.entry] = 'Q'; },
       ZipProblem::damaged},
      {"a name past the directory", false,
       [](std::string& a, const Places& p) { put16_at(a, p.entry + 28, 0xFFFF); },
       ZipProblem::damaged},
      {"a name listed twice", false,
       [](std::string& a, const Places& p) {
         // The copy of the entry, 46 + 11 = 57 bytes, goes in before the directory's end, which
         // moves on by as much: hence p.end + 57 in the lines below. Both counts become 2 and the
         // directory's size 114, so that the directory agrees with itself and the repeated name is
         // what is left to refuse. Its offset stays right, as the first entry still starts at
         // p.entry.
         a.insert(p.entry, a.substr(p.entry, 46 + 11));
         put16_at(a, p.end + 46 + 11 + 10, 2);
         put16_at(a, p.end + 46 + 11 + 8, 2);
         put32_at(a, p.end + 46 + 11 + 12, 2 * (46 + 11));
       },
       ZipProblem::damaged},
      {"another name", false, [](std::string& a, const Places& p) { a[p.entry + 46] = 'k'; },
       ZipProblem::missing},
      {"a password", true, [](std::string& a, const Places& p) { put16_at(a, p.entry + 8, 1); },
       ZipProblem::encrypted},
      {"bzip2", true, [](std::string& a, const Places& p) { put16_at(a, p.entry + 10, 12); },
       ZipProblem::unknown_method},
      {"a zip64 member", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 20, 0xFFFFFFFF); },
       ZipProblem::too_large},
      {"a zip64 header", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 42, 0xFFFFFFFF); },
       ZipProblem::too_large},
      {"a header past the end", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 42, 0x7FFFFFFF); },
       ZipProblem::damaged},
      {"a header that is not one", true, [](std::string& a, const Places&) { a[0] = 'Q'; },
       ZipProblem::damaged},
      {"data past the end", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 20, 0x7FFFFFFF); },
       ZipProblem::damaged},
      {"stored bytes of another size", false,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 24, 10); }, ZipProblem::damaged},
      {"more than deflate makes", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 24, 0x7FFFFFFF); },
       ZipProblem::damaged},
      // Found, but not what the directory says when read.
      {"another CRC-32", false, [](std::string& a, const Places& p) { a[p.entry + 16] ^= 1; },
       ZipProblem::member_damaged},
      {"a deflated member smaller than said", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 24, 3000); },
       ZipProblem::member_damaged},
      {"a deflated member larger than said", true,
       [](std::string& a, const Places& p) { put32_at(a, p.entry + 24, 3100); },
       ZipProblem::member_damaged},
      {"deflated bytes cut short", true,
       [](std::string& a, const Places& p) {
         // The directory entry follows the data at once, so the distance between them is the
         // packed size; saying four bytes less ends the deflated stream early while its bytes stay
         // in place.
         const std::size_t data_size = p.entry - p.data;
         put32_at(a, p.entry + 20, static_cast<std::uint32_t>(data_size - 4));
       },
       ZipProblem::member_damaged},
      {"bytes that do not inflate", true,
       [](std::string& a, const Places& p) { a.replace(p.data, 4, "\xFF\xFF\xFF\xFF"); },
       ZipProblem::member_damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string archive = tests::one_member_zip("content.xml", content, c.deflated);
    // The places are taken from the whole archive before the change is made, so a change that
    // moves bytes must reckon with the move itself.
    c.change(archive, places_of(archive));
    std::string out;
    // One comparison covers both steps: a problem that zip_entry gives and one that only reading
    // the data brings out.
    EXPECT_EQ(problem_reading(archive, out), c.problem);
    EXPECT_FALSE(zip_problem_text(c.problem, "content.xml").empty());
  }
}

TEST(ZipArchive, RefusesEveryStartOfAnArchiveAndReadsNoneOfItsChangedBytes) {
  // Cut anywhere, an archive has no directory's end; a byte of its data changed, its member is
  // damaged or, where the change is in a header, the archive is refused: never a member other
  // than its own.
  const std::string content = "<a>" + std::string(200, 'y') + "</a>";
  for (bool deflated : {false, true}) {
    SCOPED_TRACE(deflated);
    const std::string archive = tests::one_member_zip("content.xml", content, deflated);
    // The loop stops one byte short of the whole archive, so the longest piece lacks only the last
    // byte of the directory's end.
    for (std::size_t size = 0; size < archive.size(); ++size) {
      std::string out;
      ASSERT_EQ(problem_reading(archive.substr(0, size), out), ZipProblem::not_an_archive) << size;
    }
    for (std::size_t at = 0; at < archive.size(); ++at) {
      // The lowest and the highest bit of each byte are flipped, one at a time, so a field changes
      // by a little and by a lot.
      for (unsigned char bit : {0x01, 0x80}) {
        std::string changed = archive;
        changed[at] = static_cast<char>(changed[at] ^ bit);
        std::string out;
        const std::optional<ZipProblem> problem = problem_reading(changed, out);
        // A change may pass without a problem, in a field that reading does not check; then the
        // member must still come out whole and unchanged.
        if (!problem) {
          EXPECT_EQ(out, content) << at;
        }
      }
    }
  }
}

} // namespace kit
