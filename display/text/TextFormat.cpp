/*
 * Merges formats property by property, and builds a copy by merging into a blank format.
 */
#include "display/text/TextFormat.h"

namespace display {

namespace {
// An unset source never clears a value, and one equal to the present value reports no change.
template <class T>
bool take(std::optional<T>& into, const std::optional<T>& from) {
  if (!from || into == from) return false;
  into = from;
  return true;
}
}  // namespace

bool TextFormat::merge(const TextFormat& o) {
  // `|=` runs each take, where `||` would stop copying after the first change.
  bool changed = false;
  changed |= take(font, o.font);
  changed |= take(size, o.size);
  changed |= take(color, o.color);
  changed |= take(bold, o.bold);
  changed |= take(italic, o.italic);
  changed |= take(underline, o.underline);
  changed |= take(url, o.url);
  changed |= take(target, o.target);
  changed |= take(align, o.align);
  changed |= take(leftMargin, o.leftMargin);
  changed |= take(rightMargin, o.rightMargin);
  changed |= take(indent, o.indent);
  changed |= take(leading, o.leading);
  changed |= take(letterSpacing, o.letterSpacing);
  return changed;
}

rt::Ref<TextFormat> TextFormat::clone() const {
  // A property left out of merge would be lost here too.
  auto copy = rt::make<TextFormat>();
  copy->merge(*this);
  return copy;
}

}  // namespace display
