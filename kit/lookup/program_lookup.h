// The program's lookup: its text, each cell looked up in its dictionary, so that each character
// has exactly the readings the program's page gives it, in its order.
#pragma once

#include "dictionary/dictionary_file.h"
#include "lookup/annotated_text.h"
#include "messages/report.h"
#include "tarnavelo_readers.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The text's lines, without the blank cells that end a line; a blank cell stands as an
// ideographic space, which keeps a character's width.
AnnotatedText annotate_program_text(const tarnavelo::TextGrid& text,
                                    const tarnavelo::LoadedDictionary& dictionary);

// The program's text, as its bytes, read as the program reads it and looked up in the loaded
// dictionary; nothing after an error that names the text `text_file` and what the program would
// print.
std::optional<AnnotatedText> annotate_program_text(const tarnavelo::LoadedDictionary& dictionary,
                                                   std::string_view text_bytes,
                                                   const std::string& text_file, Report& report);

} // namespace kit
