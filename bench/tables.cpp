// Prints where each table of a conversion lies in it, a line each: its name, its offset and its
// size in bytes. bench/where.py maps the page faults in the program's conversion to them.
#include "tarnavelo.h"

#include <cstddef>
#include <cstdio>

int main() {
  using tarnavelo::Conversion;
  using tarnavelo::Dictionary;
  struct Table {
    const char* name;
    std::size_t offset, size;
  };
  const Table tables[] = {
      {"dictionary.chars", offsetof(Conversion, dictionary.chars), sizeof(Dictionary::chars)},
      {"dictionary.listgdh", offsetof(Conversion, dictionary.listgdh), sizeof(Dictionary::listgdh)},
      {"dictionary.listct", offsetof(Conversion, dictionary.listct), sizeof(Dictionary::listct)},
      {"dictionary.max and lines_read", offsetof(Conversion, dictionary.max),
       sizeof(Dictionary) - offsetof(Dictionary, max)},
      {"index", offsetof(Conversion, index), sizeof(Conversion::index)},
      {"text", offsetof(Conversion, text), sizeof(Conversion::text)},
  };
  for (const Table& table : tables)
    std::printf("%s\t%zu\t%zu\n", table.name, table.offset, table.size);
}
