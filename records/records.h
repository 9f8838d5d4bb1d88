// The record layer: numbered units bound to files or to the console, through which every line
// of the program is written (list records and fixed records) or read (fixed records). Every
// failure ends the run through io_fatal; the only result a caller sees is the end of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace records {

inline constexpr int kUnitCount = 100;
inline constexpr int kStandardErrorUnit = 0;
inline constexpr int kStandardInputUnit = 5;
inline constexpr int kStandardOutputUnit = 6;

enum class FieldKind {
  literal,   // output only: the field's own text
  character, // as wide as the item given for it
  integer,   // input only: `columns` columns, received by a signed 32-bit integer
};

struct Field {
  FieldKind kind;
  int repeat = 1;
  int columns = 0;
  std::string_view literal = {};
};

struct Layout {
  std::span<const Field> fields;
  std::string_view text_form; // what the fatal diagnostic shows of the layout
};

namespace layouts {
extern const Layout text_line;            // 50 cells of a line of the text
extern const Layout dictionary_row;       // 20 cells or 20 syllable fields
extern const Layout count_row;            // 20 integers of 3 columns
extern const Layout trailer;              // 1 integer of 6 columns
extern const Layout single_character;     // one cell of the page
extern const Layout blank_then_character; // one reading of the page
} // namespace layouts

// A receiving item of a read: the bytes of a character field, or the integer of an integer field.
struct Item {
  char* bytes = nullptr;
  std::size_t length = 0;
  std::int32_t* integer = nullptr;

  static Item characters(char* bytes, std::size_t length) { return {bytes, length, nullptr}; }
  static Item number(std::int32_t& value) { return {nullptr, 0, &value}; }
};

// An item of a list record: a text, or an integer.
struct ListItem {
  ListItem(std::string_view text) : text(text) {}
  ListItem(const char* text) : text(text) {}
  ListItem(std::int32_t value) : integer(value), is_integer(true) {}

  std::string_view text;
  std::int32_t integer = 0;
  bool is_integer = false;
};

// What a read does when the file ends before the record does.
enum class AtEnd {
  fatal,          // io_fatal; only the end met at the record's end is returned
  report,         // return kEndOfFile
  keep_last_line, // as report, but a last line that lacks its line feed is still a record
};

inline constexpr int kEndOfFile = -1;

void open_unit(int unit, std::string_view name);
void close_unit(int unit);
void write_list(int unit, std::initializer_list<ListItem> items);
void write_fixed(int unit, const Layout& layout, std::initializer_list<std::string_view> items);
// 0 when the whole record was read, kEndOfFile when the file ended.
int read_fixed(int unit, const Layout& layout, std::span<const Item> items, AtEnd at_end);
[[noreturn]] void stop_run(std::string_view message);
[[noreturn]] void io_fatal(int code, std::string_view context);

// The entry routine: sets the layer up, runs the program and ends the run with status 0.
[[noreturn]] void start_run(int argc, char** argv, void (*program)());

} // namespace records
