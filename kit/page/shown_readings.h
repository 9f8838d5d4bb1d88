// The readings as the page shows them: in the tone digits of the source, or in the tone marks of
// the accent's romanisation, and, inside each word, with the tone sandhi of the accent (the
// citation tone, then the spoken one).
#pragma once

#include "hakka/tones.h"
#include "lookup/annotated_text.h"
#include "lookup/syllable_pool.h"

#include <vector>

namespace kit {

struct ToneStyle {
  Accent accent;
  bool sandhi = false;
  // The marks that take the digits' place; none leaves the digits.
  std::vector<ToneMark> marks = {};
  bool with_marks = false;
};

// Each reading of the line in the style, kept in `shown`, of which the line then holds views.
void show_tones(AnnotatedLine& line, const ToneStyle& style, SyllablePool& shown);

} // namespace kit
