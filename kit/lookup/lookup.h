// The one lookup that ruby and missing make: a text looked up in the program's dictionary (a name
// ending in .dat), as the program reads it, or in a dictionary source, as it is written. The
// dictionary is read first, then the text.
#pragma once

#include "lookup/annotated_text.h"
#include "lookup/kept_lookups.h"
#include "messages/report.h"
#include "text/byte_input.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

struct LookupRequest {
  std::string dictionary; // t-grid1.dat, or a source
  std::string text;
  // With the program's dictionary: the text is UTF-8, converted on the way as 'text' converts
  // it, and what code page 950 lacks written as □ when `replace`.
  bool from_utf8 = false;
  bool replace = false;
  std::string output; // what a failed conversion says is not written
  // Sources added on top of a source, in the order given (not with the program's dictionary).
  std::vector<std::string> added;
  // Where the text's own warnings go, when not to the report its lines are given: a second
  // lookup of a text keeps those the first has said already.
  Report* text_report = nullptr;
  // Whether a reading written in the text is its place's first (not with a second source, of
  // another accent, whose own readings are asked for); the notation is never shown.
  bool text_readings = true;
  // Where the lookups of sources are kept for the next text, if anywhere (not the program's
  // dictionary's).
  KeptLookups* kept = nullptr;
};

// The text's characters with their readings, a line at a time, the files read from `inputs`;
// nothing after an error that says why. With the program's dictionary, what the program never reads
// of the text is noted, and a text that looks saved as UTF-8 but is read as code page 950 is warned
// of; that text is read whole, as the program reads it, and its lines (no more than the program
// reads) are looked up before the first is given.
std::unique_ptr<AnnotatedLines> look_up(Inputs& inputs, const LookupRequest& request,
                                        Report& report);

} // namespace kit
