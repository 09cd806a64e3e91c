/*
 * Gives each instance a folder with a unique name, which the file helpers take relative paths into
 * and the destructor deletes.
 */
#pragma once
// A scratch folder for one test, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hosttest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "beatwick-host-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    path_ = mkdtemp(buffer.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  // A copy would name the same folder, and the first of the two to go would delete it under the
  // other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& relative) const { return (path_ / relative).string(); }

  void write(const std::string& relative, const std::string& content) const {
    std::filesystem::path p = path_ / relative;
    // Lets a test write "a/b.txt" without making "a" first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void writeBytes(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    write(relative, std::string(bytes.begin(), bytes.end()));
  }
  std::string read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace hosttest
