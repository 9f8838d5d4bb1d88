/*
 * Turns one of the layer's own error codes into its text, by the place of the text in a table.
 */
#include "layer.h"

namespace records {

namespace {

// The texts of the layer's own codes, 100 to 132.
constexpr const char* texts[] = {
    "bad layout",                                 // 100
    "unit number out of range",                   // 101
    "unit not bound",                             // 102
    "record too long",                            // 103
    "file name already in use",                   // 104
    "illegal argument",                           // 105
    "integer field too wide",                     // 106
    "null file name",                             // 107
    "unknown open status",                        // 108
    "unknown access mode",                        // 109
    "positioning not supported",                  // 110
    "truncation failed in endfile",               // 111
    "record past the end of the file",            // 112
    "out of free space",                          // 113
    "unit not connected",                         // 114
    "read unexpected character",                  // 115
    "bad logical value",                          // 116
    "new file already exists",                    // 117
    "old file does not exist",                    // 118
    "unknown system error",                       // 119
    "direct access needs a record length",        // 120
    "sequential operation on a direct unit",      // 121
    "formatted operation on an unformatted unit", // 122
    "unformatted operation on a formatted unit",  // 123
    "field width is not positive",                // 124
    "too many items for the layout",              // 125
    "can't read file",                            // 126
    "can't write file",                           // 127
    "record number out of range",                 // 128
    "bad repeat count",                           // 129
    "bad name in a name list",                    // 130
    "I/O started while already doing I/O",        // 131
    "call to an unbound unit",                    // 132
};

} // namespace

// The caller keeps the code within 100 to 132, as put_message_line does before it calls; nothing
// is checked here. The code less 100 is the index: 107, which open_unit gives for a blank name,
// picks texts[7], "null file name". So the order of the table is fixed: a text put in between
// would shift the code of each one after it. A new one goes at the end, and the range in
// put_message_line grows with it.
const char* error_code_text(int code) { return texts[code - 100]; }

} // namespace records
