// An OpenDocument spreadsheet's content.xml around a table of the tests' own.
#pragma once

#include <string>
#include <string_view>

namespace tests {

// Joins a fixed header and footer around a caller's table markup; the header binds only the
// office, table and text prefixes.
inline constexpr std::string_view kSheetHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
    "<office:spreadsheet>";
// Closes, innermost first, the three elements the header leaves open, so the two must change
// together.
inline constexpr std::string_view kSheetFooter =
    "</office:spreadsheet></office:body></office:document-content>";

// The table is inserted unescaped, so it must already be well-formed XML.
inline std::string content_of(std::string_view table) {
  return std::string(kSheetHeader) + std::string(table) + std::string(kSheetFooter);
}

} // namespace tests
