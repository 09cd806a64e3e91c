#pragma once
// Files and directories. Paths are plain UTF-8 strings; paths that come from
// data (charts, mods, song names) go through SafePath first.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class File {
 public:
  // The whole file; throws rt::Error "Could not read file <path>" followed
  // by the reason (there is no such file, permission denied, ...).
  static std::string getContent(const std::string& path);
  static bool exists(const std::string& path);
  // 0 when the file can be opened for reading, else why not as an errno
  // value (EISDIR for a folder).
  static int openError(const std::string& path);
  // Why the file cannot be read, as the end of a sentence: "there is no
  // file <path>", "<path> cannot be read (permission denied)", "<path> is a
  // folder, not a file"; "" when it can be read.
  static std::string unreadableReason(const std::string& path);
  static bool isDirectory(const std::string& path);
  // Names (not paths) of the entries of a directory, sorted; throws when the
  // directory cannot be read.
  static std::vector<std::string> readDirectory(const std::string& path);
  // Creates the directory and any missing parents.
  static void createDirectory(const std::string& path);

  // Replaces the file atomically: the content goes to a temporary file next
  // to it ("<file>.tmp-XXXXXX"), which is flushed to disk and then renamed
  // over the target. Readers see the old file or the new one, never a
  // half-written one; on any failure the temporary file is removed, the old
  // file is untouched and rt::Error is thrown. Temporaries of the same file
  // that an earlier write left when it was killed are removed first.
  static void saveContent(const std::string& path, std::string_view content);
  // Removes the temporaries "<file>.tmp-XXXXXX" beside `path` (regular files
  // of exactly that shape, nothing else); returns how many went.
  static int removeStaleTemporaries(const std::string& path);
  // Whether a file name is the shape of a temporary saveContent makes.
  static bool isTemporaryName(std::string_view name);

  // As saveContent, calling `afterChunk` with the number of bytes written so
  // far after each chunk; an exception from it aborts the write like a failed
  // write would (tests use this to fail a write half way).
  using ChunkObserver = std::function<void(size_t writtenSoFar)>;
  static void saveContent(const std::string& path, std::string_view content, const ChunkObserver& afterChunk,
                          size_t chunkSize = 64 * 1024);
};

}  // namespace rt
