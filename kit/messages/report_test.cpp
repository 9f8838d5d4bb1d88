// The report: its messages kept in order with their kinds and places, the hundred shown and the
// line that counts the rest, each handed to the sink as it is made, and one report merged into
// another as if its messages had been made there.
#include "messages/report.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using kit::Message;
using kit::MessageKind;

// Every message in turn, with how many the report had kept when it came.
class Recorder final : public kit::MessageSink {
public:
  explicit Recorder(const kit::Report*& report) : report_(report) {}
  void take(const Message& message) override {
    taken.push_back(message);
    kept_before.push_back(report_->messages().size());
  }
  std::vector<Message> taken;
  std::vector<std::size_t> kept_before;

private:
  const kit::Report*& report_;
};

auto fields(const Message& message) {
  return std::tie(message.kind, message.file, message.line, message.column, message.text,
                  message.count);
}

std::string lines_of(const std::vector<Message>& messages) {
  std::string lines;
  for (const Message& message : messages)
    lines += kit::message_line(message);
  return lines;
}

TEST(Report, KeepsEachMessageInOrderWithItsKindPlaceAndLine) {
  std::string text;
  kit::Report report(text);
  report.error({"s.txt", 3, 7}, "a mistake");
  report.warning({"s.txt", 4}, "a doubt");
  report.note({}, "a remark");
  report.conclusion({"s.txt"}, "1 mistake; d.dat not written");
  const std::vector<Message> expected = {
      {MessageKind::error, "s.txt", 3, 7, "a mistake"},
      {MessageKind::warning, "s.txt", 4, 0, "a doubt"},
      {MessageKind::note, "", 0, 0, "a remark"},
      {MessageKind::conclusion, "s.txt", 0, 0, "1 mistake; d.dat not written"}};
  ASSERT_EQ(report.messages().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(fields(report.messages()[i]), fields(expected[i])) << i;
  EXPECT_EQ(text, "s.txt:3:7: a mistake\n"
                  "s.txt:4: warning: a doubt\n"
                  "tarnavelo-kit: note: a remark\n"
                  "s.txt: 1 mistake; d.dat not written\n");
  EXPECT_EQ(lines_of(report.messages()), text);
  EXPECT_EQ(std::make_tuple(report.errors(), report.warnings()), std::make_tuple(2LL, 1LL));
}

TEST(Report, ShowsAHundredAndOneLineCountsTheRestBeforeTheConclusion) {
  const kit::Report* watched = nullptr;
  Recorder recorder(watched);
  {
    kit::Report report(recorder);
    watched = &report;
    for (int column = 1; column <= kit::kMostMessages; ++column) {
      EXPECT_TRUE(report.showing());
      report.warning({"t.txt", 1, column}, "a doubt");
    }
    EXPECT_FALSE(report.showing());
    report.error({"u.txt", 2, 1}, "not shown");
    report.count_unshown({"v.txt"}, 48, false);
    report.count_unshown({"v.txt"}, 10, true);
    report.conclusion({"t.txt"}, "49 mistakes; d.dat not written");
    EXPECT_EQ(std::make_tuple(report.errors(), report.warnings()),
              std::make_tuple(50LL, static_cast<long long>(kit::kMostMessages)));
    ASSERT_EQ(report.messages().size(), kit::kMostMessages + 2u);
    const Message& unshown = report.messages()[kit::kMostMessages];
    EXPECT_EQ(fields(unshown), fields(Message{MessageKind::unshown, "u.txt", 0, 0,
                                              "59 more messages not shown", 59}));
    EXPECT_EQ(kit::message_line(unshown), "u.txt: 59 more messages not shown\n");
    // Past the conclusion, what is not shown is counted again, and said as the report ends.
    report.note({"w.txt", 5}, "not shown either");
  }
  ASSERT_EQ(recorder.taken.size(), kit::kMostMessages + 3u);
  EXPECT_EQ(kit::message_line(recorder.taken.back()), "w.txt: 1 more message not shown\n");
}

TEST(Report, HandsEachMessageToTheSinkAsItIsMade) {
  const kit::Report* watched = nullptr;
  Recorder recorder(watched);
  kit::Report report(recorder);
  watched = &report;
  report.note({"a"}, "one");
  EXPECT_EQ(recorder.taken.size(), 1u);
  report.error({"a", 1}, "two");
  EXPECT_EQ(recorder.taken.size(), 2u);
  report.conclusion({"a"}, "three");
  ASSERT_EQ(recorder.taken.size(), 3u);
  // Handed on before it is kept.
  EXPECT_EQ(recorder.kept_before, (std::vector<std::size_t>{0, 1, 2}));
  for (std::size_t i = 0; i < recorder.taken.size(); ++i)
    EXPECT_EQ(fields(recorder.taken[i]), fields(report.messages()[i]));
}

// A run of messages of every kind, over the hundred shown: what one report says of them is what
// a report says that is given them in batches of its own, each merged in turn, as the lookup's
// thread hands over its lines.
TEST(Report, MergedInTurnSaysWhatOneReportWouldHave) {
  struct Said {
    MessageKind kind;
    int line;
  };
  std::vector<Said> run;
  for (int line = 1; line <= 260; ++line)
    run.push_back({line % 3 == 0   ? MessageKind::error
                   : line % 3 == 1 ? MessageKind::warning
                                   : MessageKind::note,
                   line});
  run.insert(run.begin() + 140, {MessageKind::conclusion, 0});
  run.insert(run.begin() + 40, {MessageKind::conclusion, 0});
  const auto say = [](kit::Report& report, const Said& said) {
    const std::string file = "f" + std::to_string(said.line % 7) + ".txt";
    switch (said.kind) {
      case MessageKind::error:
        report.error({file, said.line, 2}, "an error");
        break;
      case MessageKind::warning:
        report.warning({file, said.line}, "a warning");
        break;
      case MessageKind::note:
        report.note({file}, "a note");
        break;
      default:
        report.conclusion({file}, "a conclusion");
    }
  };
  std::string whole;
  {
    kit::Report one(whole);
    for (const Said& said : run)
      say(one, said);
  }
  for (std::size_t batch : {1, 7, 64, 99, 100, 101, 150, 400}) {
    std::string merged;
    long long errors = 0, warnings = 0;
    {
      kit::Report report(merged);
      kit::Report ahead;
      for (std::size_t at = 0; at < run.size(); at += batch) {
        for (std::size_t i = at; i < run.size() && i < at + batch; ++i)
          say(ahead, run[i]);
        report.merge(ahead);
        EXPECT_TRUE(ahead.messages().empty());
      }
      errors = report.errors();
      warnings = report.warnings();
    }
    EXPECT_EQ(merged, whole) << "batches of " << batch;
    EXPECT_EQ(std::tie(errors, warnings), std::make_tuple(88LL, 87LL)) << batch;
  }
}

TEST(Report, WritesBytesAndCountsAsAMessageShowsThem) {
  EXPECT_EQ(kit::hex_bytes(""), "");
  EXPECT_EQ(kit::hex_bytes("\xE6\x88"), "E6 88");
  EXPECT_EQ(kit::hex_bytes(std::string("\0\x0f\xff", 3)), "00 0F FF");
  EXPECT_EQ(kit::hex_digits(0xE9, 4), "00E9");
  EXPECT_EQ(kit::hex_digits(0x1F600, 4), "1F600");
  EXPECT_EQ(kit::hex_digits(0x10FFFF, 2), "10FFFF");
  EXPECT_EQ(kit::counted(1, "error"), "1 error");
  EXPECT_EQ(kit::counted(0, "line"), "0 lines");
  EXPECT_EQ(kit::counted(250, "more message"), "250 more messages");
}

} // namespace
