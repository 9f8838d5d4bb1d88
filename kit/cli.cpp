// Parsing a subcommand's words: options may come before, between or after the operands; "--"
// ends the options, so that a file whose name starts with "-" can be named.
#include "cli.h"

#include <algorithm>
#include <cstdio>

namespace kit {

namespace {

// Returns the status as well as printing, so that a caller can end the parse with it in one
// statement. The command itself has not run at that point.
int usage_mistake(const Command& command, const std::string& text) {
  std::string message = "tarnavelo-kit " + std::string(command.name) + ": " + text + "\n" +
                        "Usage: tarnavelo-kit " + std::string(command.name) + ' ' +
                        std::string(command.synopsis) + "\nTry 'tarnavelo-kit " +
                        std::string(command.name) + " --help'.\n";
  std::fputs(message.c_str(), stderr);
  return kUsageStatus;
}

// The pointer is into the command's own options and is null for an unknown name. The name must
// match in full; shortened options are not recognised.
const Option* find_option(const Command& command, std::string_view name) {
  auto found = std::find_if(command.options.begin(), command.options.end(),
                            [&](const Option& option) { return option.name == name; });
  return found == command.options.end() ? nullptr : &*found;
}

} // namespace

bool write_standard_output(std::string_view text) {
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may only fill the buffer, so a full disk can first show at the flush. The flush stands
  // first in the test to be made even after a short write.
  if (std::fflush(stdout) != 0 || !written) {
    std::fputs("tarnavelo-kit: could not write to standard output\n", stderr);
    return false;
  }
  return true;
}

// A missing text means the command failed and was reported elsewhere, so nothing is printed.
// Warnings also give status 1, though the text has then been written.
int answer(const std::optional<std::string>& text, const Report& report) {
  if (!text || !write_standard_output(*text))
    return 1;
  return report.warnings() == 0 ? 0 : 1;
}

// Goes through the words once, and the first mistake ends the parse. The command runs only after
// every check has passed, so it can rely on its required options and its number of operands.
int run_command(const Command& command, std::span<const std::string> words) {
  Arguments arguments;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    // A lone "-" and an empty word are operands, as is everything after "--", even another "--".
    if (options_ended || word == "-" || word.empty() || word[0] != '-') {
      arguments.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    // Help is given as soon as it is reached, before the checks for missing options and operands.
    // A mistake in an earlier word still comes first.
    if (word == "--help" || word == "-h") {
      std::string help = "Usage: tarnavelo-kit " + std::string(command.name) + ' ' +
                         std::string(command.synopsis) + "\n\n" + std::string(command.summary) +
                         "\n\n" + std::string(command.help);
      return write_standard_output(help) ? 0 : 1;
    }
    std::string name = word;
    std::string value;
    bool value_given = false;
    // Only long options are split, at the first "=": "--name=a=b" has the value "a=b", while
    // "-o=file" is looked up whole. An empty value after "=" still counts as given.
    if (auto equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
      value_given = true;
    }
    const Option* option = find_option(command, name);
    if (option == nullptr)
      return usage_mistake(command, "unknown option '" + name + "'");
    if (option->takes_value && !value_given) {
      if (i + 1 == words.size())
        return usage_mistake(command, "option '" + name + "' needs a value");
      // The next word is taken as it stands, even one that starts with "-", and the step forward
      // keeps it from being parsed again.
      value = words[++i];
    }
    // An empty list of values lets any value through.
    if (!option->values.empty() &&
        std::find(option->values.begin(), option->values.end(), value) == option->values.end()) {
      std::string named;
      // Puts commas between the values and "or" before the last: a, b and c come out as "a, b or
      // c".
      for (std::size_t v = 0; v < option->values.size(); ++v)
        named += (v == 0                           ? ""
                  : v + 1 == option->values.size() ? " or "
                                                   : ", ") +
                 std::string(option->values[v]);
      return usage_mistake(command,
                           "option '" + name + "' takes " + named + ", not '" + value + "'");
    }
    if (!option->takes_value && value_given)
      return usage_mistake(command, "option '" + name + "' takes no value");
    if (arguments.has(name))
      return usage_mistake(command, "option '" + name + "' given twice");
    arguments.values.emplace(name, value);
  }
  // Can only be checked after the last word, as options may follow the operands.
  for (std::string_view required : command.required) {
    if (!arguments.has(required))
      return usage_mistake(command, "option '" + std::string(required) + "' is needed");
  }
  if (arguments.operands.size() != command.operands) {
    std::string wanted = std::to_string(command.operands);
    return usage_mistake(command, (arguments.operands.size() < command.operands
                                       ? "too few files: " + wanted + " wanted"
                                       : "too many files: " + wanted + " wanted"));
  }
  return command.run(arguments);
}

} // namespace kit
