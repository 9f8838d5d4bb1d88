// A message of the kit's, as a value: what it is (an error, a warning, a note, the conclusion of
// a command's mistakes, or the line that counts those not shown), where it points and what it
// says; and the line it is on standard error.
#pragma once

#include <string>

namespace kit {

enum class MessageKind : unsigned char {
  error,
  warning,
  note,
  conclusion, // the last line of a command's mistakes, always shown
  unshown,    // "FILE: 250 more messages not shown"
};

struct Message {
  MessageKind kind = MessageKind::error;
  std::string file; // empty where it names none: the line names the kit
  int line = 0;     // 0 where it names none, and so the column
  int column = 0;
  std::string text;    // what is wrong, without the place or the kind
  long long count = 0; // of an unshown line, the messages it counts
};

// The message as a line: `file:line:column: warning: text` and the line feed.
std::string message_line(const Message& message);

} // namespace kit
