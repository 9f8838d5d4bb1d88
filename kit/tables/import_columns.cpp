// Choosing the columns an import reads, and the accent of its readings.
#include "tables/import_columns.h"

#include "tables/ministry_table.h"
#include "tables/table.h"

#include <charconv>

namespace kit {

namespace {

// The 0-based index of a column named in the first row, or given by its 1-based number. A name
// two columns bear names neither; a number that is also a column's name takes that column, with a
// warning, since a header of numbers is how a spreadsheet names columns it was given no names for.
std::optional<std::size_t> column_of(std::string_view option, std::string_view wanted,
                                     const std::vector<std::string>& names, std::string_view table,
                                     Report& report) {
  std::vector<std::size_t> named;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (trimmed_field(names[i]) == wanted)
      named.push_back(i);
  }
  std::size_t number = 0;
  auto [end, problem] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
  const bool is_number = problem == std::errc() && end == wanted.data() + wanted.size();
  if (named.size() > 1) {
    report.error({table, 1}, "columns " + std::to_string(named[0] + 1) + " and " +
                                 std::to_string(named[1] + 1) + " are both named '" +
                                 std::string(wanted) + "'; give the column's number instead");
    return std::nullopt;
  }
  if (named.size() == 1) {
    if (is_number && number != named[0] + 1)
      report.warning({table, 1, 0}, "column " + std::to_string(named[0] + 1) + " is named '" +
                                        std::string(wanted) + "'; " + std::string(option) + " " +
                                        std::string(wanted) + " takes it by its name, not column " +
                                        std::string(wanted));
    return named[0];
  }
  if (is_number && number >= 1 && number <= names.size())
    return number - 1;
  std::string listed;
  for (const std::string& name : names)
    listed += (listed.empty() ? "" : ", ") + std::string(trimmed_field(name));
  std::string wrong = !is_number    ? "no column is named '" + std::string(wanted) + "'"
                      : number == 0 ? "columns count from 1"
                                    : "the first row has " +
                                          counted(static_cast<long long>(names.size()), "column") +
                                          ", not " + std::string(wanted);
  report.error({table, 1}, wrong + "; give a name of the first row or a number from 1: " + listed);
  return std::nullopt;
}

} // namespace

std::optional<ImportColumns> import_columns(const ColumnOptions& options,
                                            const std::vector<std::string>& names,
                                            std::string_view table, Report& report) {
  const std::optional<Accent> asked = options.accent ? accent_named(*options.accent) : std::nullopt;
  const std::optional<MinistryColumns> ministry =
      ministry_columns(names, asked.value_or(Accent::sixian));
  ImportColumns picked;
  picked.ministry = ministry.has_value();
  if (!ministry && (!options.characters || !options.readings)) {
    report.error({table, 1}, "the first row is not the Ministry's table's (詞目 and the six "
                             "accents' 腔音讀 columns); give the columns of the headwords and of "
                             "their readings by --characters and --readings");
    return std::nullopt;
  }
  // A column as the option names it, or the Ministry's.
  auto column = [&](std::string_view option, const std::optional<std::string>& given,
                    std::optional<std::size_t> otherwise) -> std::optional<std::size_t> {
    if (!given)
      return otherwise;
    return column_of(option, *given, names, table, report);
  };
  std::optional<std::size_t> characters_column =
      column("--characters", options.characters,
             ministry ? std::optional(ministry->headword) : std::nullopt);
  std::optional<std::size_t> readings_column = column(
      "--readings", options.readings, ministry ? std::optional(ministry->readings) : std::nullopt);
  picked.parts = column("--parts", options.parts, ministry ? ministry->parts : std::nullopt);
  picked.examples =
      column("--examples", options.examples, ministry ? ministry->senses : std::nullopt);
  if (!characters_column || !readings_column || (options.parts && !picked.parts) ||
      (options.examples && !picked.examples))
    return std::nullopt;
  picked.characters = *characters_column;
  picked.readings = *readings_column;
  picked.senses = ministry && !options.examples;
  // The accent: as given, or as the readings' column names it (四縣腔音讀 is Sixian's); the
  // source would otherwise name its readings as what they are not.
  const std::optional<Accent> of_column = accent_of_column(trimmed_field(names[picked.readings]));
  if (asked && of_column && asked != of_column) {
    report.error({table, 1}, "--accent " + *options.accent +
                                 " names another accent "
                                 "than the readings' column " +
                                 std::string(trimmed_field(names[picked.readings])) + " (" +
                                 std::string(accent_name(*of_column)) + ")");
    return std::nullopt;
  }
  picked.accent = asked ? asked : of_column;
  // The columns as the options name them, or by their names in the first row.
  auto named = [&](const std::optional<std::string>& given, std::size_t at) {
    return given ? *given : std::string(trimmed_field(names[at]));
  };
  picked.named = {{"the characters", named(options.characters, picked.characters)},
                  {"the readings", named(options.readings, picked.readings)}};
  if (picked.parts)
    picked.named.emplace_back("the parts of speech", named(options.parts, *picked.parts));
  if (picked.examples)
    picked.named.emplace_back("the examples", named(options.examples, *picked.examples));
  return picked;
}

} // namespace kit
