// The kit's messages on standard error: errors as `file:line:column: what is wrong`, warnings
// and notes the same with "warning: " or "note: " before the text, and the counts that decide
// the exit status. A message that names no file names the kit.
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

class Report {
public:
  Report() = default;
  // Messages kept in `kept` instead of written.
  explicit Report(std::string& kept) : kept_(&kept) {}

  void error(const Place& place, std::string_view text);
  void warning(const Place& place, std::string_view text);
  // A remark that does not change the status: "...: note: text".
  void note(const Place& place, std::string_view text);
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }

private:
  void say(const Place& place, std::string_view kind, std::string_view text);

  std::string* kept_ = nullptr;
  int errors_ = 0;
  int warnings_ = 0;
};

// After the mistakes of an input: "input: 2 mistakes; output not written", and the hint.
void report_nothing_written(Report& report, std::string_view input, std::string_view output,
                            std::string_view hint = "");

// Bytes as a message shows them: "E6 88".
std::string hex_bytes(std::string_view bytes);

// "1 error", "2 errors".
std::string counted(int count, std::string_view thing);

} // namespace kit
