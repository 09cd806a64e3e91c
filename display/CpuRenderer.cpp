/*
 * Rasterises a tree of display objects into the pixels of one target bitmap. renderObject sets the
 * starting matrix and clip; renderTree draws an object's bitmap, then its graphics, then its
 * children; renderGraphics replays recorded commands, keeping the current fill, line, pen and
 * blend. Shapes are cut into triangles for fillTriangle, which writes the pixels, while a bitmap
 * under no rotated clip goes through BitmapData::draw. The path points and the stack of rotated
 * clips are members shared by these steps, so each push needs its pop, and a path must be flushed
 * before its fill changes.
 */
#include "display/CpuRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/BitmapData.h"
#include "display/ChildPlacement.h"
#include "display/EllipseOutline.h"
#include "display/DisplayObject.h"
#include "display/DisplayObjectContainer.h"
#include "display/Graphics.h"
#include "display/QuadWalk.h"
#include "display/PixelOps.h"

namespace display {

// The paint in force for shapes or lines; Kind::None draws nothing. The bitmap pointer is
// borrowed, so the bitmap must outlive the drawing. inverseFillMatrix matters only for triangles
// that bring no texture coordinates.
struct CpuRenderer::Fill {
  enum class Kind { None, Solid, Texture } kind = Kind::None;
  uint32_t color = 0;                  // straight ARGB for solid fills and lines
  const BitmapData* bitmap = nullptr;  // texture fills
  Matrix inverseFillMatrix;            // local space -> texel space
  bool repeat = false;
  bool smooth = false;
};

namespace {


// Compares before casting, because casting a double outside the range of int is undefined. The
// negated tests also catch NaN: !(NaN > lo) is true, so it becomes lo.
int clampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int>(v);
}

uint32_t texel(const BitmapData& bmp, int x, int y, bool repeat) {
  const int w = bmp.width(), h = bmp.height();
  if (repeat) {
    // The remainder keeps the sign of x, so a negative one is shifted up: with w = 4, x = -1 stays
    // -1 and then becomes 3.
    x %= w; if (x < 0) x += w;
    y %= h; if (y < 0) y += h;
  } else {
    // Past the border the edge texels are repeated outwards. This needs a width and height of at
    // least 1, which renderTree and renderGraphics check before they make a texture fill.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
  }
  return bmp.getPixel32(x, y);
}

pixel::Premultiplied sampleTexture(const BitmapData& bmp, double u, double v, bool repeat, bool smooth) {
  if (!smooth) return pixel::premultiply(texel(bmp, pixel::floorToInt(u), pixel::floorToInt(v), repeat));
  // Texel centres lie at half coordinates, so half a texel comes off before splitting into index
  // and weight: u = 2.25 gives fx = 1.75, x0 = 1 and wx = 0.75, a quarter of texel 1 and three
  // quarters of texel 2.
  const double fx = u - 0.5, fy = v - 0.5;
  const int x0 = pixel::floorToInt(fx), y0 = pixel::floorToInt(fy);
  const float wx = static_cast<float>(fx - x0), wy = static_cast<float>(fy - y0);
  // The four texels are mixed premultiplied, so the colour stored in a fully transparent texel
  // does not tint its neighbours.
  const auto p00 = pixel::premultiply(texel(bmp, x0, y0, repeat));
  const auto p10 = pixel::premultiply(texel(bmp, x0 + 1, y0, repeat));
  const auto p01 = pixel::premultiply(texel(bmp, x0, y0 + 1, repeat));
  const auto p11 = pixel::premultiply(texel(bmp, x0 + 1, y0 + 1, repeat));
  auto mix = [&](float a, float b, float c, float d) { return (a * (1 - wx) + b * wx) * (1 - wy) + (c * (1 - wx) + d * wx) * wy; };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
          mix(p00.a, p10.a, p01.a, p11.a)};
}

pixel::Premultiplied transformed(const pixel::Premultiplied& c, const ColorTransform& ct) {
  if (ct.isIdentity()) return c;
  if (c.a <= 0.0f) return {};  // a transparent texel has no colour to transform
  return pixel::premultiply(ct.apply(pixel::unpremultiply(c)));
}

// Twice the signed area of the triangle a, b, p, and zero when p lies on the line through a and b.
// With y down, (0,0), (1,0), (0,1) run clockwise on screen and give 0 * 0 - 1 * 1 = -1.
double edge(double ax, double ay, double bx, double by, double px, double py) {
  return (px - ax) * (by - ay) - (py - ay) * (bx - ax);
}

// Of two triangles sharing an edge (seen in opposite directions once both are
// wound the same way) exactly one owns it, so shared edges are drawn once.
bool ownsEdge(double sign, double ax, double ay, double bx, double by) {
  // With sign 1, the edge from (0,0) to (0,5) has dy = 5 and is owned; the neighbour sees it from
  // (0,5) to (0,0), dy = -5, and leaves it. Level edges have dy = 0, so the direction of x decides
  // instead.
  const double dx = sign * (bx - ax);
  const double dy = sign * (by - ay);
  return dy > 0 || (dy == 0 && dx < 0);
}

}  // namespace

CpuRenderer::CpuRenderer(BitmapData& target, const std::optional<Rectangle>& clip)
    : target_(target), clip_(target.rect()) {
  // The given clip can only narrow the target's own rectangle.
  if (clip) clip_ = clip_.intersection(*clip);
}

void CpuRenderer::renderObject(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct,
                               BlendMode blendMode, bool smoothing) {
  smoothing_ = smoothing;
  Matrix content = matrix;
  Rectangle clip = clip_;
  if (auto scroll = object.scrollRect()) {
    Matrix inner;
    // Shifting before the given matrix puts the scroll rectangle's top left corner where the
    // object's origin would land.
    inner.translate(-scroll->x, -scroll->y);
    inner.concat(matrix);
    content = inner;
  }
  // The matrix given to draw takes the place of the object's own transform.
  renderTree(object, content, ct, blendMode, clip);
}

void CpuRenderer::renderTree(const DisplayObject& object, const Matrix& matrix, const ColorTransform& ct,
                             BlendMode blend, const Rectangle& clip) {
  // Ends the whole branch: a child's clip is cut from this one, so nothing below could show
  // either.
  if (clip.isEmpty()) return;
  if (const BitmapData* bmp = object.drawnBitmap(); bmp && bmp->width() > 0 && bmp->height() > 0) {
    // draw takes just a rectangle as its clip, so this way is open only while no rotated clip is
    // in force.
    if (clipQuads_.empty()) {
      target_.draw(*bmp, matrix, ct, blend, clip, object.drawnBitmapSmoothing() || smoothing_);
    } else {  // a rotated clip: draw as a textured shape so every pixel is tested
      Fill fill;
      fill.kind = Fill::Kind::Texture;
      fill.bitmap = bmp;
      // smoothing_ is left out here because fillTriangle adds it when it samples.
      fill.smooth = object.drawnBitmapSmoothing();
      const double w = bmp->width(), h = bmp->height();
      // Local units are already texels for a bitmap, so the fill matrix keeps its default.
      const double xy[8] = {0, 0, w, 0, w, h, 0, h};
      fillPolygon(fill, matrix, xy, 4, ct, blend, clip);
    }
  }
  if (const Graphics* g = object.drawnGraphics()) renderGraphics(*g, matrix, ct, blend, clip);
  const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object);
  if (!container) return;
  for (const auto& child : container->children()) {
    // Skips the child's whole subtree, not just its own drawing.
    if (!child->visible() || child->alpha() <= 0) continue;
    const ChildPlacement place = ChildPlacement::of(*child, matrix, ct, blend);
    Rectangle childClip = clip;
    bool pushedQuad = false;
    if (place.clipped) {
      // The bounding box is applied for a rotated clip too: it limits the pixels visited, and the
      // corners pushed below decide which of those are drawn.
      childClip = clip.intersection(place.clipBounds);
      if (!place.clipAxisAligned) {
        clipQuads_.push_back(place.clipCorners);
        pushedQuad = true;
      }
    }
    renderTree(*child, place.content, place.colorTransform, place.blend, childClip);
    // Popped as soon as the subtree is done, so that siblings are not cut by this clip. The stack
    // holds just the rotated clips on the way down to the current object.
    if (pushedQuad) clipQuads_.pop_back();
  }
}

void CpuRenderer::renderGraphics(const Graphics& graphics, const Matrix& m, const ColorTransform& ct,
                                 BlendMode blend, const Rectangle& clip) {
  Fill fill;
  Fill line;
  double lineThickness = -1;
  double penX = 0, penY = 0;
  BlendMode current = blend;
  for (const GraphicsCommand& cmd : graphics.commands()) {
    switch (cmd.kind) {
      case GraphicsCommand::Kind::BeginFill:
        // The collected path belongs to the old fill, so it is drawn before fill is replaced.
        fillPath(fill, m, ct, current, clip);
        fill = Fill{};
        fill.kind = Fill::Kind::Solid;
        // The alpha becomes the top byte: 0.5 * 255 = 127.5 rounds to 128, which is 0x80 in bits
        // 24 to 31. This relies on an alpha from 0 to 1 and a colour with a clear top byte.
        fill.color = (static_cast<uint32_t>(std::lround(cmd.n[0] * 255)) << 24) | cmd.color;
        break;
      case GraphicsCommand::Kind::BeginBitmapFill:
      case GraphicsCommand::Kind::BeginShaderFill: {
        fillPath(fill, m, ct, current, clip);
        fill = Fill{};
        const BitmapData* bmp = cmd.bitmap.get();
        bool smooth = cmd.smooth;
        if (cmd.kind == GraphicsCommand::Kind::BeginShaderFill && cmd.shaderFill >= 0) {
          const ShaderFillState& state = graphics.shaderFill(cmd.shaderFill);
          // An input named "bitmap" replaces the command's own bitmap and smoothing; if several
          // have that name the last one wins. Any filter but Linear samples the nearest texel.
          for (const auto& in : state.inputs) {
            if (in.input && in.input->name() == "bitmap") {
              bmp = in.bitmap.get();
              smooth = in.filter == TextureFilter::Linear;
            }
          }
        }
        // The fill was reset above, so leaving here makes the following shapes unfilled. An empty
        // bitmap must not get further, since a repeating texel lookup takes the remainder by its
        // size.
        if (!bmp || bmp->width() == 0 || bmp->height() == 0) break;
        fill.kind = Fill::Kind::Texture;
        fill.bitmap = bmp;
        fill.repeat = cmd.kind == GraphicsCommand::Kind::BeginBitmapFill ? cmd.repeat : false;
        fill.smooth = smooth;
        if (cmd.hasMatrix) {
          fill.inverseFillMatrix = cmd.matrix;
          // Sampling goes from local space back to texels and so needs the inverse; a matrix
          // without one switches the fill off.
          if (!fill.inverseFillMatrix.invert()) fill.kind = Fill::Kind::None;
        }
        break;
      }
      case GraphicsCommand::Kind::EndFill:
        fillPath(fill, m, ct, current, clip);
        fill = Fill{};
        break;
      case GraphicsCommand::Kind::OverrideBlendMode:
        // Normal ends an override and brings back the inherited blend: under an object drawn with
        // Add, it returns to Add.
        current = cmd.blend == BlendMode::Normal ? blend : cmd.blend;
        break;
      case GraphicsCommand::Kind::DrawRect: {
        const double x = cmd.n[0], y = cmd.n[1], w = cmd.n[2], h = cmd.n[3];
        const double xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
        fillPolygon(fill, m, xy, 4, ct, current, clip);
        // The outline follows the fill so that the inner half of the line covers the shape's edge.
        if (line.kind == Fill::Kind::Solid) strokeOutline(line, lineThickness, xy, 4, m, ct, current, clip);
        break;
      }
      case GraphicsCommand::Kind::DrawEllipse: {
        double xy[EllipseOutline::kSegments * 2];
        EllipseOutline::write(cmd.n[0], cmd.n[1], cmd.n[2], cmd.n[3], xy);
        fillPolygon(fill, m, xy, EllipseOutline::kSegments, ct, current, clip);
        if (line.kind == Fill::Kind::Solid) {
          strokeOutline(line, lineThickness, xy, EllipseOutline::kSegments, m, ct, current, clip);
        }
        break;
      }
      case GraphicsCommand::Kind::DrawTriangles:
        drawTriangles(fill, cmd, m, ct, current, clip);
        break;
      case GraphicsCommand::Kind::DrawQuads:
        drawQuads(fill, cmd, m, ct, current, clip);
        break;
      case GraphicsCommand::Kind::LineStyle:
        lineThickness = cmd.n[0];
        line = Fill{};
        // A negative thickness means no line. Zero still draws one, as strokeLine widens it to 1.
        if (lineThickness >= 0) {
          line.kind = Fill::Kind::Solid;
          line.color = (static_cast<uint32_t>(std::lround(cmd.n[1] * 255)) << 24) | cmd.color;
        }
        break;
      case GraphicsCommand::Kind::MoveTo:
        // Each run of LineTo between two moves is a shape of its own, filled before the pen jumps.
        fillPath(fill, m, ct, current, clip);
        penX = cmd.n[0];
        penY = cmd.n[1];
        break;
      case GraphicsCommand::Kind::LineTo:
        if (fill.kind != Fill::Kind::None) {
          // MoveTo stores no point, so the first LineTo adds the pen position as well: from (0,0)
          // to (10,0) and (10,10) leaves three points, enough to fill.
          if (path_.empty()) path_.insert(path_.end(), {penX, penY});
          path_.insert(path_.end(), {cmd.n[0], cmd.n[1]});
        }
        if (line.kind == Fill::Kind::Solid) strokeLine(line, lineThickness, penX, penY, cmd.n[0], cmd.n[1], m, ct, current, clip);
        penX = cmd.n[0];
        penY = cmd.n[1];
        break;
      case GraphicsCommand::Kind::DrawCircle:
        break;  // recorded as an ellipse
    }
  }
  // A path with no EndFill after it is filled here, which also leaves path_ empty for the next
  // object.
  fillPath(fill, m, ct, current, clip);
}

// Triangulates path_ and draws the pieces. The path is cleared even when it is too short or there
// is no fill, so that old points cannot join the next shape.
void CpuRenderer::fillPath(const Fill& fill, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                           const Rectangle& clip) {
  const std::size_t points = path_.size() / 2;
  if (points >= 3 && fill.kind != Fill::Kind::None) {
    const std::vector<uint32_t>& tris = triangulator_.triangulate(path_.data(), points);
    for (std::size_t t = 0; t + 3 <= tris.size(); t += 3) {
      // The triangulator returns point indices, while path_ holds x and y in turn: point 3 is read
      // from path_[6] and path_[7].
      const double xy[6] = {path_[2 * tris[t]], path_[2 * tris[t] + 1], path_[2 * tris[t + 1]],
                            path_[2 * tris[t + 1] + 1], path_[2 * tris[t + 2]], path_[2 * tris[t + 2] + 1]};
      fillTriangle(fill, m, xy, nullptr, ct, blend, clip);
    }
  }
  path_.clear();
}

void CpuRenderer::fillPolygon(const Fill& fill, const Matrix& m, const double* xy, int count, const ColorTransform& ct,
                              BlendMode blend, const Rectangle& clip) {
  if (fill.kind == Fill::Kind::None || count < 3) return;
  // A fan from the first vertex: the shapes drawn here are convex.
  for (int i = 1; i + 1 < count; ++i) {
    // Four points give i = 1 and i = 2, so the triangles 0, 1, 2 and 0, 2, 3.
    const double tri[6] = {xy[0], xy[1], xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]};
    fillTriangle(fill, m, tri, nullptr, ct, blend, clip);
  }
}

void CpuRenderer::drawTriangles(const Fill& fill, const GraphicsCommand& cmd, const Matrix& m,
                                const ColorTransform& ct, BlendMode blend, const Rectangle& clip) {
  const FloatVector& v = *cmd.floats1;
  const std::size_t vertexCount = v.length() / 2;
  const FloatVector* uvt = cmd.floats2.get();
  // Texture coordinates too short for all the vertices are ignored altogether, and the fill matrix
  // maps the texture instead.
  const bool hasUv = uvt && fill.kind == Fill::Kind::Texture && uvt->length() >= vertexCount * 2;
  // Without indices the vertices are used in order. A remainder below three is dropped: 7 vertices
  // give triangles at t = 0 and t = 3.
  const std::size_t indexCount = cmd.ints ? cmd.ints->length() : vertexCount;
  for (std::size_t t = 0; t + 3 <= indexCount; t += 3) {
    double xy[6], uv[6];
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const int64_t idx = cmd.ints ? (*cmd.ints)[t + k] : static_cast<int64_t>(t + k);
      if (idx < 0 || static_cast<std::size_t>(idx) >= vertexCount) { valid = false; break; }  // never read past the data
      xy[2 * k] = v[2 * idx];
      xy[2 * k + 1] = v[2 * idx + 1];
      if (hasUv) {
        // Scales coordinates of 0 to 1 up to the texels fillTriangle expects: 0.5 across a bitmap
        // 64 wide is 32.
        uv[2 * k] = (*uvt)[2 * idx] * fill.bitmap->width();
        uv[2 * k + 1] = (*uvt)[2 * idx + 1] * fill.bitmap->height();
      }
    }
    if (!valid) continue;
    if (cmd.culling != TriangleCulling::None) {
      const double area = edge(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5]);
      // edge is negative for corners running clockwise with y down, the ones Negative drops.
      if ((cmd.culling == TriangleCulling::Positive && area > 0) || (cmd.culling == TriangleCulling::Negative && area < 0)) continue;
    }
    fillTriangle(fill, m, xy, hasUv ? uv : nullptr, ct, blend, clip);
  }
}

void CpuRenderer::drawQuads(const Fill& fill, const GraphicsCommand& cmd, const Matrix& m, const ColorTransform& ct,
                            BlendMode blend, const Rectangle& clip) {
  if (fill.kind != Fill::Kind::Texture) return;
  forEachQuad(cmd, m, [&](std::size_t, double rx, double ry, double rw, double rh, const Matrix& quad) {
    // A quad starts at the origin of its own matrix and is cut along the diagonal from (0,0) to
    // (rw,rh). Pixel centres on that diagonal go to one half only, by ownsEdge. The source
    // rectangle is in texels already, so it is not scaled as in drawTriangles.
    const double tl[6] = {0, 0, rw, 0, rw, rh};
    const double tluv[6] = {rx, ry, rx + rw, ry, rx + rw, ry + rh};
    const double br[6] = {0, 0, rw, rh, 0, rh};
    const double bruv[6] = {rx, ry, rx + rw, ry + rh, rx, ry + rh};
    fillTriangle(fill, quad, tl, tluv, ct, blend, clip);
    fillTriangle(fill, quad, br, bruv, ct, blend, clip);
  });
}

void CpuRenderer::strokeLine(const Fill& line, double thickness, double x0, double y0, double x1, double y1,
                             const Matrix& m, const ColorTransform& ct, BlendMode blend, const Rectangle& clip) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  // A line without length has no direction, and the division by len below would give NaN.
  if (len == 0) return;
  const double half = std::max(thickness, 1.0) / 2;
  // The line's normal at half its width: from (0,0) to (10,0) with thickness 4, half is 2 and the
  // normal (0,2), so the quad covers y from -2 to 2 and ends flush with both points.
  const double nx = -dy / len * half, ny = dx / len * half;
  const double xy[8] = {x0 + nx, y0 + ny, x1 + nx, y1 + ny, x1 - nx, y1 - ny, x0 - nx, y0 - ny};
  fillPolygon(line, m, xy, 4, ct, blend, clip);
}

void CpuRenderer::strokeOutline(const Fill& line, double thickness, const double* xy, int count, const Matrix& m,
                                const ColorTransform& ct, BlendMode blend, const Rectangle& clip) {
  for (int i = 0; i < count; ++i) {
    const int next = (i + 1) % count;  // the last edge closes the shape
    strokeLine(line, thickness, xy[2 * i], xy[2 * i + 1], xy[2 * next], xy[2 * next + 1], m, ct, blend, clip);
  }
}

bool CpuRenderer::insideClipQuads(double x, double y) const {
  for (const auto& quad : clipQuads_) {
    // Inside a convex quad: on the same side of all four edges, whichever the winding.
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
      const Point& a = quad[i];
      const Point& b = quad[(i + 1) % 4];
      const double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      // A point exactly on an edge gives 0 and counts for neither side, so the border belongs to
      // the inside.
      positive += side > 0;
      negative += side < 0;
    }
    if (positive > 0 && negative > 0) return false;
  }
  return true;
}

// Moves the corners onto the target with m, then tests the centre of each pixel in their bounding
// box. uv gives the corners' positions in texels; when it is null, a texture is placed by the fill
// matrix.
void CpuRenderer::fillTriangle(const Fill& fill, const Matrix& m, const double* xy, const double* uv,
                               const ColorTransform& ct, BlendMode blend, const Rectangle& clip) {
  if (fill.kind == Fill::Kind::None) return;
  double px[3], py[3];
  for (int k = 0; k < 3; ++k) {
    const Point p = m.transformPoint(xy[2 * k], xy[2 * k + 1]);
    px[k] = p.x;
    py[k] = p.y;
  }
  double area = edge(px[0], py[0], px[1], py[1], px[2], py[2]);
  // A flat triangle covers no pixels, and its area is a divisor below. Infinite or NaN corners
  // stop here too.
  if (area == 0 || !std::isfinite(area)) return;
  // Multiplying by sign makes the weights of inside points positive for either winding.
  const double sign = area > 0 ? 1 : -1;
  area *= sign;
  // Rounds outwards and leaves the exact test to the loop: a span from 2.6 to 5.2 visits pixels 2
  // to 5, and the centre 2.5 then fails. Clamping to the target also keeps the pixel index below
  // within the bitmap.
  const int left = clampToInt(std::floor(std::max(std::min({px[0], px[1], px[2]}), clip.x)), 0, target_.width());
  const int right = clampToInt(std::ceil(std::min(std::max({px[0], px[1], px[2]}), clip.right())), 0, target_.width());
  const int top = clampToInt(std::floor(std::max(std::min({py[0], py[1], py[2]}), clip.y)), 0, target_.height());
  const int bottom = clampToInt(std::ceil(std::min(std::max({py[0], py[1], py[2]}), clip.bottom())), 0, target_.height());

  Matrix toLocal = m;
  const bool mapByFillMatrix = fill.kind == Fill::Kind::Texture && !uv;
  if (mapByFillMatrix && !toLocal.invert()) return;
  pixel::Premultiplied solid;
  // A solid colour is the same all over the triangle, so it is transformed once, outside the loop.
  if (fill.kind == Fill::Kind::Solid) solid = pixel::premultiply(ct.isIdentity() ? fill.color : ct.apply(fill.color));
  uint32_t* pixels = target_.mutablePixels();
  const bool opaqueTarget = !target_.transparent();

  for (int y = top; y < bottom; ++y) {
    const double cy = y + 0.5;
    // The clip may begin within a pixel, so centres are tested again. The range is half open: two
    // clips that meet at y = 4.5 do not both take the row whose centre is there.
    if (cy < clip.y || cy >= clip.bottom()) continue;
    for (int x = left; x < right; ++x) {
      const double cx = x + 0.5;
      if (cx < clip.x || cx >= clip.right()) continue;
      if (!clipQuads_.empty() && !insideClipQuads(cx, cy)) continue;
      // Barycentric weights; a pixel centre exactly on a shared edge belongs to one side only.
      const double w0 = sign * edge(px[1], py[1], px[2], py[2], cx, cy);
      // Each weight is twice the area of the part opposite its corner, w0 for corner 0 and so on;
      // together they add up to area.
      const double w1 = sign * edge(px[2], py[2], px[0], py[0], cx, cy);
      const double w2 = sign * edge(px[0], py[0], px[1], py[1], cx, cy);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !ownsEdge(sign, px[1], py[1], px[2], py[2])) ||
          (w1 == 0 && !ownsEdge(sign, px[2], py[2], px[0], py[0])) ||
          (w2 == 0 && !ownsEdge(sign, px[0], py[0], px[1], py[1]))) {
        continue;
      }
      pixel::Premultiplied c = solid;
      if (fill.kind == Fill::Kind::Texture) {
        double tu, tv;
        if (uv) {
          // The weights divided by area add up to 1. At corner 1, w1 equals area and the others
          // are 0, so tu is exactly uv[2].
          tu = (w0 * uv[0] + w1 * uv[2] + w2 * uv[4]) / area;
          tv = (w0 * uv[1] + w1 * uv[3] + w2 * uv[5]) / area;
        } else {
          // Goes back in two steps, from the target pixel to local space and from there to texels.
          const Point local = toLocal.transformPoint(cx, cy);
          const Point t = fill.inverseFillMatrix.transformPoint(local.x, local.y);
          tu = t.x;
          tv = t.y;
        }
        c = transformed(sampleTexture(*fill.bitmap, tu, tv, fill.repeat, fill.smooth || smoothing_), ct);
      }
      uint32_t& out = pixels[static_cast<std::size_t>(y) * target_.width() + x];
      out = pixel::blend(out, c, blend);
      // A bitmap without transparency keeps its alpha byte full, whatever the blend returned.
      if (opaqueTarget) out |= 0xFF000000u;
    }
  }
}

}  // namespace display
