// Decoding and encoding with the code page's table; the reverse table is made at the first
// encoding.
#include "text/cp950.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kit::cp950 {

namespace {

// Decodes a two-byte code by looking it up in kDecoded, and encodes by binary search in a reverse
// table made from it. trail_index and trail_of turn a trail byte into a column and back, closing
// the gap between 7E and A1: 7E is column 62, A1 is 63. A byte that is no trail byte gives
// kTrailCount, which decode checks before it looks anything up.
unsigned trail_index(unsigned char trail) {
  if (!is_trail_byte(trail))
    return kTrailCount;
  return trail <= 0x7E ? trail - 0x40u : trail - 0xA1u + (0x7Fu - 0x40u);
}

unsigned char trail_of(unsigned index) {
  return static_cast<unsigned char>(index < 0x3F ? 0x40 + index : 0xA1 + index - 0x3F);
}

struct Encoding {
  char32_t code_point;
  std::uint16_t code;
  bool operator<(const Encoding& other) const { return code_point < other.code_point; }
};

// Every character of the table with its code, sorted by character; of two codes, the chosen.
const std::vector<Encoding>& encodings() {
  static const std::vector<Encoding> table = [] {
    std::vector<Encoding> all;
    for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead) {
      for (unsigned index = 0; index < kTrailCount; ++index) {
        char32_t code_point = kDecoded[lead - kFirstLead][index];
        if (code_point != 0)
          all.push_back({code_point, static_cast<std::uint16_t>(lead << 8 | trail_of(index))});
      }
    }
    // The sort is stable, so a character's codes stay in rising order and the lowest is kept,
    // unless kEncodingChoices names another: ═ keeps A2A4 first, then is given F9F9.
    std::stable_sort(all.begin(), all.end());
    std::vector<Encoding> chosen;
    for (const Encoding& encoding : all) {
      if (!chosen.empty() && chosen.back().code_point == encoding.code_point)
        continue;
      chosen.push_back(encoding);
      for (const Choice& choice : kEncodingChoices) {
        if (choice.code_point == encoding.code_point)
          chosen.back().code = choice.code;
      }
    }
    return chosen;
  }();
  return table;
}

} // namespace

char32_t decode(unsigned char lead, unsigned char trail) {
  unsigned index = trail_index(trail);
  if (lead < kFirstLead || lead > kLastLead || index == kTrailCount)
    return 0;
  return kDecoded[lead - kFirstLead][index];
}

std::uint16_t encode(char32_t code_point) {
  const std::vector<Encoding>& table = encodings();
  // Only the character is compared, so the 0 given as a code does not matter.
  auto found = std::lower_bound(table.begin(), table.end(), Encoding{code_point, 0});
  return found != table.end() && found->code_point == code_point ? found->code : 0;
}

bool is_text(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
      continue;
    if (at + 1 == text.size() || decode(lead, static_cast<unsigned char>(text[at + 1])) == 0)
      return false;
    // Steps over the trail byte, which may be below 80 and would else be taken for a single byte.
    ++at;
  }
  return true;
}

} // namespace kit::cp950
