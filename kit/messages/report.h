// The kit's messages, kept in the order they are made: errors as `file:line:column: what is
// wrong`, warnings and notes the same with "warning: " or "note: " before the text, and the
// counts that decide the exit status. A message that names no file names the kit. However many
// mistakes an input holds, at most kMostMessages are kept, and one line counts the rest. Each is
// handed as it is made to a sink, where one is given: the command line's writes it on standard
// error (system/terminal.h).
#pragma once

#include "messages/message.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Where a message points: a file, and a line and column of it (0 where it names none).
struct Place {
  std::string_view file;
  int line = 0;
  int column = 0;
};

inline constexpr int kMostMessages = 100;

// What takes each message of a report the moment it is made.
class MessageSink {
public:
  virtual void take(const Message& message) = 0;

protected:
  ~MessageSink() = default;
};

class Report {
public:
  // Messages kept, and given to no sink.
  Report() = default;
  explicit Report(MessageSink& sink) : sink_(&sink) {}
  // Messages kept, and their lines added to `kept` as they are made.
  explicit Report(std::string& kept) : kept_text_(&kept) {}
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
  // What `other` said, said here after what this has said, as if each of its messages had been
  // made here in turn (those it counted unshown after those it kept); `other` is left as new. A
  // thread's own report is merged so into the one its work is for.
  void merge(Report& other);

  long long errors() const { return errors_; }
  long long warnings() const { return warnings_; }
  // Whether a message made now would be shown; a caller may spare itself making one that is not.
  bool showing() const { return shown_ < kMostMessages; }
  // The messages said, in the order they were made.
  const std::vector<Message>& messages() const { return messages_; }

private:
  void say(MessageKind kind, const Place& place, std::string_view text);
  // A message shown, or counted where too many are.
  void say_capped(Message message);
  void keep(Message message);
  void tally_unshown(std::string_view file, long long count);

  MessageSink* sink_ = nullptr;
  std::string* kept_text_ = nullptr;
  std::vector<Message> messages_;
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

// Bytes as a message shows them: "E6 88".
std::string hex_bytes(std::string_view bytes);
// A number in capital hexadecimal digits, at least `digits` of them: "00E9" for 0xE9 and 4.
std::string hex_digits(std::uint32_t value, int digits);

// "1 error", "2 errors".
std::string counted(long long count, std::string_view thing);

} // namespace kit
