// The thread that makes lines ahead, and the batches it hands over (POSIX threads).
#include "lookup/lines_ahead.h"

#include "system/posix_thread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kit {

namespace {

// A batch's lines keep their room when it goes back to be made again: a taker swaps its line
// for the batch's, and the one it gives back is the next one made in that place.
struct Batch {
  std::vector<AnnotatedLine> lines;
  std::size_t size = 0; // the lines made; those after them are room
  // What making them said, merged into the taker's report as the batch is taken.
  std::unique_ptr<Report> said;
};

// Enough lines that the two threads seldom wait for each other, and few enough that the memory
// stays that of a few hundred lines; of a long line's pieces, a few.
constexpr std::size_t kBatchLines = 64;
constexpr std::size_t kBatchCharacters = 8192;
constexpr std::size_t kBatchesAhead = 4;

class LinesAhead final : public AnnotatedLines {
public:
  explicit LinesAhead(std::unique_ptr<AnnotatedLines> lines) : lines_(std::move(lines)) {
    accent = lines_->accent;
    try {
      maker_ = start_thread([this] { make(); });
      ahead_ = true;
    } catch (const std::system_error&) {
      // Made as they are taken, then.
    }
  }

  ~LinesAhead() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (maker_.joinable())
      maker_.join();
  }

  bool next(AnnotatedLine& line, Report& report) override {
    if (!ahead_)
      return lines_->next(line, report);
    // A batch may hold no line, only what making the last of the text said.
    while (taken_ == taking_.size) {
      if (taken_all_ || !take_batch(report))
        return false;
    }
    std::swap(line, taking_.lines[taken_++]);
    return true;
  }

  bool failed() const override { return lines_->failed(); }

private:
  // The next batch made, what making it said merged into `report`; false at the end, once the
  // maker is done.
  bool take_batch(Report& report) {
    std::unique_lock lock(mutex_);
    spare_.push_back(std::move(taking_));
    changed_.notify_all();
    changed_.wait(lock, [this] { return !made_.empty() || ended_; });
    if (made_.empty()) {
      lock.unlock();
      maker_.join();
      taken_all_ = true;
      taking_ = {};
      taken_ = 0;
      if (thrown_)
        std::rethrow_exception(thrown_);
      return false;
    }
    taking_ = std::move(made_.front());
    made_.pop_front();
    taken_ = 0;
    changed_.notify_all();
    lock.unlock();
    report.merge(*taking_.said);
    return true;
  }

  void make() {
    try {
      for (bool more = true; more;) {
        Batch batch;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [this] { return stopping_ || made_.size() < kBatchesAhead; });
          if (stopping_)
            break;
          if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
          }
        }
        batch.size = 0;
        if (!batch.said)
          batch.said = std::make_unique<Report>();
        // What the lines throw comes after the lines made before it.
        std::exception_ptr thrown;
        try {
          for (std::size_t characters = 0;
               batch.size < kBatchLines && characters < kBatchCharacters;) {
            if (batch.size == batch.lines.size())
              batch.lines.emplace_back();
            if (!lines_->next(batch.lines[batch.size], *batch.said)) {
              more = false;
              break;
            }
            characters += batch.lines[batch.size++].size();
          }
        } catch (...) {
          thrown = std::current_exception();
          more = false;
        }
        std::lock_guard lock(mutex_);
        // The last batch, with lines or none, for what making the end of the text said.
        if (batch.size > 0 || !more)
          made_.push_back(std::move(batch));
        thrown_ = thrown;
        changed_.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      thrown_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  std::unique_ptr<AnnotatedLines> lines_;
  std::thread maker_;
  bool ahead_ = false; // whether the maker started

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> made_;   // made, in the text's order, not yet taken
  std::vector<Batch> spare_; // taken, to be made again
  bool stopping_ = false;    // the taker wants no more
  bool ended_ = false;       // the maker is done: at the end, stopped, or thrown
  std::exception_ptr thrown_;

  Batch taking_; // the batch whose lines are being taken
  std::size_t taken_ = 0;
  bool taken_all_ = false; // the maker is done and its last batch taken
};

} // namespace

std::unique_ptr<AnnotatedLines> lines_ahead(std::unique_ptr<AnnotatedLines> lines) {
  return std::make_unique<LinesAhead>(std::move(lines));
}

} // namespace kit
