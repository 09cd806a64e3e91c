#pragma once
// The last frame of a sprite scene program as a binary PPM file (top row
// first), read back from the frame just drawn before it is swapped. Both
// sprite_scene and gl_reference write it the same way, so compare.sh can
// check that the two draw the same picture before it trusts their times.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>

#include <cstdio>
#include <cstdint>
#include <vector>

namespace sprite_scene {

// False (with a message) when the file cannot be written.
inline bool writeFramePicture(const char* path, int width, int height) {
  std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::FILE* file = std::fopen(path, "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write the frame picture to %s\n", path);
    return false;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  bool ok = true;
  for (int y = height - 1; y >= 0 && ok; --y) {  // GL rows go up
    ok = std::fwrite(rgb.data() + static_cast<std::size_t>(y) * row, 1, row, file) == row;
  }
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "cannot write the frame picture to %s\n", path);
  return ok;
}

}  // namespace sprite_scene
