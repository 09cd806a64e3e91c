#pragma once
// A UI sprite that resizes by the nine-slice rule instead of scaling: the
// back panel of the tab menu. Painted pictures are cached under a key of
// image, slices and size, so panels alike share one.
#include <cstdint>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUISprite.h"

namespace brindlekit {

class BkUISlicedSprite : public BkUISprite {
 public:
  BkUISlicedSprite(double x, double y, std::string image, std::vector<int32_t> slices, double width, double height);
  void construct() override;
  void resize(double width, double height) override;

  std::string image;
  std::vector<int32_t> slices;

 private:
  double initialWidth_;
  double initialHeight_;
};

}  // namespace brindlekit
