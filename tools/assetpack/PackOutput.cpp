/*
 * Writes files below a root folder and counts them as written or unchanged. Both write overloads
 * end in the same path, which compares the bytes with the file on disk before touching it.
 */
#include "tools/assetpack/PackOutput.h"

#include <fstream>
#include <sstream>

#include "runtime/File.h"

namespace assetpack {

namespace {

bool sameContent(const std::string& path, std::string_view bytes) {
  // Opening at the end lets tellg give the size, so a file of another length is rejected without
  // being read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  if (static_cast<size_t>(in.tellg()) != bytes.size()) return false;
  in.seekg(0);
  std::string existing(bytes.size(), '\0');
  in.read(existing.data(), static_cast<std::streamsize>(existing.size()));
  return in && existing == bytes;
}

}  // namespace

PackOutput::PackOutput(std::string root) : root_(std::move(root)) {
  // An empty root stays empty; adding a slash would turn relative paths into absolute ones.
  if (!root_.empty() && root_.back() != '/') root_ += '/';
}

void PackOutput::write(const std::string& path, std::string_view bytes) {
  std::string full = root_ + path;
  if (sameContent(full, bytes)) {
    ++unchanged_;
    return;
  }
  auto slash = full.rfind('/');
  if (slash != std::string::npos) rt::File::createDirectory(full.substr(0, slash));
  rt::File::saveContent(full, bytes);
  ++written_;
}

void PackOutput::write(const std::string& path, const std::vector<uint8_t>& bytes) {
  write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace assetpack
