// A text's lines made on a thread of their own, some batches ahead of the one who takes them: a
// page is written while the lines after those it writes are looked up, on a second processor
// where there is one. The lines come as they would from the lines themselves, in their order;
// what making a batch says is kept in the batch's own report, and merged into the taker's as the
// batch is taken, so that it is said in the text's order, before the batch's first line is
// given. Where no thread can start, and in the Windows build, they are made as they are taken.
#pragma once

#include "lookup/annotated_text.h"

#include <memory>

namespace kit {

// The lines of `lines`, made ahead; `lines` is used by the making thread alone, and its failed()
// is asked only at the end of the lines.
std::unique_ptr<AnnotatedLines> lines_ahead(std::unique_ptr<AnnotatedLines> lines);

} // namespace kit
