// The workbench's requests, answered by the kit's import, source reader and ruby page.
#include "workbench/workbench.h"

#include "page/byte_output.h"
#include "page/ruby_run.h"
#include "source/source_file.h"
#include "tables/import_notes.h"
#include "tables/importer.h"

#include <utility>

namespace kit {

namespace {

// The page's inputs by their names.
class Files final : public Inputs {
public:
  // Only a reference is kept, so the map must outlive this object.
  explicit Files(const std::map<std::string, std::string, std::less<>>& files) : files_(files) {}

  std::unique_ptr<ByteInput> open(const std::string& name, Report& report) override {
    auto found = files_.find(name);
    if (found == files_.end()) {
      report.error({name}, "no such file");
      return nullptr;
    }
    return std::make_unique<BytesInput>(found->second);
  }

private:
  const std::map<std::string, std::string, std::less<>>& files_;
};

// Whether `bytes` read as the source `name` without a mistake; each is said.
bool reads_as_source(const std::string& name, const std::string& bytes, Report& report) {
  // A map with this one file, so the check depends on nothing the workbench already holds, and a
  // source that fails has not touched its files.
  const std::map<std::string, std::string, std::less<>> alone{{name, bytes}};
  Files files(alone);
  std::string mistaken;
  return read_source_files(files, {name, {}}, false, SourceLimits::none, report, mistaken)
      .has_value();
}

// The name a table's source goes by: the table's, ending in .txt.
std::string source_name(const std::string& table) {
  // Only the last ending is replaced: "a.b.csv" gives "a.b.txt", and a name without a dot just
  // gains ".txt".
  const std::size_t dot = table.rfind('.');
  return (dot == std::string::npos ? table : table.substr(0, dot)) + ".txt";
}

} // namespace

Given Workbench::give(DictionaryRole role, const std::string& name, std::string bytes,
                      const ColumnOptions& columns) {
  std::string messages;
  Given given;
  {
    // The report writes into `messages`, so its scope ends before the string is moved out.
    Report report(messages);
    given = take(role, name, std::move(bytes), columns, report);
  }
  given.messages = std::move(messages);
  return given;
}

// Nothing the workbench holds changes until the source has been read without a mistake; each
// earlier return leaves the files, the role names and `kept_` as they were.
Given Workbench::take(DictionaryRole role, const std::string& name, std::string bytes,
                      const ColumnOptions& columns, Report& report) {
  Given given;
  {
    std::string source_file = name;
    if (const std::optional<TableForm> form = table_form_named(name)) {
      // Without both columns chosen, the caller may get columns to choose from instead of a
      // result, and calls again with its choice. If there are none to offer, the import goes on
      // with the options as given.
      if (!columns.characters || !columns.readings) {
        given.columns = columns_to_choose(bytes, name, *form, report);
        if (given.columns)
          return given;
      }
      auto imported = import_table(bytes, name, name, {*form, columns}, report);
      ImportedTable* table = std::get_if<ImportedTable>(&imported);
      if (table == nullptr || !note_import(table->report, name, report))
        return given;
      // From here on `bytes` is the source made from the table, so a table and a file given as a
      // source take the same path.
      bytes = std::move(table->source);
      source_file = source_name(name);
    }
    // The second accent's source goes by a name of its own, whatever its file's.
    const std::string& other = role == DictionaryRole::dictionary ? also_ : dictionary_;
    // All files share one map, so a name already used by the other role, the user's own source or
    // the text would overwrite that entry. If "words.csv" is given for both roles, the dictionary
    // first, the second is held as "2-words.txt".
    if (source_file == other || source_file == kOwnName || source_file == kTextName)
      source_file = (role == DictionaryRole::dictionary ? "1-" : "2-") + source_file;
    if (!reads_as_source(source_file, bytes, report))
      return given;
    std::string& role_name = role == DictionaryRole::dictionary ? dictionary_ : also_;
    // The role's former file goes first; under a different name it would otherwise stay in the map
    // with no role pointing to it.
    if (!role_name.empty())
      files_.erase(role_name);
    role_name = source_file;
    files_[role_name] = bytes;
    given.source = std::move(bytes);
    given.name = source_file;
    given.taken = true;
    // `kept_` is handed to the lookup of every draw, so it is emptied whenever a source changes
    // and nothing from the former sources is carried over.
    kept_.clear();
  }
  return given;
}

Given Workbench::own(std::string source) {
  std::string messages;
  Given given;
  {
    Report report(messages);
    // An empty source is taken without being read: it means that the user's own source is to be
    // removed. One with mistakes returns below, and the former own source stays in use.
    given.taken = source.empty() || reads_as_source(std::string(kOwnName), source, report);
  }
  given.messages = std::move(messages);
  if (!given.taken)
    return given;
  has_own_ = !source.empty();
  if (has_own_)
    files_[std::string(kOwnName)] = source;
  else
    files_.erase(std::string(kOwnName));
  given.source = std::move(source);
  given.name = kOwnName;
  kept_.clear();
  return given;
}

Drawn Workbench::draw(std::string text, const DrawOptions& options) {
  std::string messages;
  Drawn drawn;
  {
    Report report(messages);
    drawn = draw(std::move(text), options, report);
  }
  drawn.messages = std::move(messages);
  return drawn;
}

Drawn Workbench::draw(std::string text, const DrawOptions& options, Report& report) {
  Drawn drawn;
  // Without a main dictionary nothing is drawn and no message is given.
  if (dictionary_.empty())
    return drawn;
  // Each draw replaces the former text under the same name. `kept_` is not emptied, so it lasts
  // from one draw to the next while the sources stay the same.
  files_[std::string(kTextName)] = std::move(text);
  {
    RubyRequest request;
    request.lookup.dictionary = dictionary_;
    request.lookup.text = kTextName;
    request.lookup.output = "the page";
    if (has_own_)
      request.lookup.added = {std::string(kOwnName)};
    request.also = also_;
    request.accent = options.accent;
    request.marks = options.marks;
    request.sandhi = options.sandhi;
    request.doubtful = options.doubtful;
    request.language = options.language;
    request.lookup.kept = &kept_;
    if (!options.title.empty())
      request.title = options.title;
    Files files(files_);
    auto prepared = RubyRun::prepare(files, request, report);
    if (const RubyMistake* mistake = std::get_if<RubyMistake>(&prepared)) {
      report.error({}, mistake->text);
    } else if (auto* run = std::get_if<std::unique_ptr<RubyRun>>(&prepared)) {
      int column = 0;
      // `drawn.lines` always ends in an open line, which the watcher fills through back(). Each
      // line's end opens another, so two lines leave three entries, and the last is removed after
      // writing.
      drawn.lines.emplace_back();
      (*run)->watch([&](const AnnotatedLine& line) {
        for (const AnnotatedCharacter& character : line) {
          // Hidden characters take up columns but get no place of their own: with two hidden
          // before the first character, its place is at column 2, and if it takes one column the
          // next starts from 3.
          column += character.hidden_before;
          ShownPlace& place = drawn.lines.back().emplace_back();
          place.line = static_cast<int>(drawn.lines.size()) - 1;
          place.column = column;
          place.length = columns_taken(character);
          for (std::string_view reading : character.readings.list())
            place.readings.emplace_back(reading);
          column += place.length;
        }
        // A line that continues comes in several calls; its next part goes into the same entry,
        // and the columns count on instead of starting at 0.
        if (!line.continues) {
          drawn.lines.emplace_back();
          column = 0;
        }
      });
      StringOutput page;
      // The watcher must be set before this call, and it refers to `column` and `drawn`, so both
      // must still exist while the page is written.
      drawn.drawn = (*run)->write(page, report);
      drawn.page = std::move(page.bytes());
      drawn.lines.pop_back();
    }
  }
  return drawn;
}

// The names, the flag and `kept_` go together with the files, since a role name left behind would
// point to a file no longer in the map.
void Workbench::forget() {
  files_.clear();
  dictionary_.clear();
  also_.clear();
  has_own_ = false;
  kept_.clear();
}

} // namespace kit
