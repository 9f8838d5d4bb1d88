// The record layer: numbered units bound to files or to the console, through which every line
// of the program is written (list records and fixed records) or read (fixed records). Every
// failure ends the run through io_fatal; the only result a caller sees is the end of a file.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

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

// One field of a layout, or `repeat` like fields back to back.
struct Field {
  FieldKind kind;
  int repeat = 1;
  int columns = 0;
  std::string_view literal = {};
};

// The fields of a fixed record, in order, and the text the fatal diagnostic shows for them.
struct Layout {
  constexpr Layout(std::span<const Field> fields, std::string_view text_form)
      : fields(fields), text_form(text_form) {
    // Worked out once: whether a record of the layout is a literal text (or none), then the
    // items back to back, which is what writing stores without walking the fields.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Field& field = fields[i];
      if (field.kind == FieldKind::character) {
        character_fields += field.repeat;
      } else if (field.kind != FieldKind::literal || i > 0 || field.repeat != 1 ||
                 field.literal.find('\n') != std::string_view::npos) {
        lead_then_items = false;
      } else {
        lead = field.literal;
      }
    }
  }

  std::span<const Field> fields;
  std::string_view text_form;
  bool lead_then_items = true;
  std::string_view lead = {}; // the literal text before the items, when lead_then_items
  std::size_t character_fields = 0;
};

// A receiving item of a read: the bytes of a character field, or the integer of an integer
// field; or an array of `count` such items side by side, which stands for them in turn.
struct Item {
  char* bytes = nullptr;
  std::size_t length = 0;
  std::int32_t* integer = nullptr;
  std::size_t count = 1;

  static Item characters(char* bytes, std::size_t length) { return {bytes, length, nullptr, 1}; }
  static Item characters(char* bytes, std::size_t length, std::size_t count) {
    return {bytes, length, nullptr, count};
  }
  static Item number(std::int32_t& value) { return {nullptr, 0, &value, 1}; }
  static Item numbers(std::int32_t* values, std::size_t count) {
    return {nullptr, 0, values, count};
  }
};

// An item of a list record: a text, or an integer.
struct ListItem {
  constexpr ListItem(std::string_view text) : text(text) {}
  constexpr ListItem(const char* text) : text(text) {}
  constexpr ListItem(std::int32_t value) : integer(value), is_integer(true) {}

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

// The layer's own failures, by the numbers its diagnostics have always given them.
enum class ErrorCode : int {
  end_of_file = -1,
  null_file_name = 107,
  truncation_failed = 111,
  out_of_free_space = 113,
  read_unexpected_character = 115,
  cant_read_file = 126,
  cant_write_file = 127,
  io_recursion = 131,
};

// A failure of the platform, by its error number (errno), whatever its value.
struct PlatformError {
  int number;
  friend bool operator==(const PlatformError&, const PlatformError&) = default;
};

// Where in the layer a failure happened: the first word of the fatal diagnostic.
enum class Context : std::uint8_t {
  open,
  read_start,
  read,
  fmt,
  write_start,
  list_output_start,
  write,
  endfile,
  malloc_failure,
  io_recursion,
};
std::string_view context_text(Context context);

// What io_fatal was given: the failure and where it happened.
struct Failure {
  std::variant<ErrorCode, PlatformError> cause;
  Context context;
  friend bool operator==(const Failure&, const Failure&) = default;
};

// Text that its caller knows to hold no line feed, such as a field that read_fixed stored (a
// field never holds its line's terminator): a record of it is stored as it is, without looking
// for one. Builds with assertions check the promise.
struct LineFreeText {
  explicit LineFreeText(std::string_view text) : text(text) {
    assert(text.find('\n') == std::string_view::npos);
  }
  std::string_view text;
};

void open_unit(int unit, std::string_view name);
// Binds the unit to bytes the caller has, which it reads as the file `name` would read, for as
// long as the bytes live; such a unit is never written.
void open_unit_over_bytes(int unit, std::string_view name, std::string_view bytes);
void close_unit(int unit);
void write_list(int unit, std::initializer_list<ListItem> items);
void write_fixed(int unit, const Layout& layout, std::initializer_list<std::string_view> items);
// The same for the common records of one item: a list record of one text, a fixed record of a
// layout with one character field.
void write_list(int unit, std::string_view text);
void write_fixed(int unit, const Layout& layout, std::string_view item);
void write_fixed(int unit, const Layout& layout, LineFreeText item);
// 0 when the whole record was read, kEndOfFile when the file ended.
int read_fixed(int unit, const Layout& layout, std::span<const Item> items, AtEnd at_end);
[[noreturn]] void stop_run(std::string_view message);
[[noreturn]] void io_fatal(ErrorCode code, Context context);
[[noreturn]] void io_fatal(PlatformError error, Context context);

// The entry routine: sets the layer up, runs the program and ends the run with status 0.
[[noreturn]] void start_run(void (*program)());

} // namespace records
