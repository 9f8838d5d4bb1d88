// The page: each line's characters, then the readings of each of them, found through the index.
// Every record goes to the page's unit through one writer, which nothing else uses meanwhile.
#include "records.h"
#include "tarnavelo.h"
#include "tarnavelo_layouts.h"

namespace tarnavelo {

namespace {

class Page {
public:
  explicit Page(const Conversion& run) : run_(run), out_(kPageUnit) {}

  void mark(std::string_view mark) { out_.write_list(mark); }

  void characters(const Line& word, int nx1) {
    for (int i = 0; i < nx1; ++i) {
      if (!word[i].blank())
        out_.write_fixed(layouts::single_character, records::LineFreeText(word[i].view()));
    }
  }

  // One reading, a group of them in the order of the dictionary, or the mark of none.
  void readings_of(Cell cell) {
    CellReadings readings = run_.index.readings_of(cell);
    if (readings.empty()) {
      mark(kNoReading);
    } else if (!readings.several()) {
      reading(readings.only());
    } else {
      mark(kGroupOpen);
      for (int s : readings.all())
        reading(s);
      mark(kGroupClose);
    }
  }

private:
  // The text's cells and the dictionary's syllables were read as fields, which never hold a line
  // feed, and the reading past the counts is zeros.
  void reading(int s) {
    out_.write_fixed(layouts::blank_then_character,
                     records::LineFreeText(run_.dictionary.listgdh[s].view()));
  }

  const Conversion& run_;
  records::RecordWriter out_;
};

} // namespace

[[gnu::flatten]] void write_page(const Conversion& run, int ny1, int nx1) {
  records::open_unit(kPageUnit, kPageFile);
  Page page(run);
  page.mark(kPageHeader);
  Line word;
  for (int j = 0; j < ny1; ++j) {
    for (int i = 0; i < nx1; ++i)
      word[i] = run.text.grid[j][i];
    page.characters(word, nx1);
    page.mark(kLineBreak);
    for (int i = 0; i < nx1; ++i) {
      if (!word[i].blank())
        page.readings_of(word[i]);
    }
    page.mark(kPageLineEnd);
  }
  page.mark(kPageFooter);
  records::close_unit(kPageUnit);
}

} // namespace tarnavelo
