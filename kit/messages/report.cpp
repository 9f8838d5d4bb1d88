// The report's messages, kept and handed on in the order they are made.
#include "messages/report.h"

#include <utility>

namespace kit {

// Errors, warnings and notes pass a cap that either keeps them or adds them to a tally;
// conclusions and the tally's own line go straight to keep and use up none of the cap. Error and
// warning totals rise either way. A tally still open is said here, so a sink or string given must
// outlive the report.
Report::~Report() { say_unshown(); }

void Report::keep(Message message) {
  // Handed on first: a message that memory cannot keep has been said all the same.
  if (sink_ != nullptr)
    sink_->take(message);
  if (kept_text_ != nullptr)
    *kept_text_ += message_line(message);
  messages_.push_back(std::move(message));
}

// Leaves the totals alone, since merge adds the other report's whole.
void Report::say_capped(Message message) {
  if (!showing()) {
    tally_unshown(message.file, 1);
    return;
  }
  ++shown_;
  keep(std::move(message));
}

void Report::say(MessageKind kind, const Place& place, std::string_view text) {
  if (!showing()) {
    tally_unshown(place.file, 1);
    return;
  }
  ++shown_;
  keep({kind, std::string(place.file), place.line, place.column, std::string(text)});
}

void Report::count_unshown(const Place& place, long long count, bool notes) {
  if (count <= 0)
    return;
  tally_unshown(place.file, count);
  if (!notes)
    errors_ += count;
}

void Report::tally_unshown(std::string_view file, long long count) {
  // Names the file that opened the tally: 1 from u.txt, then 58 from v.txt, is said as 59 under
  // u.txt.
  if (unshown_ == 0)
    unshown_file_ = file;
  unshown_ += count;
}

void Report::say_unshown() {
  if (unshown_ == 0)
    return;
  keep({MessageKind::unshown, unshown_file_, 0, 0, counted(unshown_, "more message") + " not shown",
        unshown_});
  unshown_ = 0;
}

void Report::conclusion(const Place& place, std::string_view text) {
  say_unshown();
  ++errors_;
  keep({MessageKind::conclusion, std::string(place.file), place.line, place.column,
        std::string(text)});
}

void Report::error(const Place& place, std::string_view text) {
  ++errors_;
  say(MessageKind::error, place, text);
}

void Report::warning(const Place& place, std::string_view text) {
  ++warnings_;
  say(MessageKind::warning, place, text);
}

void Report::note(const Place& place, std::string_view text) {
  say(MessageKind::note, place, text);
}

void Report::merge(Report& other) {
  for (Message& message : other.messages_) {
    switch (message.kind) {
      case MessageKind::unshown:
        // Joined to what was turned away here: 5 here and 3 there make one line of 8.
        tally_unshown(message.file, message.count);
        say_unshown();
        break;
      case MessageKind::conclusion:
        say_unshown();
        // Not through conclusion(), which would count an error that other.errors_ already holds.
        keep(std::move(message));
        break;
      default:
        say_capped(std::move(message));
    }
  }
  // Left unsaid, so that the next batch merged can add to it.
  if (other.unshown_ > 0)
    tally_unshown(other.unshown_file_, other.unshown_);
  errors_ += other.errors_;
  warnings_ += other.warnings_;
  other.messages_.clear();
  other.errors_ = 0;
  other.warnings_ = 0;
  other.shown_ = 0;
  other.unshown_ = 0;
}

void report_nothing_written(Report& report, std::string_view input, std::string_view output,
                            std::string_view hint) {
  // The count is read before conclusion adds its own error: 2 mistakes are said as 2, though
  // errors() is then 3.
  report.conclusion({input}, counted(report.errors(), "mistake") + "; " + std::string(output) +
                                 " not written" + std::string(hint));
}

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) {
    if (!text.empty())
      text += ' ';
    // Without the cast a signed char such as E6 would widen to FFFFFFE6.
    text += hex_digits(static_cast<unsigned char>(byte), 2);
  }
  return text;
}

std::string hex_digits(std::uint32_t value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  // 0x1F600 with 4 digits leaves 1 after a shift of 16, so it gets 5; stopping at 8 keeps the
  // shift below 32 bits.
  while (digits < 8 && (value >> (4 * digits)) != 0)
    ++digits;
  std::string text;
  for (int digit = digits - 1; digit >= 0; --digit)
    text += kDigits[(value >> (4 * digit)) & 0xF];
  return text;
}

std::string counted(long long count, std::string_view thing) {
  std::string text = std::to_string(count) + ' ';
  text += thing;
  if (count != 1)
    text += 's';
  return text;
}

} // namespace kit
