// The kit's messages on standard error: errors as `file:line:column: what is wrong`, warnings
// and notes the same with "warning: " or "note: " before the text, and the counts that decide
// the exit status. A message that names no file names the kit. However many mistakes an input
// holds, at most kMostMessages are said, and one line counts the rest.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// Where a message points: a file, and a line and column of it (0 where it names none).
struct Place {
  std::string_view file;
  int line = 0;
  int column = 0;
};

inline constexpr int kMostMessages = 100;

class Report {
public:
  Report() = default;
  // Messages kept in `kept` instead of written.
  explicit Report(std::string& kept) : kept_(&kept) {}
  // Says the line of the messages not shown, if it is still to be said.
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void error(const Place& place, std::string_view text);
  void warning(const Place& place, std::string_view text);
  // A remark that does not change the status: "...: note: text".
  void note(const Place& place, std::string_view text);
  // Mistakes of an input that a caller counted but kept no message for, since they would not
  // have been shown: errors, or notes when `notes`.
  void count_unshown(const Place& place, long long count, bool notes);
  // The last line of a command's mistakes, always shown: first the line of those not shown.
  void conclusion(const Place& place, std::string_view text);
  // Says how many messages were not shown ("FILE: 250 more messages not shown"), once.
  void say_unshown();
  long long errors() const { return errors_; }
  long long warnings() const { return warnings_; }
  // Whether a message made now would be shown; a caller may spare itself making one that is not.
  bool showing() const { return shown_ < kMostMessages; }

private:
  void say(const Place& place, std::string_view kind, std::string_view text);
  void write(const std::string& line);
  void tally_unshown(const Place& place, long long count);

  std::string* kept_ = nullptr;
  long long errors_ = 0;
  long long warnings_ = 0;
  int shown_ = 0;
  long long unshown_ = 0;
  std::string unshown_file_; // where the first message not shown was
};

// After the mistakes of an input: "input: 2 mistakes; output not written", and the hint; always
// shown.
void report_nothing_written(Report& report, std::string_view input, std::string_view output,
                            std::string_view hint = "");

// Text as a terminal may show it: a control character (but the tab and the line feed), a
// reordering control, a character shown as nothing or as a line's end (U+200B, U+2028, U+FEFF,
// U+00AD, a tag character) and a byte that is not UTF-8 are escaped, \x1b, \u202e, \u200b,
// \U000e0041, \xff, so that nothing a file holds or is named can command the terminal, turn the
// line around or hide in it.
std::string terminal_safe(std::string_view text);

// Bytes as a message shows them: "E6 88".
std::string hex_bytes(std::string_view bytes);

// "1 error", "2 errors".
std::string counted(long long count, std::string_view thing);

} // namespace kit
