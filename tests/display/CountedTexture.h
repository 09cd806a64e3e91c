#pragma once
// A stand-in for a bitmap's GPU copy that counts its own deletion, so a test
// sees in which frame a texture is freed without a GL context.
#include "display/TextureHandle.h"

namespace display::test {

class CountedTexture : public TextureHandle {
 public:
  explicit CountedTexture(int* deleted) : deleted_(deleted) {}
  ~CountedTexture() override { ++*deleted_; }

 private:
  int* deleted_;
};

}  // namespace display::test
