// Knowing the Ministry's table by its first row.
#include "tables/ministry_table.h"

#include "tables/table.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {

// A first row must have a readings column for each accent listed here, so adding one narrows which
// tables are recognised.
constexpr std::array kAllAccents = {Accent::sixian,  Accent::hailu,  Accent::dapu,
                                    Accent::raoping, Accent::zhaoan, Accent::south_sixian};

// The column of the name, where exactly one bears it.
std::optional<std::size_t> column_named(const std::vector<std::string>& names,
                                        std::string_view name) {
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (trimmed_field(names[i]) != name)
      continue;
    // A name borne twice counts as missing: 詞目, 詞性, 詞目 gives no column for 詞目 rather than 0 or 2.
    if (found)
      return std::nullopt;
    found = i;
  }
  return found;
}

} // namespace

std::string ministry_readings_column(Accent accent) {
  return std::string(accent_chinese_name(accent)) + "腔音讀";
}

std::optional<MinistryColumns> ministry_columns(const std::vector<std::string>& names,
                                                Accent accent) {
  std::optional<std::size_t> headword = column_named(names, "詞目");
  if (!headword || !std::all_of(kAllAccents.begin(), kAllAccents.end(), [&](Accent each) {
        return column_named(names, ministry_readings_column(each)).has_value();
      }))
    return std::nullopt;
  // The readings column is dereferenced unchecked because the test above found one for each accent
  // in kAllAccents, so `accent` must be among them. 詞性 and 釋義 may be absent or doubled without
  // rejecting the table; their fields are then empty.
  return MinistryColumns{*headword, *column_named(names, ministry_readings_column(accent)),
                         column_named(names, "詞性"), column_named(names, "釋義")};
}

} // namespace kit
