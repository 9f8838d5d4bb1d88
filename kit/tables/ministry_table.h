// The table of the Ministry of Education's Dictionary of Frequently-Used Taiwan Hakka, known by
// its first row: the headword (詞目) and the readings of the six accents (四縣腔音讀 …), with the
// part of speech (詞性) and the senses (釋義) where it has them. Its data are given under a
// licence that asks for its name to stand beside them.
#pragma once

#include "hakka/tones.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

inline constexpr std::string_view kMinistryOrigin = "教育部《臺灣客家語常用詞辭典》";
inline constexpr std::string_view kMinistryLicence = "CC BY-ND 3.0 TW";

// The 0-based columns of the table's fields.
struct MinistryColumns {
  std::size_t headword;
  std::size_t readings; // of the accent asked for
  std::optional<std::size_t> parts;
  std::optional<std::size_t> senses;
};

// The columns of the Ministry's table, by the names of the first row; nothing where the row is
// not the Ministry's (a name missing, or given twice).
std::optional<MinistryColumns> ministry_columns(const std::vector<std::string>& names,
                                                Accent accent);

// The first row's name of the column of an accent's readings: 四縣腔音讀.
std::string ministry_readings_column(Accent accent);

} // namespace kit
