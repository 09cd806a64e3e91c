#pragma once
// The kind of a frame collection. A cached graphic files its collections by
// kind so that a reader can find one already cut from the same graphic.
#include <string>
#include <vector>

namespace brindlekit {

class BkFrameCollectionType {
 public:
  enum class Kind { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

  static const BkFrameCollectionType IMAGE;
  static const BkFrameCollectionType TILES;
  static const BkFrameCollectionType ATLAS;
  static const BkFrameCollectionType FONT;
  static const BkFrameCollectionType FILTER;
  // The only kind that carries an argument; each call makes a value with that name.
  static BkFrameCollectionType USER(std::string name);

  // Creation by name and argument list; a name that names no value, or a wrong
  // number of arguments, throws.
  static BkFrameCollectionType byName(const std::string& name, const std::vector<std::string>& args = {});

  Kind kind() const noexcept { return kind_; }
  int index() const noexcept { return static_cast<int>(kind_); }
  const std::string& userName() const noexcept { return userName_; }
  std::string toString() const;

  // Values compare by constructor and argument, so two USER("a") are equal.
  bool operator==(const BkFrameCollectionType& o) const noexcept {
    return kind_ == o.kind_ && userName_ == o.userName_;
  }

  struct Hash {
    size_t operator()(const BkFrameCollectionType& t) const noexcept;
  };

 private:
  explicit BkFrameCollectionType(Kind kind, std::string userName = {}) : kind_(kind), userName_(std::move(userName)) {}

  Kind kind_;
  std::string userName_;
};

}  // namespace brindlekit
