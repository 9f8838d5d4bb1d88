// The kit's messages on the terminal: standard error takes each as it is made, as a terminal may
// show it.
#pragma once

#include "messages/report.h"

#include <string>
#include <string_view>

namespace kit {

// Text as a terminal may show it: a control character (but the tab and the line feed), a
// reordering control, a character shown as nothing or as a line's end (U+200B, U+2028, U+FEFF,
// U+00AD, a tag character) and a byte that is not UTF-8 are escaped, \x1b, \u202e, \u200b,
// \U000e0041, \xff, so that nothing a file holds or is named can command the terminal, turn the
// line around or hide in it.
std::string terminal_safe(std::string_view text);

// Writes each message on standard error the moment it is made, terminal_safe, so that what a run
// says is said however it ends.
MessageSink& standard_error();

} // namespace kit
