// The record layer's own state and the steps its operations share.
#pragma once

#include "bytes.h"
#include "records.h"
#include "stream.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace records {

inline constexpr std::size_t kMaxFileName = 255;
inline constexpr int kAbnormalStatus = 134;

struct Unit {
  Stream stream; // open while the unit is bound
  char file_name[kMaxFileName + 1] = {};
  std::size_t file_name_length = 0; // 0 for a unit without a file name
  bool seekable = false;
  bool formatted = false;
  bool may_read = false;
  bool may_write = false;
  bool blank_as_zero = false;
  bool end_of_file = false;
  bool written_last = false;

  bool bound() const { return stream.is_open(); }
  bool named() const { return file_name_length > 0; }
  std::string_view name() const { return {file_name, file_name_length}; }
};

enum class Direction { reading, writing };

// What the fatal diagnostic reports of the most recent operation.
struct Statement {
  int unit = 0;
  std::string_view text_form = {};
  bool has_text_form = false;
  Direction direction = Direction::writing;
};

struct LayerState {
  bool set_up = false;
  bool statement_in_progress = false;
  bool fatal_called = false;
  bool exit_hook_ran = false;
  int fatal_code = 0;
  std::string_view fatal_context = {};
};

extern Unit unit_table[kUnitCount];
extern Statement statement;
extern LayerState layer;

// The record in progress, shared by all units.
struct Record {
  char* bytes = nullptr;
  std::size_t length = 0;
  std::size_t capacity = 0;

  void clear() { length = 0; }
  void put(const char* data, std::size_t size) {
    if (length + size > capacity)
      grow(length + size);
    copy_bytes(bytes + length, data, size);
    length += size;
  }
  void put(std::string_view text) { put(text.data(), text.size()); }
  void put(char byte) { put(&byte, 1); }

private:
  void grow(std::size_t needed);
};

extern Record record;

inline constexpr std::string_view kListTextForm = "list io";

void set_up_layer();
void ensure_set_up();
void refuse_while_in_statement();
void begin_statement(int unit, std::string_view text_form, Direction direction);

void start_writing(Unit& unit, std::string_view start_context);

// The start of every output record, and the end that hands the record to the unit's stream.
// Both run once a record, and are inline for that.
inline Unit& begin_output_record(int number, std::string_view text_form,
                                 std::string_view start_context) {
  begin_statement(number, text_form, Direction::writing);
  Unit& unit = unit_table[number];
  if (!unit.written_last)
    start_writing(unit, start_context);
  record.clear();
  return unit;
}

inline void hand_over_record(Unit& unit) {
  unit.stream.write_line(record.bytes, record.length);
  record.clear();
  // Only the files' failures end the run; the console's go unnoticed.
  if (unit.named() && unit.stream.write_error() != 0)
    io_fatal(unit.stream.write_error(), "write");
}

// Opens the unit's file by its name in the first of the modes that works; 0, or the error of the
// last attempt.
int open_in_first_mode(Unit& unit, std::initializer_list<platform::OpenMode> modes);
bool reopen_at_same_position(Unit& unit, std::initializer_list<platform::OpenMode> modes);

enum class Failures { reported, ignored };
void release_unit(Unit& unit, Failures failures);
void cut_back(Unit& unit, Failures failures);
void exit_hook();
[[noreturn]] void end_run(std::string_view text, bool abnormal);
// Where the process ends, with the exit hook already run.
[[noreturn]] void finish_run(int status);

const char* error_code_text(int code);

} // namespace records
