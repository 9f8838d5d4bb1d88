// The example sentences of a published dictionary's senses, as the Ministry of Education's
// Hakka dictionary writes them in a cell: "1.… 例：佢會去無？（他會去嗎？）\n2.… 例：A、B。".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The examples the cell gives, in its order, each once. The text after each 例： is taken to the
// end of its line, the next 例： or a sense numbered inside the line (（2）, or 2. after a 。);
// what stands in brackets there is the dictionary's own note and is left out: a translation in
// （） or (), a variant or another reading in ﹝﹞ or 〔〕. A bracket never closed ends with its
// example, at the next 、 or ；, 例：, numbered sense or the line's end. The 。 that closes the
// examples is the sense's, and goes; a ？ or ！ is the sentence's, and stays. A list of phrases
// that each hold the headword is parted at 、 and ；, which inside a sentence part its clauses, not
// its examples. A sense without 例： has none.
std::vector<std::string> sense_examples(std::string_view cell, std::string_view headword);
// The examples of a column that lists them: a cell's lines, each an example, or its senses'
// examples where it marks them with 例：.
std::vector<std::string> listed_examples(std::string_view cell, std::string_view headword);

// The parts of speech a cell lists, one a line or separated by blanks: "動\n介".
std::vector<std::string> listed_parts(std::string_view cell);

} // namespace kit
