// Parsing a subcommand's arguments: options may come before, between or after the operands; "--"
// ends the options, so that a file whose name starts with "-" can be named.
#include "system/cli.h"

#include "system/file_system.h"
#include "system/terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace kit {

namespace {

// Turns a subcommand's argument list into an Arguments, runs the command on it, and gives the exit
// status back. run_command walks the list once and hands each option to take_option, which looks
// it up here by its exact name and may move the shared index past a value. missing_arguments then
// judges the whole, and only after that does the command's own function get control. Mistakes
// travel back as optional text, which usage_mistake prints and turns into status 2. The command's
// result goes out through answer and write_standard_output, where a failed write becomes status 1.
const Option* find_option(const Command& command, std::string_view name) {
  auto found = std::find_if(command.options.begin(), command.options.end(),
                            [&](const Option& option) { return option.name == name; });
  return found == command.options.end() ? nullptr : &*found;
}

} // namespace

int usage_mistake(const Command& command, const std::string& text) {
  std::string message = "tarnavelo-kit " + std::string(command.name) + ": " + text + "\n" +
                        "Usage: tarnavelo-kit " + std::string(command.name) + ' ' +
                        std::string(command.synopsis) + "\nTry 'tarnavelo-kit " +
                        std::string(command.name) + " --help'.\n";
  // The text can quote an argument just as the user typed it, so the whole message goes through
  // terminal_safe.
  std::fputs(terminal_safe(message).c_str(), stderr);
  return kUsageStatus;
}

bool write_standard_output(std::string_view text, std::string_view written) {
  // Cleared so that a number left by some earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  const bool put = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Kept before fflush, which may set errno itself and hide why fwrite failed.
  int error = errno;
  // Flushed even after a short fwrite. Standard output is usually buffered, so a full disk may
  // show only here, after fwrite has counted every byte as taken.
  if (std::fflush(stdout) == 0 && put)
    return true;
  if (error == 0)
    error = errno;
  std::string message = "tarnavelo-kit: could not write to standard output";
  if (error != 0)
    message += ": " + std::string(std::strerror(error));
  if (!written.empty())
    message += "; " + std::string(written) + " is written all the same";
  std::fputs(terminal_safe(message + "\n").c_str(), stderr);
  return false;
}

int answer(const std::optional<std::string>& text, Report& report, Answer kind,
           std::string_view written) {
  report.say_unshown();
  // The order matters: the text is written before the errors are counted, so a report with errors
  // still shows its text, and the status is 1 all the same.
  if (!text ||
      !write_standard_output(kind == Answer::source ? *text : terminal_safe(*text), written) ||
      report.errors() > 0)
    return 1;
  return kind != Answer::summary && report.warnings() > 0 ? 1 : 0;
}

namespace {

std::string help_of(const Command& command) {
  return "Usage: tarnavelo-kit " + std::string(command.name) + ' ' + std::string(command.synopsis) +
         "\n\n" + std::string(command.summary) + "\n\n" + std::string(command.help);
}

// Joins the allowed values for a message: a, b and c give "a, b or c", two give "a or b". The test
// for the first value comes before the one for the last, so a single value stands bare.
std::string values_named(const Option& option) {
  std::string named;
  for (std::size_t v = 0; v < option.values.size(); ++v)
    named += (v == 0                          ? ""
              : v + 1 == option.values.size() ? " or "
                                              : ", ") +
             std::string(option.values[v]);
  return named;
}

// Takes the option that command_line[i] names, and its value: the next argument unless it is given
// with
// '='. A usage mistake, or nothing.
std::optional<std::string> take_option(const Command& command,
                                       std::span<const std::string> command_line, std::size_t& i,
                                       Arguments& arguments) {
  const std::string& argument = command_line[i];
  std::string name = argument;
  std::string value;
  bool value_given = false;
  // Only a name with two dashes is split, and at the first '=': "--set=a=b" gives the name "--set"
  // and the value "a=b", while "-o=x" is looked up whole.
  if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
    name = argument.substr(0, equals);
    value = argument.substr(equals + 1);
    value_given = true;
  }
  const Option* option = find_option(command, name);
  if (option == nullptr)
    return "unknown option '" + name + "'";
  if (option->takes_value && !value_given) {
    if (i + 1 == command_line.size())
      return "option '" + name + "' needs a value";
    // Moves the caller's index too, so the loop does not read the value again as an operand. The
    // value is taken whatever it looks like, even "--" or "--help".
    value = command_line[++i];
  }
  // Catches both "--name=" and an empty next argument.
  if (option->takes_value && value.empty())
    return "option '" + name + "' needs a value, not an empty argument";
  if (!option->values.empty() &&
      std::find(option->values.begin(), option->values.end(), value) == option->values.end())
    return "option '" + name + "' takes " + values_named(*option) + ", not '" + value + "'";
  // Tests that '=' was there, not that text followed it, so "--flag=" is refused as well.
  if (!option->takes_value && value_given)
    return "option '" + name + "' takes no value";
  if (arguments.has(name) && !option->repeatable)
    return "option '" + name + "' given twice";
  // A repeated option gathers things, each once: the same one twice is a slip of the hand.
  if (const std::vector<std::string> given = arguments.all(name);
      option->repeatable && std::find(given.begin(), given.end(), value) != given.end())
    return "option '" + name + "' given '" + value + "' twice";
  // A flag stores "", so each name that has() finds also has a first value for value() to return.
  arguments.values[name].push_back(value);
  return std::nullopt;
}

// What the command needs and was not given, or too many files: a usage mistake, or nothing.
std::optional<std::string> missing_arguments(const Command& command, const Arguments& arguments) {
  // Options are checked before the file count, so when both are wrong the missing option is the
  // one reported.
  for (std::string_view required : command.required) {
    if (!arguments.has(required))
      return "option '" + std::string(required) + "' is needed";
  }
  if (arguments.operands.size() == command.operands)
    return std::nullopt;
  std::string wanted = std::to_string(command.operands);
  return arguments.operands.size() < command.operands ? "too few files: " + wanted + " wanted"
                                                      : "too many files: " + wanted + " wanted";
}

// The end of a command that could not get the memory it needs. What it was writing is removed,
// and the message is made without asking for more.
int out_of_memory(const Command& command) {
  file_system::remove_partial_file();
  std::fputs("tarnavelo-kit ", stderr);
  // A string_view need not end in a zero byte, so the name is written by its length.
  std::fwrite(command.name.data(), 1, command.name.size(), stderr);
  std::fputs(": not enough memory to finish; no file was written or changed\n", stderr);
  return 1;
}

} // namespace

int run_command(const Command& command, std::span<const std::string> command_line) {
  Arguments arguments;
  bool options_ended = false;
  for (std::size_t i = 0; i < command_line.size(); ++i) {
    const std::string& argument = command_line[i];
    // Tested first, so an empty argument is refused even after "--".
    if (argument.empty()) {
      return usage_mistake(command, "an empty argument where a file is named");
    } else if (options_ended || argument == "-" || argument[0] != '-') {
      // A lone "-" is an operand, and so is a second "--", since the options have ended by then.
      arguments.operands.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help" || argument == "-h") {
      // Answers at once: later arguments are not looked at and required ones not asked for, but a
      // mistake earlier on the line has already returned.
      return write_standard_output(help_of(command)) ? 0 : 1;
    } else if (std::optional<std::string> mistake =
                   take_option(command, command_line, i, arguments)) {
      return usage_mistake(command, *mistake);
    }
  }
  if (std::optional<std::string> mistake = missing_arguments(command, arguments))
    return usage_mistake(command, *mistake);
  arguments.inputs = arguments.operands;
  // Follows the order in which the command declares its options, not the order on the command
  // line.
  for (const Option& option : command.options) {
    if (option.input)
      for (const std::string& file : arguments.all(option.name))
        arguments.inputs.push_back(file);
  }
  try {
    return command.run(arguments);
  } catch (const std::bad_alloc&) {
    return out_of_memory(command);
  } catch (const std::length_error&) {
    return out_of_memory(command); // a string or a table larger than the kit can hold
  }
}

} // namespace kit
