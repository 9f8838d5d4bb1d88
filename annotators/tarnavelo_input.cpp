// Binding a reader's unit to its input.
#include "tarnavelo_input.h"

#include "records.h"

namespace tarnavelo {

void open_input(int unit, const Input& input) {
  if (input.bytes)
    records::open_unit_over_bytes(unit, input.name, *input.bytes);
  else
    records::open_unit_for_reading(unit, input.name);
}

} // namespace tarnavelo
