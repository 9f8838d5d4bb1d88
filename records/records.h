// The record layer: numbered units bound to files or to the console, through which every line
// of the program is written (list records and fixed records) or read (fixed records). Every
// failure ends the run through io_fatal; the only result a caller sees is the end of a file.
// The layer's one header: its callers include nothing else of it. Its last part, RecordWriter,
// stores most records inline, straight into a unit's buffer; what that road is made of stands
// in `detail`, which no caller uses.
#pragma once

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace records {

inline constexpr int kUnitCount = 100;
inline constexpr int kStandardErrorUnit = 0;
inline constexpr int kStandardInputUnit = 5;
inline constexpr int kStandardOutputUnit = 6;
// How many bytes a unit buffers: a file is written out a full buffer at a time, but for the
// last bytes before it is closed.
inline constexpr std::size_t kUnitBufferSize = 64 * 1024;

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

// Opens the file for update where it may be, so that the unit can be written; while a unit has
// a file open with write access no other run can have it so, and a second run waits for it.
void open_unit(int unit, std::string_view name);
// Opens a file that the unit only reads for reading only, a missing one created empty: a FIFO
// then ends once its writers have closed it. A write to the unit opens it again for update.
void open_unit_for_reading(int unit, std::string_view name);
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

// For the tests, the fuzzers and the readers that run the program's loaders in-process: a run's
// end caught instead of ending the process, and a fresh layer for the next run.

// A fresh layer, as at the start of a run: every unit released and the standard units bound
// again, every flag and the diagnostic cleared.
void reset_layer();

// A run's end, kept as a value.
struct CaughtEnd {
  int status;                     // 0 for stop_run, 1 for a signal, 134 for an abnormal end
  std::optional<Failure> failure; // what io_fatal was given, after an abnormal end
  std::string diagnostic;         // everything the run wrote to standard error
  // The diagnostic's first line, without its line end: what went wrong.
  std::string_view message() const;
};

// Runs `action` with the run's end caught: nothing when it returns, or the end it came to.
// Meanwhile the diagnostic is kept for the end and not written to standard error. Calls of it
// may nest; each catches the ends that come inside it.
std::optional<CaughtEnd> run_catching_end(const std::function<void()>& action);

namespace detail {

// Copies of the short byte strings that records are made of, where a call of the C library
// costs more than the work. Strings of 4 to 16 bytes move as two words that may overlap.
template <class Word> struct WordPair {
  Word head, tail;

  static WordPair load(const char* from, std::size_t size) {
    WordPair pair;
    std::memcpy(&pair.head, from, sizeof(Word));
    std::memcpy(&pair.tail, from + size - sizeof(Word), sizeof(Word));
    return pair;
  }
  void store(char* to, std::size_t size) const {
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + size - sizeof(Word), &tail, sizeof(Word));
  }
  // Text is mostly bytes above the line feed, so one test of whether any byte is that low
  // settles most cases; only when one is, its bytes are looked at one by one.
  bool has_line_feed() const {
    if (((marks_below_line_end(head) | marks_below_line_end(tail))) == 0)
      return false;
    for (Word word : {head, tail}) {
      for (std::size_t i = 0; i < sizeof(Word); ++i, word >>= 8) {
        if ((word & 0xFF) == '\n')
          return true;
      }
    }
    return false;
  }

  // Not 0 when a byte of the word is below 0x0B, that is a line feed or lower.
  static Word marks_below_line_end(Word word) {
    constexpr Word ones = static_cast<Word>(0x0101010101010101), highs = ones * 0x80;
    return (word - ones * 0x0B) & ~word & highs;
  }
};

inline void copy_bytes(char* to, const char* from, std::size_t size) {
  if (size == 2) {
    std::memcpy(to, from, 2);
  } else if (size >= 8 && size <= 16) {
    WordPair<std::uint64_t>::load(from, size).store(to, size);
  } else if (size >= 4 && size < 8) {
    WordPair<std::uint32_t>::load(from, size).store(to, size);
  } else if (size > 0 && size < 4) {
    char first = from[0], middle = from[size / 2], last = from[size - 1];
    to[0] = first;
    to[size / 2] = middle;
    to[size - 1] = last;
  } else if (size > 16) {
    std::memcpy(to, from, size);
  }
}

// Copies the bytes unless they hold a line feed; whether it copied them.
inline bool copy_without_line_feed(char* to, const char* from, std::size_t size) {
  if (size == 2) {
    if (from[0] == '\n' || from[1] == '\n')
      return false;
    std::memcpy(to, from, 2);
    return true;
  }
  if (size >= 8 && size <= 16) {
    auto pair = WordPair<std::uint64_t>::load(from, size);
    if (pair.has_line_feed())
      return false;
    pair.store(to, size);
    return true;
  }
  if (size >= 4 && size < 8) {
    auto pair = WordPair<std::uint32_t>::load(from, size);
    if (pair.has_line_feed())
      return false;
    pair.store(to, size);
    return true;
  }
  if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) {
      if (from[i] == '\n')
        return false;
      to[i] = from[i];
    }
    return true;
  }
  if (std::memchr(from, '\n', size) != nullptr)
    return false;
  std::memcpy(to, from, size);
  return true;
}

// A unit's buffer as the writing of records sees it: where the buffered bytes end, which is
// where the next record goes, and where a record of kShortRecord bytes no longer fits. The
// unit's stream keeps it, and every record that goes into the buffer whole is handed over
// through commit. `end` is the buffer's start, so that no record fits, unless the stream is
// writing a file that stores line ends as CR LF and is not written out after each record.
struct WriteRoom {
  static constexpr std::size_t kShortRecord = 256;

  char* next = nullptr;
  char* end = nullptr;

  bool fits(std::size_t size) const { return next < end && size <= kShortRecord; }
  // The record's bytes are in place before the end of the buffered bytes moves past them, in
  // one store, so that a signal that ends the run at any point writes out whole records only.
  void commit(char* record_end) {
    std::atomic_signal_fence(std::memory_order_release);
    next = record_end;
  }
  // Ends a short record, stored from `next` up to `record_end`, with its line end and hands it
  // over; where the next one goes.
  char* end_short_record(char* record_end) {
    std::memcpy(record_end, "\r\n", 2);
    commit(record_end + 2);
    return record_end + 2;
  }
};

// What RecordWriter works on of the layer for one unit, as the layer lays it out: the room of
// the unit's buffer, and where the layer notes the last operation for its fatal diagnostic,
// with the notes that a list record and a fixed record of the unit leave there (four bytes,
// which the layer alone reads).
struct UnitRoad {
  WriteRoom* room;
  void* note;
  std::uint32_t list_note;
  std::uint32_t fixed_note;
};
UnitRoad road_of(int unit);

// The slow road of writing: a record assembled in the layer's record in progress, then handed
// over, with every check and every mark that the inline road does without.
void write_list_slowly(int unit, std::initializer_list<ListItem> items);
void write_fixed_slowly(int unit, const Layout& layout,
                        std::initializer_list<std::string_view> items);

} // namespace detail

// Records of one item written one after another to one unit, with the same bytes, failures and
// whole records for a signal to find as write_list and write_fixed give, which write their
// single records through it too. A record that fits in the room left in the unit's buffer and
// whose item holds no line feed to translate is stored here, inline, straight into the buffer;
// any other takes the slow road.
class RecordWriter {
public:
  // While the writer is in use, nothing else may write to the unit or read from it.
  explicit RecordWriter(int unit) : unit_(unit), road_(detail::road_of(unit)) { reload(); }
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // As write_list(unit, text).
  void write_list(std::string_view text) {
    if (room_.fits(text.size() + 3)) {
      char* out = room_.next;
      *out++ = ' ';
      if (detail::copy_without_line_feed(out, text.data(), text.size())) {
        end_record(out + text.size(), road_.list_note);
        return;
      }
    }
    detail::write_list_slowly(unit_, {text});
    reload();
  }

  // As write_fixed(unit, layout, item).
  void write_fixed(const Layout& layout, std::string_view item) {
    if (fits(layout, item.size())) {
      char* out = store_lead(layout);
      if (detail::copy_without_line_feed(out, item.data(), item.size())) {
        end_record(out + item.size(), road_.fixed_note);
        return;
      }
    }
    detail::write_fixed_slowly(unit_, layout, {item});
    reload();
  }
  void write_fixed(const Layout& layout, LineFreeText item) {
    if (fits(layout, item.text.size())) {
      char* out = store_lead(layout);
      detail::copy_bytes(out, item.text.data(), item.text.size());
      end_record(out + item.text.size(), road_.fixed_note);
      return;
    }
    detail::write_fixed_slowly(unit_, layout, {item.text});
    reload();
  }

private:
  // The room as the slow road leaves it, kept here: a record is stored without waiting to read
  // back where the record before it ended.
  void reload() { room_ = *road_.room; }

  // Whether a record of the layout's lead and one item of `size` bytes is stored here.
  bool fits(const Layout& layout, std::size_t size) const {
    return layout.lead_then_items && layout.character_fields == 1 &&
           room_.fits(layout.lead.size() + size + 2);
  }
  // Stores the layout's lead; where the item goes.
  char* store_lead(const Layout& layout) const {
    detail::copy_bytes(room_.next, layout.lead.data(), layout.lead.size());
    return room_.next + layout.lead.size();
  }

  // A record stored straight into the buffer changes nothing but the buffer and its end, in one
  // store, so it needs none of the marks that keep a signal from ending the run inside an
  // operation. What the fatal diagnostic would say of it is noted all the same, in one store.
  void end_record(char* end, std::uint32_t note) {
    room_.next = road_.room->end_short_record(end);
    std::memcpy(road_.note, &note, sizeof note);
  }

  int unit_;
  detail::UnitRoad road_;
  detail::WriteRoom room_;
};

} // namespace records
