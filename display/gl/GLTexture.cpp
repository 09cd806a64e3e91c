/*
 * Releases the GL name a texture owns, skipping id 0 and names from an earlier context generation.
 */
#include "display/gl/GLTexture.h"

#include "display/gl/GLHeaders.h"

namespace display {

uint32_t GLTexture::liveContextGeneration = 1;

GLTexture::~GLTexture() {
  if (contextGeneration == liveContextGeneration && id != 0) glDeleteTextures(1, &id);
}

}  // namespace display
