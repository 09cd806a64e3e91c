#pragma once
// A batch of a camera's drawing for one frame: everything in it shares one
// graphic and one set of render settings, so it becomes one display-layer
// command sequence. Items live either in a camera's draw stack (in use this
// frame) or in a class-wide pool of free items; they are never freed while
// the pools hold them, and their arrays keep their storage between frames.
#include <cstdint>
#include <optional>

#include "brindlekit/graphics/tile/BkDrawItemType.h"
#include "display/BlendMode.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkCamera;
class BkFrame;
class BkGraphic;

class BkDrawBaseItem : public rt::Object {
 public:
  // Items rendered since the game object last reset the count (it does so at
  // the start of every tile-mode draw).
  static int32_t drawCalls;
  // Every blend mode has the same code: the mode itself travels in `blend`.
  // Inline, as every quad drawn asks it.
  static int32_t blendToInt(std::optional<display::BlendMode>) { return 0; }

  // Next item of the frame in drawing order, whatever its kind. Not owning:
  // an item is owned through its typed list (the camera's or a pool's), so
  // the two chains never form a cycle.
  BkDrawBaseItem* next = nullptr;
  rt::Ref<BkGraphic> graphics;
  bool antialiasing = false;
  bool colored = false;
  bool hasColorOffsets = false;
  int32_t blending = 0;
  std::optional<display::BlendMode> blend = display::noBlendMode();
  std::optional<BkDrawItemType> type;

  virtual void reset();
  virtual void dispose();
  virtual void render(BkCamera& camera);
  virtual void addQuad(const BkFrame& frame, const display::Matrix& matrix,
                       const display::ColorTransform* transform = nullptr);
  virtual int32_t get_numVertices() const { return 0; }
  virtual int32_t get_numTriangles() const { return 0; }
  int32_t numVertices() const { return get_numVertices(); }
  int32_t numTriangles() const { return get_numTriangles(); }

 protected:
  BkDrawBaseItem() = default;
  // The next item of the same kind; each subclass keeps it typed.
  virtual void clearNextTyped() = 0;
};

}  // namespace brindlekit
