#pragma once
// The point a sprite turns and measures from: its position plus its origin.
// Works on anything with x, y and an `origin` point (BkSprite and its kin).
namespace brindlekit {

template <class Sprite>
double worldOriginX(const Sprite& sprite) {
  return sprite.x + sprite.origin->x();
}

template <class Sprite>
double worldOriginY(const Sprite& sprite) {
  return sprite.y + sprite.origin->y();
}

}  // namespace brindlekit
