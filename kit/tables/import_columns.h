// The columns an import reads from a table, chosen from its first row: those the command line
// names, by a name of the row or a number from 1, else the Ministry's table's, known by the row;
// and the accent its readings are of.
#pragma once

#include "hakka/tones.h"
#include "messages/report.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// The columns as the command line names them (--characters and the others), and --accent's
// name; each nothing where it is not given.
struct ColumnOptions {
  std::optional<std::string> characters = std::nullopt;
  std::optional<std::string> readings = std::nullopt;
  std::optional<std::string> parts = std::nullopt;
  std::optional<std::string> examples = std::nullopt;
  std::optional<std::string> accent = std::nullopt; // a name accent_named knows
};

// The 0-based columns a row is read from, and what the source says of the table.
struct ImportColumns {
  std::size_t characters = 0;
  std::size_t readings = 0;
  std::optional<std::size_t> parts;
  std::optional<std::size_t> examples;
  // Whether the examples' column holds senses with 例：, as the Ministry's 釋義 does, rather
  // than examples a line.
  bool senses = false;
  bool ministry = false; // the Ministry's table, known by its first row
  std::optional<Accent> accent;
  // The columns as the options name them, or as the first row does where the option is not
  // given: {"the characters", "詞目"}, then the readings, the parts and the examples read.
  std::vector<std::pair<std::string_view, std::string>> named;
};

// The columns to read from a table whose first row holds `names`; nothing after an error, at
// the first row of `table`, that says why.
std::optional<ImportColumns> import_columns(const ColumnOptions& options,
                                            const std::vector<std::string>& names,
                                            std::string_view table, Report& report);

} // namespace kit
