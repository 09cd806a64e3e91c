#pragma once

namespace display {

// Measurements of one laid-out line of a text field, in pixels.
struct TextLineMetrics {
  double x = 0;  // left edge of the line's text within the field
  double width = 0;
  double height = 0;  // ascent + descent + leading
  double ascent = 0;
  double descent = 0;
  double leading = 0;
};

}  // namespace display
