// The readings as the page shows them: in the tone digits of the source, or in the tone marks of
// the accent's romanisation, and, inside each word, with the tone sandhi of the accent: in
// digits the citation tone, then the spoken one; in marks the spoken one, the citation kept
// beside it (AnnotatedCharacter::citation).
#pragma once

#include "hakka/tones.h"
#include "lookup/annotated_text.h"
#include "lookup/syllable_pool.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace kit {

struct ToneStyle {
  Accent accent;
  bool sandhi = false;
  // The marks that take the digits' place; none leaves the digits.
  std::vector<ToneMark> marks = {};
  bool with_marks = false;
};

// Lines' readings written in a style. A character's readings shown so are kept the first time
// they are asked for, and the lines hold views of them: a text shows the same few thousand
// readings again and again.
class ToneStyler {
public:
  explicit ToneStyler(ToneStyle style) : style_(std::move(style)) {}

  void show(AnnotatedLine& line);

private:
  // A character's readings shown with the spoken tone of the first.
  Readings shown(const Readings& readings, std::string_view spoken);

  ToneStyle style_;
  SyllablePool kept_;
  // By the readings' list, the favoured one's place in it, and the spoken tone.
  std::map<std::tuple<const std::string_view*, std::size_t, std::string>,
           std::span<const std::string_view>, std::less<>>
      shown_;
};

} // namespace kit
