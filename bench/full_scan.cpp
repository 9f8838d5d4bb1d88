// The program with the lookup without an index: the same run, console and page.
#include "full_scan_page.h"
#include "records.h"
#include "tarnavelo.h"

namespace {

void report_lines(int ny1) {
  records::write_list(records::kStandardOutputUnit,
                      {ny1, " lines of text, conversion in progress, please wait"});
}

void write_page_by_full_scan(const tarnavelo::Conversion& run, int ny1, int nx1) {
  tarnavelo::reference::write_full_scan_page(run, tarnavelo::kPageUnit, tarnavelo::kPageFile, ny1,
                                             nx1);
}

tarnavelo::Conversion conversion;

void run_with_full_scan() {
  tarnavelo::convert(conversion, report_lines, write_page_by_full_scan);
  records::stop_run("");
}

} // namespace

int main() { records::start_run(run_with_full_scan); }
