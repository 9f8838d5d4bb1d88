// The record layer's own state, shared by its files: the unit table, the statement under way,
// the layer's flags, and the steps that more than one operation takes.
#pragma once

#include "records.h"
#include "stream.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace records {

inline constexpr std::size_t kMaxFileName = 255;
inline constexpr int kAbnormalStatus = 134;

// A connection of the unit table: free, or bound to a stream.
struct Unit {
  Stream stream; // open while the unit is bound
  char file_name[kMaxFileName + 1] = {};
  std::size_t file_name_length = 0; // 0 for a unit without a file name
  bool seekable = false;            // not a terminal; only such a file is cut back
  bool may_write = false;           // opened with write access
  bool end_of_file = false;         // the end of the file has been met
  bool written_last = false;        // the last operation was a write

  bool bound() const { return stream.is_open(); }
  bool named() const { return file_name_length > 0; }
  std::string_view name() const { return {file_name, file_name_length}; }
};

enum class Direction : std::uint8_t { reading, writing };

inline constexpr std::string_view kListTextForm = "list io";

// Which text form the fatal diagnostic shows: none, a list record's, or `text_form`.
enum class TextForm : std::uint8_t { none, list, given };

// What the fatal diagnostic reports of the most recent operation. The unit, the direction and
// the kind of text form lie side by side, so that a record can set them in one store: the note
// that RecordWriter leaves (writing.cpp).
struct Statement {
  std::int16_t unit = 0;
  Direction direction = Direction::writing;
  TextForm form = TextForm::none;
  std::string_view text_form = {};

  std::string_view shown_text_form() const {
    return form == TextForm::list ? kListTextForm : text_form;
  }
};

struct LayerState {
  bool set_up = false;                // the standard units are bound
  bool statement_in_progress = false; // a record operation is under way
  bool fatal_called = false;
  bool exit_hook_ran = false;
  // What run_catching_end is told of the failure that ended the run.
  std::optional<Failure> fatal_failure = {};
};

extern Unit unit_table[kUnitCount];
extern Statement statement;
extern LayerState layer;

// units.cpp
void set_up_layer();
void ensure_set_up();
void refuse_while_in_statement();
void begin_statement(int unit, std::string_view text_form, Direction direction);
enum class Failures { reported, ignored };
void release_unit(Unit& unit, Failures failures);
// Releases every bound unit, the lowest first, looking at no other: the table's unused part
// stays untouched, pages never faulted in.
void release_every_unit(Failures failures);
// Closes the unit's file and opens it again by its name in the first of the modes that works,
// at the position it had. False when none works; the unit is then left without a stream.
bool reopen_at_same_position(Unit& unit, std::initializer_list<platform::OpenMode> modes);

// run.cpp
void exit_hook();
[[noreturn]] void end_run(std::string_view text, bool abnormal);

// writing.cpp: forgets a record left half made by a run that ended inside it.
void forget_record();

// Lines for standard error, written as they come, as an unbuffered stream would. What was
// written is also kept, for run_catching_end (run.cpp).
namespace diagnostic {
void put(std::string_view text);
void put_number(int value);
void end_line();
} // namespace diagnostic

} // namespace records
