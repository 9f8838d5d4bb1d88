// What the workbench page asks of the kit, all in memory: she gives it a dictionary (a table,
// imported as `import` imports it, or a source), a second one for the second accent, and her own
// source on top; it draws her text as `ruby` draws it, by the same request, and tells where each
// character the page shows stands in her text and which readings it has, so that she can choose
// one there.
#pragma once

#include "lookup/kept_lookups.h"
#include "messages/report.h"
#include "page/page_language.h"
#include "tables/import_columns.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kit {

enum class DictionaryRole { dictionary, also };

// What became of a dictionary, or her own source, given.
struct Given {
  bool taken = false; // it is the role's dictionary now; else the one before stays
  std::string source; // the source it is (a table's as imported), which the page keeps
  std::string name;   // the name the source goes by, in messages and the page's footer
  // A table whose columns are to be chosen before it is imported: its first row's names.
  std::optional<std::vector<std::string>> columns;
  std::string messages; // as the command line says them, a line each
};

// The options of `ruby` that the page offers.
struct DrawOptions {
  std::optional<std::string> accent = {}; // by one of kAccentNames
  bool marks = false;
  bool sandhi = false;
  bool doubtful = false;
  std::string title = {}; // the text's name where empty
  PageLanguage language = PageLanguage::chinese;
};

// A character the page shows, where her text has it, with its readings as the source writes
// them (tone digits), the one shown first.
struct ShownPlace {
  int line = 0;   // from 0
  int column = 0; // the characters before it in its line (a notation's too), from 0
  int length = 0; // the characters it takes: itself and its marks
  std::vector<std::string> readings;
};

struct Drawn {
  bool drawn = false;
  std::string page; // as `ruby` writes it
  // For each line of the text, the places of the characters its paragraph shows, in order.
  std::vector<std::vector<ShownPlace>> lines;
  std::string messages;
};

class Workbench {
public:
  // The names the inputs go by in the page's messages and footer, as files would.
  static constexpr std::string_view kTextName = "text.txt";
  static constexpr std::string_view kOwnName = "my-words.txt";

  // A dictionary for `role`: a table (a name ending in .ods, .csv or .tsv) imported with
  // `columns`, or, where it is not the Ministry's table and no columns are given, the names to
  // choose them from; any other name a source. Taken only if its source reads without a mistake.
  Given give(DictionaryRole role, const std::string& name, std::string bytes,
             const ColumnOptions& columns);
  // Her own source, on top of the dictionary; an empty one is none. Where it has mistakes, the
  // one before stays.
  Given own(std::string source);
  // Her text drawn, once a dictionary is given.
  Drawn draw(std::string text, const DrawOptions& options);
  // Every source forgotten.
  void forget();

private:
  Given take(DictionaryRole role, const std::string& name, std::string bytes,
             const ColumnOptions& columns, Report& report);
  Drawn draw(std::string text, const DrawOptions& options, Report& report);
  // The dictionaries and her own source by their names, with her text.
  std::map<std::string, std::string, std::less<>> files_;
  std::string dictionary_; // the name of each, empty for none
  std::string also_;
  bool has_own_ = false;
  KeptLookups kept_;
};

} // namespace kit
