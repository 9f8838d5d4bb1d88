/*
 * Assembles one output record by walking a layout's fields with their repeats, and hands it to the
 * unit's stream in one piece.
 */
#include "layer.h"
#include "signals.h"

namespace records {

void write_fixed(int number, const Layout& layout, std::initializer_list<std::string_view> items) {
  LayerBusy busy;
  Unit& unit = begin_output_record(number, layout.text_form, "write start");
  const std::string_view* item = items.begin();
  for (const Field& field : layout.fields) {
    for (int repeat = 0; repeat < field.repeat; ++repeat) {
      // Once the items run out, character fields add nothing, while later literals still go in.
      if (field.kind == FieldKind::literal)
        record.put(field.literal);
      else if (field.kind == FieldKind::character && item != items.end())
        record.put(*item++);
    }
  }
  hand_over_record(unit);
  statement.has_text_form = false;
  layer.statement_in_progress = false;
}

} // namespace records
