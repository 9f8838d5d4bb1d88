// What the kit's unit tests read sources with: a source's text parsed within the program's limits
// (for a dictionary to build) or without a word said, and its usages as plain values to compare.
#pragma once

#include "messages/report.h"
#include "source/dictionary_source.h"
#include "source/source_parser.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tests {

// The source, read within the program's limits.
inline kit::DictionarySource parsed(std::string_view text, bool allow_duplicates = false) {
  kit::Report report;
  std::optional<kit::DictionarySource> source =
      kit::parse_source(text, "source.txt", allow_duplicates, kit::SourceLimits::program, report);
  EXPECT_TRUE(source.has_value()) << text;
  return source.value_or(kit::DictionarySource{});
}

// The source, read without a word said.
inline kit::DictionarySource parsed_cleanly(std::string_view text) {
  std::string messages;
  kit::Report report(messages);
  std::optional<kit::DictionarySource> source =
      kit::parse_source(text, "source.txt", false, kit::SourceLimits::none, report);
  EXPECT_TRUE(source.has_value()) << messages;
  EXPECT_EQ(messages, "");
  return source.value_or(kit::DictionarySource{});
}

// A usage's headword, syllables, parts and examples.
using Usage = std::tuple<std::u32string, std::vector<std::string>, std::vector<std::string>,
                         std::vector<std::string>>;

inline std::vector<Usage> usages_of(const kit::DictionarySource& source) {
  std::vector<Usage> usages;
  for (const kit::SourceUsage& usage : source.usages)
    usages.emplace_back(usage.headword, usage.syllables, usage.parts, usage.examples);
  return usages;
}

} // namespace tests
