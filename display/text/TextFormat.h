/*
 * Holds text formatting as optionals, so that unset differs from false or zero: merging bold =
 * false turns bold off, while an unset bold leaves the target as it was. A partial format can thus
 * be laid over a fuller one. A property added here must also be added to merge, which clone relies
 * on.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace display {

// The layout shifts lines for Center, Right and End only; the others stay at the left inset.
enum class TextFormatAlign : uint8_t { Left, Center, Right, Justify, Start, End };

// Character and paragraph formatting. Every property is optional: applying a
// format changes only the properties that are set.
class TextFormat : public rt::Object {
 public:
  TextFormat() = default;
  // Takes no letterSpacing, which has to be assigned afterwards.
  explicit TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                      std::optional<uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
                      std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
                      std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
                      std::optional<TextFormatAlign> align = std::nullopt,
                      std::optional<double> leftMargin = std::nullopt, std::optional<double> rightMargin = std::nullopt,
                      std::optional<double> indent = std::nullopt, std::optional<double> leading = std::nullopt)
      : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), underline(underline),
        url(std::move(url)), target(std::move(target)), align(align), leftMargin(leftMargin),
        rightMargin(rightMargin), indent(indent), leading(leading) {}

  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<uint32_t> color;  // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<TextFormatAlign> align;
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  // Added to leftMargin on a paragraph's first line only.
  std::optional<double> indent;
  // The largest in a line is added to that line's height.
  std::optional<double> leading;
  std::optional<double> letterSpacing;

  // Copies into this format every property that is set in `other`; whether
  // that changed any.
  bool merge(const TextFormat& other);
  rt::Ref<TextFormat> clone() const;
};

}  // namespace display
