// Lines for standard error, written as they come, as an unbuffered stream would. What was written
// is also kept, for the end trap of the tests.
#pragma once

#include <string_view>

namespace records::diagnostic {

void put(std::string_view text);
void put_number(long long value);
void end_line();

std::string_view written();
void forget_written();
// Whether the lines also reach standard error; the tests keep them only.
void write_to_standard_error(bool on);

} // namespace records::diagnostic
