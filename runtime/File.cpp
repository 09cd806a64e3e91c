/*
 * Reads, lists and saves files through POSIX calls and std::filesystem, turning failures to read,
 * list, create or save into rt::Error. A save removes leftover temporaries of the same target,
 * writes the content in chunks to a new temporary beside it, then flushes, closes and renames it
 * over the target. Readers of the path therefore find the old content or the new, not a mixture.
 * Until the rename succeeds, the temporary's destructor deletes it, so a failed write or a
 * throwing observer leaves the target as it was.
 */
#include "runtime/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Error.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string openErrorText(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "there is no such file";
    case EISDIR:
      return "it is a folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    default:
      return std::strerror(error);
  }
}

}  // namespace

std::string File::getContent(const std::string& path) {
  // The stream reports that opening failed but not why, so a separate open supplies the errno for
  // the message.
  if (const int error = openError(path); error != 0) {
    throw Error("Could not read file " + path + " (" + openErrorText(error) + ")");
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  // For an empty file this sets the fail bit on content, not on in, so the result is an empty
  // string and no error.
  content << in.rdbuf();
  if (in.bad()) throw Error("Could not read file " + path);
  return std::move(content).str();
}

int File::openError(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info {};
  // A folder can be opened read-only without an error, so only fstat tells it from a file.
  const bool folder = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  ::close(fd);
  return folder ? EISDIR : 0;
}

std::string File::unreadableReason(const std::string& path) {
  switch (const int error = openError(path)) {
    case 0:
      return "";
    case ENOENT:
    case ENOTDIR:
      return "there is no file " + path;
    case EISDIR:
      return path + " is a folder, not a file";
    default:
      return path + " cannot be read (" + openErrorText(error) + ")";
  }
}

bool File::exists(const std::string& path) {
  std::error_code error;
  // With an error_code the call returns false on failure instead of throwing.
  return fs::exists(path, error);
}

bool File::isDirectory(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::vector<std::string> File::readDirectory(const std::string& path) {
  std::error_code error;
  std::vector<std::string> names;
  // A failed step also ends the loop, so error is checked again afterwards; a partial list is not
  // returned.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  if (error) throw Error("Could not read directory " + path + ": " + error.message());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

void File::createDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw Error("Could not create directory " + path + ": " + error.message());
}

namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-";
constexpr size_t kTemporaryUniqueLength = 6;  // the XXXXXX mkstemp fills in

// Owns the temporary file until it is renamed into place; removes it on any
// exit that did not commit.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target)
      : path_(target + std::string(kTemporaryMarker) + std::string(kTemporaryUniqueLength, 'X')) {
    // mkstemp overwrites the X characters in path_ itself, so path_ then holds the real name.
    // Sharing the target's folder matters because rename cannot cross file systems.
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) fail("create a temporary file for");
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_) unlink(path_.c_str());
  }

  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      // Writes may be partial, hence the loop. Zero counts as failure, since retrying it could go
      // on for ever.
      if (written <= 0) fail("write");
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  void commit(const std::string& target) {
    // Flushed before the rename, or a power loss could leave the target's name on incomplete data.
    if (fsync(fd_) != 0) fail("flush");
    // Cleared before closing so that the destructor does not close the descriptor a second time if
    // close fails.
    int fd = std::exchange(fd_, -1);
    if (close(fd) != 0) fail("close");
    // Keep the permissions of the file being replaced, else the usual ones.
    struct stat old {};
    // mkstemp creates the file readable and writable by its owner alone, which the rename would
    // otherwise carry over to the target.
    fchmodat(AT_FDCWD, path_.c_str(), stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644, 0);
    if (rename(path_.c_str(), target.c_str()) != 0) fail("replace");
    committed_ = true;
    syncDirectoryOf(target);
  }

 private:
  [[noreturn]] void fail(const char* what) {
    throw Error(std::string("Could not ") + what + " file " + path_ + ": " + std::strerror(errno));
  }

  // Makes the rename itself durable; failing here loses nothing, so it is not an error.
  static void syncDirectoryOf(const std::string& target) {
    fs::path directory = fs::path(target).parent_path();
    int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
  }

  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

void File::saveContent(const std::string& path, std::string_view content) {
  saveContent(path, content, nullptr);
}

bool File::isTemporaryName(std::string_view name) {
  const size_t marker = name.rfind(kTemporaryMarker);
  // For "save.json.tmp-a1B2c3" the marker is at 9 and 9 + 5 + 6 is the length, 20. A name that
  // starts with the marker has no target and is refused.
  return marker != std::string_view::npos && marker > 0 &&
         name.size() == marker + kTemporaryMarker.size() + kTemporaryUniqueLength;
}

int File::removeStaleTemporaries(const std::string& path) {
  // A write that was cut short (power loss, a killed process) leaves its
  // temporary behind; writes that end remove theirs, so one found before a
  // write of the same file starts is stale.
  const fs::path target(path);
  const std::string prefix = target.filename().string() + std::string(kTemporaryMarker);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code entryError;
    // The exact length and prefix keep other targets' temporaries: cleaning up for "save" leaves
    // "save.json.tmp-a1B2c3" alone.
    if (name.size() != prefix.size() + kTemporaryUniqueLength || name.compare(0, prefix.size(), prefix) != 0 ||
        !it->is_regular_file(entryError)) {
      continue;
    }
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

void File::saveContent(const std::string& path, std::string_view content, const ChunkObserver& afterChunk,
                       size_t chunkSize) {
  // Must precede the new temporary, whose name matches the same pattern and would be removed too.
  removeStaleTemporaries(path);
  TemporaryFile temporary(path);
  // A chunk size of 0 would never advance offset.
  chunkSize = std::max<size_t>(chunkSize, 1);
  for (size_t offset = 0; offset < content.size(); offset += chunkSize) {
    temporary.write(content.substr(offset, chunkSize));
    // Reports the total written so far: 10 bytes in chunks of 4 give 4, 8 and 10. Empty content
    // gives no call, yet still commits an empty file.
    if (afterChunk) afterChunk(std::min(offset + chunkSize, content.size()));
  }
  temporary.commit(path);
}

}  // namespace rt
