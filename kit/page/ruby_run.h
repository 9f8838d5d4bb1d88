// A ruby page made from what a request names: the text looked up in its dictionary, and in a
// second source for the readings below; the readings styled as asked (tone marks, sandhi); the
// page's own words; then the page, written as the lines are looked up. The command line and the
// workbench make their pages by it alone, so that the two are the same page.
#pragma once

#include "lookup/lookup.h"
#include "messages/report.h"
#include "page/byte_output.h"
#include "page/font_coverage.h"
#include "page/page_language.h"
#include "page/ruby_page.h"
#include "text/byte_input.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kit {

struct RubyRequest {
  LookupRequest lookup;
  std::string also; // a second source, whose readings stand below; empty for none
  // The readings' accent by one of its names (kAccentNames), where the request gives one: it may
  // name the source's own, or the one a source that names none is in.
  std::optional<std::string> accent = {};
  bool marks = false;          // tone marks after each syllable, not its digits
  std::string mark_table = {}; // a table of tone marks of one's own (tone_mark_file.h), or empty
  bool sandhi = false;         // the accent's tone sandhi inside each word
  bool doubtful = false;       // mark the readings chosen from several (Doubtful::marked)
  std::optional<std::string> title = {};
  PageLanguage language = PageLanguage::chinese;
};

// What a request asks that its sources forbid, in a sentence for the one who asked: tone marks
// without an accent, an accent that contradicts the source's. A caller says it as a mistake of
// its use.
struct RubyMistake {
  std::string text;
};

// An error of an input, said to the report.
struct RubyFailure {};

// A page on its way: its lookups made, its lines looked up as it is written.
class RubyRun {
public:
  // The lookups and styles of the request, each input read from `inputs` when it is reached;
  // nothing after an error said to `report`, or after the mistake returned.
  static std::variant<std::unique_ptr<RubyRun>, RubyMistake, RubyFailure>
  prepare(Inputs& inputs, const RubyRequest& request, Report& report);
  ~RubyRun();
  RubyRun(const RubyRun&) = delete;
  RubyRun& operator=(const RubyRun&) = delete;

  // Shows `watcher` each line as its lookup gives it, before its readings are styled: where its
  // characters stand and what readings each has, for a caller that lets them be chosen. It is
  // called on the thread that looks the lines up, before the page is written.
  void watch(std::function<void(const AnnotatedLine&)> watcher);
  // Writes the page to `out`, once; false after an error of the lookup that says why. After a
  // failed write (out.failed()) the rest of the text is still looked up, so that what is said of it
  // is the same however far the page got.
  bool write(ByteOutput& out, Report& report);
  // The text's lines, once it is written.
  long long lines() const { return lines_; }
  // Says which characters of the page written no font that it names draws, where the fonts can
  // tell, or that they could not be read.
  void warn_of_undrawn(FontCoverage& fonts, Report& report) const;

private:
  struct Prepared;
  explicit RubyRun(std::unique_ptr<Prepared> prepared);

  std::unique_ptr<Prepared> prepared_;
  long long lines_ = 0;
};

} // namespace kit
