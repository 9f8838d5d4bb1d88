// Lines made ahead on a thread of their own: every line in its order, then what making them threw.
#include "lookup/lines_ahead.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace {

// Lines of one character each, whose code is the line's number; bad_alloc is thrown for the line
// `throw_at`.
class NumberedLines final : public kit::AnnotatedLines {
public:
  NumberedLines(int count, int throw_at) : count_(count), throw_at_(throw_at) {}
  bool next(kit::AnnotatedLine& line) override {
    if (made_ == count_)
      return false;
    if (++made_ == throw_at_) {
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

TEST(LinesAhead, GivesEveryLineInItsOrderThenWhatMakingThemThrew) {
  // Within a batch, a batch's size, past it, past the batches made ahead.
  for (int count : {0, 1, 63, 64, 65, 256, 257, 3000}) {
    std::unique_ptr<kit::AnnotatedLines> lines =
        kit::lines_ahead(std::make_unique<NumberedLines>(count, 0));
    kit::AnnotatedLine line;
    int taken = 0;
    while (lines->next(line)) {
      ++taken;
      ASSERT_EQ(line.size(), 1u);
      ASSERT_EQ(line[0].character, static_cast<char32_t>(taken));
    }
    EXPECT_EQ(taken, count);
    EXPECT_FALSE(lines->failed());
  }
  std::unique_ptr<kit::AnnotatedLines> throwing =
      kit::lines_ahead(std::make_unique<NumberedLines>(3000, 300));
  kit::AnnotatedLine line;
  int taken = 0;
  EXPECT_THROW(while (throwing->next(line))
                   ASSERT_EQ(line[0].character, static_cast<char32_t>(++taken)),
               std::bad_alloc);
  EXPECT_EQ(taken, 299);
  // Dropped after a line: the making stops.
  std::unique_ptr<kit::AnnotatedLines> dropped =
      kit::lines_ahead(std::make_unique<NumberedLines>(1 << 30, 0));
  EXPECT_TRUE(dropped->next(line));
  dropped.reset();
}

} // namespace
