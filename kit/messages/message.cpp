// A message's line.
#include "messages/message.h"

#include <string_view>

namespace kit {

std::string message_line(const Message& message) {
  std::string line = message.file.empty() ? std::string("tarnavelo-kit") : message.file;
  if (message.line > 0) {
    line += ':' + std::to_string(message.line);
    if (message.column > 0)
      line += ':' + std::to_string(message.column);
  }
  line += ": ";
  if (message.kind == MessageKind::warning)
    line += "warning: ";
  else if (message.kind == MessageKind::note)
    line += "note: ";
  line += message.text;
  line += '\n';
  return line;
}

} // namespace kit
