// The whole ruby page of a text, written in memory, for the tests and the fuzz targets.
#pragma once

#include "lookup/annotated_text.h"
#include "page/byte_output.h"
#include "page/ruby_page.h"

#include <string>
#include <utility>

namespace kit {

inline std::string ruby_page(const AnnotatedText& text, RubySources sources,
                             const PageWords& words = {}) {
  sources.accent = text.accent;
  StringOutput out;
  RubyPageWriter page(out, sources, words);
  for (const AnnotatedLine& line : text.lines)
    page.write_line(line);
  page.finish();
  return std::move(out.bytes());
}

} // namespace kit
