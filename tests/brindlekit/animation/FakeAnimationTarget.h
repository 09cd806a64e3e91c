#pragma once
// A sprite stand-in for animation tests: a list of frame names (an empty optional is an
// unnamed frame) and a record of every frame the controller showed.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/animation/IBkAnimationTarget.h"

class FakeAnimationTarget : public brindlekit::IBkAnimationTarget {
 public:
  FakeAnimationTarget() = default;
  explicit FakeAnimationTarget(std::vector<std::optional<std::string>> names) { setFrames(std::move(names)); }

  void setFrames(std::vector<std::optional<std::string>> names) {
    hasFrames = true;
    names_ = std::move(names);
    byName_.clear();
    for (size_t i = 0; i < names_.size(); ++i) {
      // Like a collection's name table, the first frame of a name owns it.
      if (names_[i]) byName_.emplace(*names_[i], static_cast<int32_t>(i));
    }
  }

  static std::vector<std::optional<std::string>> numbered(const std::string& prefix, int count, int width = 4) {
    std::vector<std::optional<std::string>> names;
    for (int i = 0; i < count; ++i) {
      std::string digits = std::to_string(i);
      names.push_back(prefix + std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0') + digits);
    }
    return names;
  }

  bool hasAnimationFrames() const override { return hasFrames; }
  int32_t animationFrameCount() const override { return hasFrames ? static_cast<int32_t>(names_.size()) : 0; }
  const std::string* animationFrameName(int32_t index) const override {
    if (index < 0 || index >= animationFrameCount() || !names_[static_cast<size_t>(index)]) return nullptr;
    return &*names_[static_cast<size_t>(index)];
  }
  int32_t animationFrameIndexOf(std::string_view name) const override {
    auto found = byName_.find(std::string(name));
    return found == byName_.end() ? -1 : found->second;
  }
  void showAnimationFrame(int32_t index) override {
    shownIndex = index;
    shown.push_back(index);
  }
  const std::string* shownAnimationFrameName() const override {
    // A position outside the list shows the first frame, as a sprite does.
    return animationFrameName(shownIndex < 0 ? 0 : shownIndex);
  }
  void markAnimationDirty() override { ++dirtyMarks; }
  double animationAngle() const override { return angle; }
  double animationBakedRotationAngle() const override { return bakedRotationAngle; }

  bool hasFrames = false;
  int32_t shownIndex = -1;
  std::vector<int32_t> shown;
  int dirtyMarks = 0;
  double angle = 0;
  double bakedRotationAngle = 0;

 private:
  std::vector<std::optional<std::string>> names_;
  std::map<std::string, int32_t> byName_;
};
