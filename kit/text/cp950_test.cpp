// Code page 950: the codes Big5 lacks, the codes it has none for, and of two codes of one
// character the one it encodes to.
#include "text/cp950.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

TEST(CodePage950, HasTheCodesThatBig5Lacks) {
  struct Case {
    std::uint16_t code;
    char32_t code_point;
    std::uint16_t encoded; // the code the character encodes to: of two, Windows's choice
  };
  // The seven characters added at F9D6, the box-drawing characters from F9F9, the euro sign.
  const Case cases[] = {{0xF9D6, U'碁', 0xF9D6}, {0xF9D7, U'銹', 0xF9D7}, {0xF9D8, U'裏', 0xF9D8},
                        {0xF9D9, U'墻', 0xF9D9}, {0xF9DA, U'恒', 0xF9DA}, {0xF9DB, U'粧', 0xF9DB},
                        {0xF9DC, U'嫺', 0xF9DC}, {0xF9F9, U'═', 0xF9F9},  {0xF9FA, U'╭', 0xA27E},
                        {0xF9FB, U'╮', 0xA2A1},  {0xF9FC, U'╰', 0xA2A2},  {0xF9FD, U'╯', 0xA2A3},
                        {0xF9FE, U'▓', 0xF9FE},  {0xA3E1, U'€', 0xA3E1},  {0xA7DA, U'我', 0xA7DA},
                        {0xA140, U'　', 0xA140}};
  for (const Case& c : cases) {
    EXPECT_EQ(kit::cp950::decode(c.code >> 8, c.code & 0xFF), c.code_point) << std::hex << c.code;
    EXPECT_EQ(kit::cp950::encode(c.code_point), c.encoded) << std::hex << c.code;
  }
}

TEST(CodePage950, HasNoCodeForWhatItLacks) {
  EXPECT_EQ(kit::cp950::encode(U'个'), 0);
  EXPECT_EQ(kit::cp950::encode(U'a'), 0); // single bytes, not cells
  EXPECT_EQ(kit::cp950::encode(U'😀'), 0);
  EXPECT_EQ(kit::cp950::decode(0xFA, 0x40), 0); // the user-defined area
  EXPECT_EQ(kit::cp950::decode(0xA4, 0x7F), 0); // no trail byte
}

TEST(CodePage950, GivesEachOfTwoCodesItsOwnCharacterButEncodesOne) {
  // ═ stands at F9F9 and at A2A4; Windows encodes it to F9F9.
  EXPECT_EQ(kit::cp950::decode(0xA2, 0xA4), U'═');
  EXPECT_EQ(kit::cp950::encode(U'═'), 0xF9F9);
}

} // namespace
