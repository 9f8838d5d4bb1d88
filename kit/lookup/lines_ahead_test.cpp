// Lines made ahead on a thread of their own: every line in its order, what making them said
// before it, then what making them threw.
#include "lookup/lines_ahead.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <vector>

namespace {

// Lines of one character each, whose code is the line's number, a warning said of every
// fiftieth and a note at the end; bad_alloc is thrown for the line `throw_at`, after its warning.
class NumberedLines final : public kit::AnnotatedLines {
public:
  NumberedLines(int count, int throw_at) : count_(count), throw_at_(throw_at) {}
  bool next(kit::AnnotatedLine& line, kit::Report& report) override {
    if (made_ == count_) {
      report.note({"t"}, "the end");
      return false;
    }
    if (++made_ % 50 == 0)
      report.warning({"t", made_}, "a fiftieth line");
    if (made_ == throw_at_) {
      threw_ = true;
      throw std::bad_alloc();
    }
    line.assign(1, {static_cast<char32_t>(made_), "", "", {}});
    return true;
  }
  bool failed() const override { return threw_; }

private:
  int count_, throw_at_, made_ = 0;
  bool threw_ = false;
};

// What making the lines said is said to the taker's report in the text's order, before the line
// it was said of, and the end's after the last line.
void expect_said_in_order(const kit::Report& report, int lines, bool ends) {
  const std::vector<kit::Message>& said = report.messages();
  ASSERT_EQ(said.size(), static_cast<std::size_t>(lines / 50 + ends));
  for (int i = 0; i < lines / 50; ++i)
    EXPECT_EQ(said[i].line, 50 * (i + 1));
  if (ends) {
    EXPECT_EQ(said.back().text, "the end");
  }
}

TEST(LinesAhead, GivesEveryLineInItsOrderThenWhatMakingThemThrew) {
  // Within a batch, a batch's size, past it, past the batches made ahead.
  for (int count : {0, 1, 63, 64, 65, 256, 257, 3000}) {
    kit::Report report;
    std::unique_ptr<kit::AnnotatedLines> lines =
        kit::lines_ahead(std::make_unique<NumberedLines>(count, 0));
    kit::AnnotatedLine line;
    int taken = 0;
    while (lines->next(line, report)) {
      ++taken;
      ASSERT_EQ(line.size(), 1u);
      ASSERT_EQ(line[0].character, static_cast<char32_t>(taken));
      ASSERT_GE(report.warnings(), taken / 50);
    }
    EXPECT_EQ(taken, count);
    EXPECT_FALSE(lines->failed());
    expect_said_in_order(report, count, true);
  }
  kit::Report report;
  std::unique_ptr<kit::AnnotatedLines> throwing =
      kit::lines_ahead(std::make_unique<NumberedLines>(3000, 300));
  kit::AnnotatedLine line;
  int taken = 0;
  EXPECT_THROW(while (throwing->next(line, report))
                   ASSERT_EQ(line[0].character, static_cast<char32_t>(++taken)),
               std::bad_alloc);
  EXPECT_EQ(taken, 299);
  expect_said_in_order(report, 300, false);
  // Dropped after a line: the making stops.
  std::unique_ptr<kit::AnnotatedLines> dropped =
      kit::lines_ahead(std::make_unique<NumberedLines>(1 << 30, 0));
  EXPECT_TRUE(dropped->next(line, report));
  dropped.reset();
}

} // namespace
