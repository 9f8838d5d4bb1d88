// A CSV or TSV table's rows: fields as RFC 4180 quotes them, the lines where rows start and an
// unclosed quote.
#include "tables/table.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<kit::TableRow> rows_of(std::string_view bytes, char separator = ',') {
  kit::TableReader reader(bytes, separator);
  std::vector<kit::TableRow> rows;
  for (kit::TableRow row; reader.next(row);)
    rows.push_back(row);
  return rows;
}

using Fields = std::vector<std::string>;

TEST(Table, ReadsFieldsAsRfc4180QuotesThem) {
  struct Case {
    std::string_view bytes;
    std::vector<Fields> rows;
  };
  const Case cases[] = {
      {"a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}},
      {"\"two\r\nlines\",x\n", {{"two\nlines", "x"}}}, // a line feed, whatever the line end
      {"a,,\n\n,\n", {{"a", "", ""}, {""}, {"", ""}}},
      {"\"\",\"\"\"\"\n", {{"", "\""}}},
      {"a\"b,c\n", {{"a\"b", "c"}}},            // a quote inside an unquoted field is kept
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}}, // lone carriage returns end rows too
  };
  for (const Case& c : cases) {
    std::vector<Fields> rows;
    for (const kit::TableRow& row : rows_of(c.bytes))
      rows.push_back(row.fields);
    EXPECT_EQ(rows, c.rows) << c.bytes;
  }
}

TEST(Table, CountsTheLinesWhereRowsStartAndFindsAnUnclosedQuote) {
  std::vector<kit::TableRow> rows = rows_of("h\t\"x\ny\"\nn\tm\n", '\t');
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].fields, (Fields{"h", "x\ny"}));
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].fields, (Fields{"n", "m"}));
  kit::TableReader reader("a\n\"b,c\nd", ',');
  kit::TableRow row;
  while (reader.next(row)) {
  }
  EXPECT_EQ(reader.unclosed_quote_line(), 2);
}

} // namespace
