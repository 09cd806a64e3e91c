#pragma once

#include <optional>

#include <array>
#include <vector>

#include "display/BlendMode.h"
#include "display/PolygonTriangulator.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"

namespace display {

class BitmapData;
class DisplayObject;
class Graphics;
struct GraphicsCommand;

// Draws display objects into a BitmapData on the CPU: bitmaps, recorded
// graphics (solid, bitmap and shader fills of rectangles, ellipses, triangles
// and quads, and lines) and text fields, under their transforms, colour
// transforms and scroll rectangles. Shader fills sample their `bitmap` input;
// the shader program itself only runs on the GPU.
class CpuRenderer {
 public:
  CpuRenderer(BitmapData& target, const std::optional<Rectangle>& clip);

  // Draws `object` and its children; `matrix` takes the place of the object's
  // own position, as drawing into a bitmap does.
  void renderObject(const DisplayObject& object, const Matrix& matrix, const ColorTransform& colorTransform,
                    BlendMode blendMode, bool smoothing);

 private:
  struct Fill;
  void renderTree(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct, BlendMode blend,
                  const Rectangle& clip);
  void renderGraphics(const Graphics& graphics, const Matrix& matrix, const ColorTransform& ct, BlendMode blend,
                      const Rectangle& clip);
  void fillTriangle(const Fill& fill, const Matrix& m, const double* xy, const double* uv, const ColorTransform& ct,
                    BlendMode blend, const Rectangle& clip);
  void fillPolygon(const Fill& fill, const Matrix& m, const double* xy, int count, const ColorTransform& ct,
                   BlendMode blend, const Rectangle& clip);
  void drawQuads(const Fill& fill, const GraphicsCommand& cmd, const Matrix& m, const ColorTransform& ct,
                 BlendMode blend, const Rectangle& clip);
  void drawTriangles(const Fill& fill, const GraphicsCommand& cmd, const Matrix& m, const ColorTransform& ct,
                     BlendMode blend, const Rectangle& clip);
  // Strokes every edge of a closed outline of `count` points.
  void strokeOutline(const Fill& line, double thickness, const double* xy, int count, const Matrix& m,
                     const ColorTransform& ct, BlendMode blend, const Rectangle& clip);
  void strokeLine(const Fill& line, double thickness, double x0, double y0, double x1, double y1, const Matrix& m,
                  const ColorTransform& ct, BlendMode blend, const Rectangle& clip);

  void fillPath(const Fill& fill, const Matrix& m, const ColorTransform& ct, BlendMode blend, const Rectangle& clip);

  // Whether the pixel centre lies inside every rotated clip in force.
  bool insideClipQuads(double x, double y) const;

  BitmapData& target_;
  // Clips of rotated or skewed scroll rectangles, as four corners in target
  // pixels each; axis-aligned clips live in the clip rectangle alone.
  std::vector<std::array<Point, 4>> clipQuads_;
  std::vector<double> path_;  // points of the filled shape being drawn with moveTo/lineTo
  PolygonTriangulator triangulator_;
  Rectangle clip_;
  bool smoothing_ = false;
};

}  // namespace display
