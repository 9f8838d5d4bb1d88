/*
 * Defines the record layouts as constant lists of fields, each joined with a wording of the same
 * layout.
 */
#include "records.h"

namespace records::layouts {

namespace {
// The wordings below repeat these numbers by hand, so the two change together: the repeat of 50
// here is the "50 character fields" of text_line.
constexpr Field line_cells[] = {{.kind = FieldKind::character, .repeat = 50}};
constexpr Field row_fields[] = {{.kind = FieldKind::character, .repeat = 20}};
constexpr Field count_fields[] = {{.kind = FieldKind::integer, .repeat = 20, .columns = 3}};
constexpr Field trailer_field[] = {{.kind = FieldKind::integer, .columns = 6}};
constexpr Field cell_field[] = {{.kind = FieldKind::character}};
// The order of the fields is their order in the record: the blank takes the first column, the
// character the second.
constexpr Field reading_fields[] = {{.kind = FieldKind::literal, .literal = " "},
                                    {.kind = FieldKind::character}};
} // namespace

const Layout text_line = {line_cells, "50 character fields"};
const Layout dictionary_row = {row_fields, "20 character fields"};
const Layout count_row = {count_fields, "20 integer fields of 3 columns"};
const Layout trailer = {trailer_field, "1 integer field of 6 columns"};
const Layout single_character = {cell_field, "1 character field"};
const Layout blank_then_character = {reading_fields, "a blank, then 1 character field"};

} // namespace records::layouts
