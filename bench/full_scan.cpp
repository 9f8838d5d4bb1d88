// The program with the lookup without an index: the same run, console and page.
#include "full_scan_page.h"
#include "records.h"
#include "tarnavelo.h"

namespace {

void run_with_full_scan() {
  using namespace tarnavelo;
  extract(chars, sound);
  int ny1 = read_text_grid(kCellsPerLine);
  records::close_unit(kTextUnit);
  records::write_list(records::kStandardOutputUnit,
                      {ny1, " lines of text, conversion in progress, please wait"});
  reference::write_full_scan_page(kPageUnit, kPageFile, ny1, kCellsPerLine);
  records::stop_run("");
}

} // namespace

int main(int argc, char** argv) { records::start_run(argc, argv, run_with_full_scan); }
