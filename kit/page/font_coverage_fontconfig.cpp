// The fonts' coverage, from fontconfig, read by a process of the kit's own: forked before any
// thread starts, it reads the configuration and each family's fonts while the page is made, then
// is asked the page's characters through a socket and answers with those no font draws. Under a
// small memory limit fontconfig's start-up can crash; in the child that is a warning, and the
// kit's run and its partial file are untouched.
#include "page/font_coverage.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace kit {

namespace {

// The answer's first byte: the undrawn characters follow, or fontconfig found no configuration.
constexpr char kAnswered = 'y';
constexpr char kNoConfiguration = 'n';

// A socket, not a pipe: a send to a child that has ended fails instead of raising SIGPIPE, which
// would end the kit.
bool send_all(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// What comes until the other end shuts its side; false on an error.
bool receive_all(int socket, std::string& bytes) {
  char piece[1 << 16];
  for (;;) {
    ssize_t count = ::recv(socket, piece, sizeof piece, 0);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return count == 0;
    bytes.append(piece, static_cast<std::size_t>(count));
  }
}

std::string_view bytes_of(std::span<const char32_t> characters) {
  return {reinterpret_cast<const char*>(characters.data()), characters.size_bytes()};
}

// The charsets of the families' fonts, which the configuration holds; none without one.
std::vector<FcCharSet*> charsets_of(FcConfig* config, const std::vector<std::string>& families) {
  std::vector<FcCharSet*> charsets;
  for (const std::string& family : families) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, wanted);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
      FcCharSet* charset = nullptr;
      if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
        charsets.push_back(charset);
    }
  }
  return charsets;
}

// The child's whole life: the fonts read, the question taken, the answer given. The process ends
// here, and what fontconfig holds goes with it.
[[noreturn]] void answer_in_child(int socket, const std::vector<std::string>& families, pid_t kit) {
#ifdef __linux__
  // It never outlives the kit, whatever ends the kit.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != kit)
    ::_exit(1);
#else
  (void)kit;
#endif
  // Standard input and output stay the kit's alone; fontconfig's own messages go to standard
  // error, as they would from the kit.
  int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
  }
  // Nothing leaves the child but its answer and its status: an exception here (memory short) must
  // not go on to the kit's own ending, which would speak for the kit.
  try {
    FcConfig* config = FcInitLoadConfigAndFonts();
    const std::vector<FcCharSet*> charsets =
        config != nullptr ? charsets_of(config, families) : std::vector<FcCharSet*>{};
    std::string question;
    if (!receive_all(socket, question))
      ::_exit(1);
    std::string answer(1, config != nullptr ? kAnswered : kNoConfiguration);
    for (std::size_t at = 0; config != nullptr && at + sizeof(char32_t) <= question.size();
         at += sizeof(char32_t)) {
      char32_t c;
      std::memcpy(&c, question.data() + at, sizeof c);
      bool drawn = false;
      for (FcCharSet* charset : charsets)
        drawn = drawn || FcCharSetHasChar(charset, c);
      if (!drawn)
        answer.append(question, at, sizeof c);
    }
    ::_exit(send_all(socket, answer) ? 0 : 1);
  } catch (...) {
    ::_exit(1);
  }
}

class FontconfigCoverage final : public FontCoverage {
public:
  explicit FontconfigCoverage(std::span<const std::string_view> families) {
    const std::vector<std::string> names(families.begin(), families.end());
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      unread_ = std::strerror(errno);
      return;
    }
    const pid_t kit = ::getpid();
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ends[0]);
      answer_in_child(ends[1], names, kit);
    }
    const int error = errno;
    ::close(ends[1]);
    if (child_ < 0) {
      ::close(ends[0]);
      unread_ = std::strerror(error);
      return;
    }
    socket_ = ends[0];
  }

  // A child whose answer was not asked for is ended.
  ~FontconfigCoverage() override {
    if (socket_ >= 0)
      ::close(socket_);
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      reap();
    }
  }

  FontconfigCoverage(const FontconfigCoverage&) = delete;
  FontconfigCoverage& operator=(const FontconfigCoverage&) = delete;

  FontAnswer undrawn(std::span<const char32_t> characters) override {
    if (child_ <= 0)
      return FontsUnread{unread_};
    std::string answer;
    const bool answered = send_all(socket_, bytes_of(characters)) &&
                          ::shutdown(socket_, SHUT_WR) == 0 && receive_all(socket_, answer);
    ::close(socket_);
    socket_ = -1;
    const int status = reap();
    if (WIFSIGNALED(status))
      return FontsUnread{std::string("fontconfig crashed (") + ::strsignal(WTERMSIG(status)) + ")"};
    if (!answered || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty() ||
        (answer.size() - 1) % sizeof(char32_t) != 0)
      return FontsUnread{"fontconfig gave no answer"};
    if (answer[0] == kNoConfiguration)
      return FontsUnread{"fontconfig found no configuration"};
    std::vector<char32_t> undrawn((answer.size() - 1) / sizeof(char32_t));
    if (!undrawn.empty())
      std::memcpy(undrawn.data(), answer.data() + 1, answer.size() - 1);
    return undrawn;
  }

private:
  // The child's status, once it has ended.
  int reap() {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = 0;
    return status;
  }

  pid_t child_ = 0;
  int socket_ = -1;
  std::string unread_; // why no child reads the fonts, when none does
};

} // namespace

std::unique_ptr<FontCoverage> font_coverage(std::span<const std::string_view> families) {
  return std::make_unique<FontconfigCoverage>(families);
}

} // namespace kit
