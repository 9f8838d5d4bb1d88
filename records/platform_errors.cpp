// The error numbers are the C runtime's on every platform, and so are their texts.
#include "platform.h"

#include <cerrno>
#include <cstring>

namespace records::platform {

bool is_interrupted(int error) { return error == EINTR; }

const char* error_text(int error) { return std::strerror(error); }

int name_too_long_error() { return ENAMETOOLONG; }

int input_output_error() { return EIO; }

int out_of_memory_error() { return ENOMEM; }

} // namespace records::platform
