#pragma once
// Turns vector drawing into pixels with the display layer's CPU renderer.
// Smooth art is drawn at a multiple of its size and averaged down (the
// renderer fills polygons without edge smoothing); pixel art is drawn 1:1.
#include <cstdint>
#include <functional>
#include <string>

#include "display/BitmapData.h"
#include "tools/assetpack/Pen.h"

namespace assetpack {

using DrawFn = std::function<void(Pen&)>;

// A width x height bitmap with `draw` rendered into it (coordinates in output pixels).
rt::Ref<display::BitmapData> renderArt(int width, int height, const DrawFn& draw, int supersample = 3);

struct TextStyle {
  std::string family = "DejaVu Sans";
  double size = 48;
  uint32_t color = 0xFFFFFFFFu;
  bool bold = true;
  uint32_t outlineColor = 0;  // 0: no outline
  double outlineWidth = 0;
};

// Draws one line of text with its box's top-left at (x, y); returns its width.
// Text goes through the shared font registry, so calls are serialised.
double drawText(display::BitmapData& target, const std::string& text, double x, double y, const TextStyle& style);
// The width and height a line of text takes.
void measureText(const std::string& text, const TextStyle& style, double& width, double& height);

// A copy with every colour moved toward grey and tinted (miss poses, dim variants).
rt::Ref<display::BitmapData> tinted(const display::BitmapData& source, uint32_t rgb, double amount);

// Copies `source` scaled by an integer factor with no smoothing.
rt::Ref<display::BitmapData> scaledNearest(const display::BitmapData& source, int factor);

}  // namespace assetpack
