/*
 * Writes integers and texts to a unit through the one record that all units share, handing it over
 * whenever the next item would bring it to the column limit, and once more at the end.
 */
#include "layer.h"
#include "signals.h"

namespace records {

namespace {

constexpr std::size_t kColumnLimit = 80;
// A record that would reach the column limit ends, and the item starts a fresh one.
void break_if_past_limit(Unit& unit, std::size_t size) {
  if (record.length > 0 && record.length + size >= kColumnLimit)
    hand_over_record(unit);
}

void put_text(Unit& unit, std::string_view text) {
  break_if_past_limit(unit, text.size());
  if (record.length == 0)
    record.put(' ');
  record.put(text);
}

void put_integer(Unit& unit, std::int32_t value) {
  char digits[12];
  char* end = digits + sizeof digits;
  char* start = end;
  // Widened before the negation, since -2147483648 has no positive 32-bit counterpart.
  std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  // Counts digits alone: with 75 bytes in the record, -1234 makes 79 and stays, and the record
  // grows to 81.
  break_if_past_limit(unit, static_cast<std::size_t>(end - start));
  record.put(' ');
  if (value < 0)
    record.put('-');
  record.put(start, static_cast<std::size_t>(end - start));
}

} // namespace

void write_list(int number, std::initializer_list<ListItem> items) {
  LayerBusy busy;
  Unit& unit = begin_output_record(number, kListTextForm, "list output start");
  for (const ListItem& item : items) {
    if (item.is_integer)
      put_integer(unit, item.integer);
    else
      put_text(unit, item.text);
  }
  hand_over_record(unit);
  layer.statement_in_progress = false;
}

} // namespace records
