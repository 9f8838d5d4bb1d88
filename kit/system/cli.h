// The command line of a subcommand: its operands and options, checked against what the
// subcommand takes before it runs.
#pragma once

#include "messages/report.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// An option of a subcommand: a flag, or one that takes a value (`-o FILE`).
struct Option {
  std::string_view name;
  bool takes_value = false;
  std::span<const std::string_view> values = {}; // the values it takes, when not any
  bool repeatable = false; // may be given more than once, each time with another value
  bool input = false;      // its value names a file the command reads, which it never writes over
};

struct Arguments {
  std::vector<std::string> operands;
  // The options given, by name, each with its values in the order given ("" for a flag).
  std::map<std::string, std::vector<std::string>, std::less<>> values;
  // Every file the command reads, which no output may be: the operands, then the values of the
  // options that name one.
  std::vector<std::string> inputs;

  bool has(std::string_view option) const { return values.find(option) != values.end(); }
  const std::string& value(std::string_view option) const {
    return values.find(option)->second.front();
  }
  // Every value of a repeatable option, in the order given; none where it was not given.
  std::vector<std::string> all(std::string_view option) const {
    auto found = values.find(option);
    return found == values.end() ? std::vector<std::string>{} : found->second;
  }
};

// A subcommand: what `tarnavelo-kit --help` lists, what its own --help prints, and how it runs.
struct Command {
  std::string_view name;
  std::string_view synopsis; // operands and options, after the command's name
  std::string_view summary;  // one line
  std::string_view help;     // the rest of its --help
  std::span<const Option> options;
  std::size_t operands;                       // the files it reads: exactly this many
  std::span<const std::string_view> required; // options that must be given
  int (*run)(const Arguments& arguments);
};

// Runs a subcommand with the arguments that follow its name: --help answers on standard output with
// status 0; a usage mistake is said on standard error with status 2.
int run_command(const Command& command, std::span<const std::string> command_line);

// Says a usage mistake of the command on standard error, with its usage: status 2.
int usage_mistake(const Command& command, const std::string& text);

// Writes text to standard output; false, said on standard error with why, when it could not. The
// file the command wrote before, if any, is named there as written: its failure is the answer's
// alone.
bool write_standard_output(std::string_view text, std::string_view written = {});

// What a command answers on standard output.
enum class Answer {
  summary,  // what was done, for the person: a warning alone leaves status 0
  findings, // check's judgement of a file, whose warnings are findings: one fails it
  source,   // dump's source, a file's text, written as it is; a warning fails it
};

// Writes a command's text on standard output, after the line of the messages not shown; a
// summary or findings as a terminal may show them (terminal_safe). Status 0, or 1 when there is
// no text, after an error, after a warning where warnings fail, or when standard output cannot
// take it (saying that `written`, the file the command wrote, is written all the same).
int answer(const std::optional<std::string>& text, Report& report, Answer kind = Answer::summary,
           std::string_view written = {});

inline constexpr int kUsageStatus = 2;

} // namespace kit
