// The lookups of sources made before, kept for the next text: a caller that looks text after
// text up in the same sources (the workbench, redrawing as she types) spares itself reading,
// merging and indexing them each time. What reading them said was said the first time. A kept
// lookup serves one text at a time, each to its end.
#pragma once

#include "hakka/tones.h"
#include "source/dictionary_source.h"
#include "source/source_file.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class SourceLookup;

struct KeptLookup {
  std::shared_ptr<SourceLookup> lookup;
  std::vector<SourceOrigin> origins; // the dictionary's, then each added source's
  std::optional<Accent> accent;
};

class KeptLookups {
public:
  // The lookup made of these sources, for texts whose written readings are or are not taken;
  // nothing when none is kept.
  const KeptLookup* find(const SourceFiles& sources, bool text_readings) const;
  void keep(const SourceFiles& sources, bool text_readings, KeptLookup kept);
  // Forgets every lookup: a source has changed.
  void clear() { kept_.clear(); }

private:
  struct Entry {
    SourceFiles sources;
    bool text_readings;
    KeptLookup kept;
  };
  std::vector<Entry> kept_;
};

} // namespace kit
