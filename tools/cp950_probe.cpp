// Prints Windows code page 950 as the system converts it, for tools/make-cp950-table: each
// two-byte code that decodes to one character ("D code unicode"), and the code that each of
// those characters encodes to ("E unicode code"). Built with mingw-w64, run under wine.
#include <windows.h>

#include <cstdio>

int main() {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail > 0x7E && trail < 0xA1)
        continue;
      char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t decoded[4];
      if (MultiByteToWideChar(950, MB_ERR_INVALID_CHARS, code, 2, decoded, 4) != 1)
        continue;
      char encoded[4];
      BOOL defaulted = FALSE;
      int length = WideCharToMultiByte(950, WC_NO_BEST_FIT_CHARS, decoded, 1, encoded, 4, nullptr,
                                       &defaulted);
      std::printf("D %02X%02X %04X\n", lead, trail, static_cast<unsigned>(decoded[0]));
      if (length == 2 && !defaulted)
        std::printf("E %04X %02X%02X\n", static_cast<unsigned>(decoded[0]),
                    static_cast<unsigned char>(encoded[0]), static_cast<unsigned char>(encoded[1]));
    }
  }
}
