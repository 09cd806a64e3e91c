#pragma once

#include "display/BitmapData.h"
#include <string>

#include "display/BlendMode.h"
#include "runtime/Object.h"

namespace display {

// A texture a shader samples (a `sampler2D` uniform): the bitmap and how to filter it.
class ShaderInput : public rt::Object {
 public:
  ShaderInput(std::string name, int index);
  ~ShaderInput() override;

  const std::string& name() const { return name_; }
  int index() const { return index_; }

  rt::Ref<BitmapData> input;
  TextureFilter filter = TextureFilter::Nearest;
  // Whether coordinates outside 0 … 1 repeat the texture (otherwise they clamp).
  bool wrap = false;

 private:
  std::string name_;
  int index_;
};

}  // namespace display
