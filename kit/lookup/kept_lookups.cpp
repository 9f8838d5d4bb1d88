// The kept lookups, found by the sources they were made of.
#include "lookup/kept_lookups.h"

namespace kit {

const KeptLookup* KeptLookups::find(const SourceFiles& sources, bool text_readings) const {
  for (const Entry& entry : kept_) {
    if (entry.text_readings == text_readings && entry.sources.path == sources.path &&
        entry.sources.added == sources.added)
      return &entry.kept;
  }
  return nullptr;
}

void KeptLookups::keep(const SourceFiles& sources, bool text_readings, KeptLookup kept) {
  kept_.push_back({sources, text_readings, std::move(kept)});
}

} // namespace kit
