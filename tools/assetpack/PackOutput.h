#pragma once
// The folder the pack is written to. Files are replaced atomically and only
// when their bytes change, so files that came out the same keep their times
// and whatever depends on them is not rebuilt. Safe to use from many threads.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetpack {

class PackOutput {
 public:
  explicit PackOutput(std::string root);

  const std::string& root() const { return root_; }
  // `path` is relative to the root, with "/" separators.
  void write(const std::string& path, std::string_view bytes);
  void write(const std::string& path, const std::vector<uint8_t>& bytes);

  int written() const { return written_; }
  int unchanged() const { return unchanged_; }

 private:
  std::string root_;
  std::atomic<int> written_{0};
  std::atomic<int> unchanged_{0};
};

}  // namespace assetpack
