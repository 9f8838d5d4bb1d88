// Reading and writing the kit's files over the platform's own calls.
#include "system/files.h"

#include "system/file_system.h"

#include <random>

namespace kit {

namespace {

#ifdef _WIN32
// Input files are opened, checked to be regular and read in pieces. Output goes to a partial file
// in the target's own folder, which replaces the target only at commit. An output passes through
// create, then any writes, then commit; the first write error is kept in the object, stops later
// writes and surfaces at commit. Dropping an uncommitted output abandons its partial file.
constexpr std::string_view kFolderSeparators = "/\\";
#else
constexpr std::string_view kFolderSeparators = "/";
#endif

// With no separator the name starts at 0, so the folder part is empty. For "out/a.txt" the
// separator is at 3 and the name starts at 4.
std::size_t name_start(const std::string& path) {
  std::size_t separator = path.find_last_of(kFolderSeparators);
  return separator == std::string::npos ? 0 : separator + 1;
}

// A new name in the folder of `path`, for the file written before it takes the path's place. Its
// length is fixed, so that any name the folder takes can be written.
std::string partial_name(const std::string& path, unsigned number) {
  // The remainder has at most six digits, so the padding count below cannot go under zero: 1000042
  // leaves 42, written as 000042.
  std::string digits = std::to_string(number % 1000000);
  return path.substr(0, name_start(path)) + ".tarnavelo-" + std::string(6 - digits.size(), '0') +
         digits + ".partial";
}

// Why the partial file could not be made beside the path, as the person can act on it.
std::string why_not_made(const std::string& path, file_system::Error error) {
  const std::string folder = path.substr(0, name_start(path));
  const std::string named = folder.empty() ? "the current folder" : "its folder " + folder;
  if (error.folder_missing())
    return named + " does not exist";
  if (error.denied())
    return named + " may not be written (" + error.text() + ")";
  return error.text();
}

// What became of the path after a failure.
std::string_view outcome(bool replacing) {
  return replacing ? "; left as it was" : "; not written";
}

} // namespace

std::string file_name_of(const std::string& path) { return path.substr(name_start(path)); }

std::unique_ptr<InputFile> InputFile::open(const std::string& path, Report& report) {
  file_system::File file;
  // Starting from missing means that a call which fails without setting the kind is reported as
  // "no such file", since that test comes before the one for errors.
  file_system::Kind kind = file_system::Kind::missing;
  file_system::Error error = file_system::open_to_read(path, file, kind);
  if (kind == file_system::Kind::missing) {
    report.error({path}, "no such file");
  } else if (error) {
    report.error({path}, "cannot be read: " + error.text());
  } else if (kind == file_system::Kind::folder) {
    report.error({path}, "is a folder, not a file");
  } else if (kind != file_system::Kind::regular) {
    report.error({path}, "is not a regular file");
  } else {
    // The new object owns the open handle from here, and its destructor closes it. The constructor
    // is private, so std::make_unique could not call it.
    return std::unique_ptr<InputFile>(new InputFile(path, file));
  }
  return nullptr;
}

InputFile::~InputFile() { file_system::close(file_); }

// False means either the end of the file or a failure; failed() tells them apart. After a failure
// no further read is tried and no second error is reported.
bool InputFile::read_more(std::string& bytes, Report& report) {
  constexpr std::size_t kPiece = 1 << 16;
  if (failed_)
    return false;
  const std::size_t had = bytes.size();
  // The buffer grows by a full 65536 bytes to give the read room, then shrinks to what arrived:
  // 100 bytes held and 20 read leave 120. Bytes the caller already had stay in front.
  bytes.resize(had + kPiece);
  std::size_t count = 0;
  file_system::Error error = file_system::read_some(file_, bytes.data() + had, kPiece, count);
  bytes.resize(had + count);
  if (error) {
    failed_ = true;
    report.error({path_}, "cannot be read: " + error.text());
    return false;
  }
  return count > 0;
}

std::optional<std::string> read_file(const std::string& path, Report& report) {
  InputFiles files;
  return read_all(files, path, report);
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path,
                                               const std::vector<std::string>& inputs,
                                               Report& report) {
  // Inputs are compared as files rather than as strings, so another spelling of an input's path is
  // refused too. This runs before anything is created.
  for (const std::string& input : inputs) {
    if (file_system::same_file(path, input)) {
      report.error({path}, "is an input of this command; not written over");
      return nullptr;
    }
  }
  file_system::Error error;
  file_system::Kind kind = file_system::kind_of(path, error);
  if (error) {
    report.error({path}, "cannot be written: " + error.text());
    return nullptr;
  }
  if (kind == file_system::Kind::folder) {
    report.error({path}, "is a folder; name the file to write");
    return nullptr;
  }
  if (kind == file_system::Kind::link) {
    report.error({path}, "is a symbolic link; not replaced: name the file it points to");
    return nullptr;
  }
  if (kind == file_system::Kind::other) {
    report.error({path}, "is not a regular file; not written over");
    return nullptr;
  }
  std::random_device random;
  std::string partial;
  file_system::File file;
  // Only a name already taken is worth another try; success or any other error ends the loop at
  // once. After 16 taken names the last error is reported below.
  for (int attempt = 0; attempt < 16; ++attempt) {
    partial = partial_name(path, random());
    error = file_system::create_new(partial, file);
    if (!error.already_exists())
      break;
  }
  // Folders, links and other kinds have returned by now, so this only separates an existing
  // regular file from an empty place.
  const bool replacing = kind == file_system::Kind::regular;
  if (error) {
    report.error({path}, "cannot be written: " + why_not_made(path, error) +
                             std::string(outcome(replacing)));
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(path, partial, file, replacing));
}

OutputFile::~OutputFile() {
  // True until commit begins, so an output dropped early, by an exception for example, leaves no
  // partial file.
  if (open_)
    file_system::abandon(file_, partial_);
}

void OutputFile::write(std::string_view bytes) {
  if (error_)
    return;
  error_ = file_system::write_all(file_, bytes);
  written_ += bytes.size();
  // A long file goes to the disk as it is made, so that the sync at the end has little to wait
  // for.
  if (written_ - on_its_way_ >= kWritebackPiece) {
    // Two writes of 2 MiB reach the 4 MiB threshold: the range from 0 to 4 MiB is started, and the
    // next range begins at 4 MiB.
    file_system::start_writeback(file_, on_its_way_, written_ - on_its_way_);
    on_its_way_ = written_;
  }
}

// Rewrites bytes at a given offset without advancing written_, and shares the sticky error with
// write.
void OutputFile::write_over(std::uint64_t offset, std::string_view bytes) {
  if (!error_)
    error_ = file_system::write_all_at(file_, offset, bytes);
}

// A failure here is the command's last word, said however many messages came before it.
void OutputFile::conclude_failure(Report& report, const std::string& what) const {
  report.conclusion({path_}, what + std::string(outcome(replacing_)));
}

bool OutputFile::commit(Report& report) {
  // Cleared first, because each path below disposes of the handle and the partial file itself; the
  // destructor must not do it again.
  open_ = false;
  if (error_) {
    file_system::abandon(file_, partial_);
    conclude_failure(report, "cannot be written: " + error_.text());
    return false;
  }
  // The sync comes before the replacement, so that the path does not come to name a file whose
  // bytes have yet to reach the disk.
  file_system::Error error = file_system::sync_and_close(file_);
  if (error) {
    // The handle went to sync_and_close, so only the partial file's name is left to clear up.
    file_system::remove(partial_);
    conclude_failure(report, "cannot be written: " + error.text());
    return false;
  }
  error = file_system::replace(partial_, path_);
  if (error) {
    file_system::remove(partial_);
    conclude_failure(report,
                     (replacing_ ? "cannot be replaced: " : "cannot be written: ") + error.text());
    return false;
  }
  return true;
}

bool write_file(const std::string& path, std::string_view bytes,
                const std::vector<std::string>& inputs, Report& report) {
  std::unique_ptr<OutputFile> file = OutputFile::create(path, inputs, report);
  if (!file)
    return false;
  // A failed write needs no check here, since commit reports it and returns false.
  file->write(bytes);
  return file->commit(report);
}

} // namespace kit
