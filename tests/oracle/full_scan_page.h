// The page as the lookup without an index writes it: every cell compared with all the entries of
// `chars`, and a second pass over them to write the readings of a cell that has any. The
// reference that the indexed page must equal, byte for byte.
#pragma once

#include "tarnavelo.h"

#include <string_view>

namespace tarnavelo::reference {

void write_full_scan_page(const Conversion& run, int unit, std::string_view name, int ny1, int nx1);

} // namespace tarnavelo::reference
