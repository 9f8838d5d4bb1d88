// A zip archive's member read in pieces and checked.
#include "one_member_zip.h"
#include "tables/zip_archive.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <variant>

namespace kit {

TEST(ZipMemberReader, ReadsAMemberInPiecesAndRefusesOneWhoseBytesDiffer) {
  std::string content;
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
      while (reader.read(out, 1000)) {
      }
      return reader.problem();
    };
    std::string out;
    EXPECT_EQ(read_whole(archive, out), std::nullopt);
    EXPECT_EQ(out, content);
    // One byte of the member's data changed: its CRC-32 tells, stored or deflated.
    archive[30 + 11 + 5000] ^= 0x01;
    out.clear();
    EXPECT_EQ(read_whole(archive, out), ZipProblem::member_damaged);
  }
}

} // namespace kit
