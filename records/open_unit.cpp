/*
 * Binds a unit to a file by name. A unit already bound to another name is released first; then the
 * flags and the name are set, and the file is opened.
 */
#include "layer.h"
#include "platform.h"
#include "signals.h"

#include <cstring>

namespace records {

namespace {

std::string_view without_trailing_blanks(std::string_view name) {
  // A name of blanks alone becomes empty, which open_unit ends with code 107.
  while (!name.empty() && name.back() == ' ')
    name.remove_suffix(1);
  return name;
}

void store_name(Unit& unit, std::string_view name) {
  std::memcpy(unit.file_name, name.data(), name.size());
  unit.file_name[name.size()] = '\0';
  unit.file_name_length = name.size();
}

} // namespace

void open_unit(int number, std::string_view name) {
  LayerBusy busy;
  // Noted first, because io_fatal names the unit from here.
  statement.unit = number;
  ensure_set_up();
  refuse_while_in_statement();
  Unit& unit = unit_table[number];
  if (unit.bound()) {
    // The same name again leaves the open stream as it stands.
    if (unit.named() && unit.name() == name)
      return;
    release_unit(unit, Failures::reported);
  }
  unit.formatted = true;
  unit.blank_as_zero = false;
  std::string_view file_name = without_trailing_blanks(name);
  if (file_name.empty())
    io_fatal(107, "open");
  // A name of exactly 255 characters still fits, since file_name has one place more for the
  // closing null.
  if (file_name.size() > kMaxFileName)
    io_fatal(platform::name_too_long_error(), "open");
  unit.end_of_file = false;
  unit.written_last = false;
  unit.may_read = unit.may_write = true;
  // open_in_first_mode is handed just the unit and the modes, so the name must be in the unit by
  // now.
  store_name(unit, file_name);
  int error = open_in_first_mode(
      unit, {platform::OpenMode::update, platform::OpenMode::read, platform::OpenMode::write});
  if (error != 0)
    io_fatal(error, "open");
  unit.seekable = !platform::is_terminal(unit.stream.handle());
}

} // namespace records
