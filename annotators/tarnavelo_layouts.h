// The layouts of the program's fixed records, with the text forms that the fatal diagnostic
// shows: the text line, the dictionary's rows and trailer, and the page's cells and readings.
#pragma once

#include "records.h"
#include "tarnavelo_dictionary_layout.h"
#include "tarnavelo_formats.h"

namespace tarnavelo::layouts {

using records::Field;
using records::FieldKind;
using records::Layout;

inline constexpr Field kLineCells[] = {{.kind = FieldKind::character, .repeat = kCellsPerLine}};
inline constexpr Field kRowFields[] = {
    {.kind = FieldKind::character, .repeat = kCharacterSection.fields_per_line}};
inline constexpr Field kCountFields[] = {{.kind = FieldKind::integer,
                                          .repeat = kCountSection.fields_per_line,
                                          .columns = kCountSection.field_width}};
inline constexpr Field kTrailerField[] = {
    {.kind = FieldKind::integer, .columns = kTrailerSection.field_width}};
inline constexpr Field kCellField[] = {{.kind = FieldKind::character}};
inline constexpr Field kReadingFields[] = {{.kind = FieldKind::literal, .literal = " "},
                                           {.kind = FieldKind::character}};

// 50 cells of a line of the text.
inline constexpr Layout text_line = {kLineCells, "50 character fields"};
// 20 cells, or 20 syllable fields, of the dictionary.
inline constexpr Layout dictionary_row = {kRowFields, "20 character fields"};
// 20 counts of the dictionary.
inline constexpr Layout count_row = {kCountFields, "20 integer fields of 3 columns"};
// The dictionary's last line.
inline constexpr Layout trailer = {kTrailerField, "1 integer field of 6 columns"};
// One cell of the page.
inline constexpr Layout single_character = {kCellField, "1 character field"};
// One reading of the page.
inline constexpr Layout blank_then_character = {kReadingFields, "a blank, then 1 character field"};

} // namespace tarnavelo::layouts
