#include "display/text/TextFormat.h"

namespace display {

namespace {
template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}
}  // namespace

void TextFormat::merge(const TextFormat& o) {
  take(font, o.font);
  take(size, o.size);
  take(color, o.color);
  take(bold, o.bold);
  take(italic, o.italic);
  take(underline, o.underline);
  take(url, o.url);
  take(target, o.target);
  take(align, o.align);
  take(leftMargin, o.leftMargin);
  take(rightMargin, o.rightMargin);
  take(indent, o.indent);
  take(leading, o.leading);
  take(letterSpacing, o.letterSpacing);
}

rt::Ref<TextFormat> TextFormat::clone() const {
  auto copy = rt::make<TextFormat>();
  copy->merge(*this);
  return copy;
}

}  // namespace display
