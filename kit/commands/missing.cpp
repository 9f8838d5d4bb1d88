// tarnavelo-kit missing: the characters of a text for which the dictionary has no reading, as
// the program looks them up (the cells it reads, blank cells never looked up) or as a source
// gives them (a character of a word has the word's reading); and, where asked, each place whose
// reading was chosen from several by their order or surroundings.
#include "commands/commands.h"
#include "dictionary/dictionary_file.h"
#include "lookup/lookup.h"
#include "system/files.h"
#include "text/characters.h"
#include "text/utf8.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace kit {

namespace {

struct Missing {
  std::string named;
  char32_t character;
  long long times = 0;
  long long first_line = 0;
};

std::string listed(const std::vector<Missing>& missing, std::string_view text_file,
                   std::string_view kind, std::string_view kinds_named) {
  if (missing.empty())
    return "";
  long long times = 0;
  for (const Missing& entry : missing)
    times += entry.times;
  std::string out =
      std::string(text_file) + ": " + counted(static_cast<int>(missing.size()), std::string(kind)) +
      std::string(kinds_named) + " without a reading, " + counted(times, "time") + " in all\n";
  for (const Missing& entry : missing) {
    std::string count = std::to_string(entry.times);
    out.append(count.size() < 7 ? 7 - count.size() : 0, ' ');
    out += count + "  " + entry.named;
    char32_t c = entry.character;
    out += c == 0 ? "  not a character of code page 950" : "  " + utf8::code_point_name(c);
    out += "  first on line " + std::to_string(entry.first_line) + "\n";
  }
  return out;
}

// A place whose reading is doubtful (is_doubtful), as the listing says it: where it is, the
// character, the reading shown, and how it was chosen of which.
void list_doubtful(std::string& out, std::string_view text_file, long long line, int column,
                   const AnnotatedCharacter& character) {
  out += std::string(text_file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
         listed_name(character) + " " + std::string(character.readings[0]) +
         (character.chosen == Chosen::first ? ", the first of" : ", by its surroundings, of");
  for (std::string_view reading : character.readings.list())
    out += " " + std::string(reading);
  out += "\n";
}

constexpr Option kOptions[] = {
    {.name = "--add", .takes_value = true, .repeatable = true, .input = true}, {"--doubtful"}};

int missing(const Arguments& arguments) {
  const std::string& dictionary = arguments.operands[0];
  const std::string& text_file = arguments.operands[1];
  const bool program = names_program_dictionary(dictionary);
  LookupRequest request;
  request.dictionary = dictionary;
  request.text = text_file;
  request.added = arguments.all("--add");
  if (program && !request.added.empty())
    return usage_mistake(kMissingCommand, "option '--add' adds a source to a source, not to a "
                                          ".dat dictionary");
  Report report(standard_error());
  InputFiles files;
  std::unique_ptr<AnnotatedLines> text = look_up(files, request, report);
  if (!text)
    return 1;
  // Each character without a reading once, in the order the text first has it.
  std::map<std::string, std::size_t, std::less<>> by_name;
  std::vector<Missing> order;
  const bool doubtful = arguments.has("--doubtful");
  std::string doubtful_places;
  long long doubtful_count = 0;
  // A place's column as the kit's messages count it: in the program's text, its bytes, two a
  // cell; in a UTF-8 text, its characters as written, a mark after a character one of them and
  // the characters of a reading written in the text too.
  int column = 1;
  AnnotatedLine line;
  long long lines = 0;
  while (text->next(line, report)) {
    for (const AnnotatedCharacter& character : line) {
      column += character.hidden_before;
      if (doubtful && is_doubtful(character)) {
        ++doubtful_count;
        list_doubtful(doubtful_places, text_file, lines + 1, column, character);
      }
      column += program ? 2 : columns_taken(character);
      if (!character.looked_up || !character.readings.empty())
        continue;
      std::string name = listed_name(character);
      auto [entry, added] = by_name.try_emplace(name, order.size());
      if (added)
        order.push_back({std::move(name), character.character, 0, lines + 1});
      ++order[entry->second].times;
    }
    lines += !line.continues; // a long line comes in pieces
    if (!line.continues)
      column = 1;
  }
  if (text->failed())
    return 1;
  std::vector<Missing> han, others;
  for (Missing& entry : order)
    (is_han(entry.character) ? han : others).push_back(std::move(entry));
  for (auto* list : {&han, &others})
    std::stable_sort(list->begin(), list->end(),
                     [](const Missing& a, const Missing& b) { return a.times > b.times; });
  std::string out =
      listed(han, text_file, "Han character", "") +
      listed(others, text_file, "other character", " (punctuation, symbols, letters)");
  if (out.empty())
    out = text_file + ": every character of the " + counted(lines, "line") +
          (program ? " tarnavelo reads" : "") + " has a reading\n";
  if (doubtful)
    out += doubtful_count == 0
               ? text_file + ": no reading chosen from several by their order or surroundings\n"
               : text_file + ": " + counted(doubtful_count, "reading") +
                     " chosen from several by their order or surroundings, to check:\n" +
                     doubtful_places;
  return answer(out, report);
}

} // namespace

const Command kMissingCommand = {
    .name = "missing",
    .synopsis = "DICTIONARY TEXT [--add SOURCE]... [--doubtful]",
    .summary = "Lists the characters of TEXT (t-input.txt) that DICTIONARY (t-grid1.dat) "
               "gives no reading.",
    .help = "With tarnavelo's dictionary (a name ending in .dat), both files are read as\n"
            "tarnavelo reads them: each character that tarnavelo would show as +++. With a\n"
            "dictionary source (any other name), TEXT is UTF-8 and is looked up as 'ruby' looks\n"
            "it up, a character of a word with the word's reading, and one given a reading in\n"
            "the text (行《hong11》) with that.\n"
            "\n"
            "Each character is listed once, with the times it stands in the text and the first\n"
            "line where it does, the most frequent first: Han characters, then the others\n"
            "(punctuation, symbols, letters). Add the readings to the dictionary's source and\n"
            "build it again, or to a source of your own given with --add.\n"
            "\n"
            "  --add SOURCE   a source of your own on top of DICTIONARY (a source),\n"
            "                 repeatable, each file once: its readings win, as with 'ruby'\n"
            "  --doubtful     then each place whose reading was chosen from several by their\n"
            "                 order or the character's surroundings, not by a word, a single\n"
            "                 reading or your source, in the text's order, with its line and\n"
            "                 column: those to check first\n",
    .options = kOptions,
    .operands = 2,
    .required = {},
    .run = missing,
};

} // namespace kit
