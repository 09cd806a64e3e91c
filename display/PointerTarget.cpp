/*
 * Finds the display object under a stage point by searching the tree from the topmost child down,
 * then moves the result up to the ancestor that should take the press. The same content box serves
 * this search and the measuring of an object together with its children. The search keeps no
 * state; tracking does, holding a reference to the last object seen so that events go out only
 * when a different one is passed in.
 */
#include "display/PointerTarget.h"

#include <algorithm>

#include "display/Bitmap.h"
#include "display/Graphics.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"
#include "display/text/TextField.h"

namespace display {

namespace {

// Right and bottom edges are outside: of two boxes that meet at x = 10, only the right one takes a
// point there.
bool containsPoint(const Rectangle& r, const Point& p) {
  return p.x >= r.x && p.x < r.right() && p.y >= r.y && p.y < r.bottom();
}

// Sprites that turned mouse input off for themselves and their children are
// passed through, as the pointer images that follow the mouse are.
bool ignoresMouse(const DisplayObject& object) {
  const auto* sprite = dynamic_cast<const Sprite*>(&object);
  return sprite && !sprite->mouseEnabled && !sprite->mouseChildren;
}

// The deepest visible object under the stage point, children before their
// container's own drawing, the last child (drawn on top) first.
DisplayObject* deepestAt(DisplayObject& object, double stageX, double stageY) {
  if (!object.visible() || ignoresMouse(object)) return nullptr;
  const Point local = object.globalToLocal(Point(stageX, stageY));
  // Tested before the children, in the object's own coordinates, so a point outside the clip rules
  // out the whole subtree.
  if (auto clip = object.scrollRect(); clip && !containsPoint(*clip, local)) return nullptr;
  if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
    const auto& children = container->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (DisplayObject* found = deepestAt(**it, stageX, stageY)) return found;
    }
  }
  auto content = PointerTarget::contentBounds(object);
  return content && containsPoint(*content, local) ? &object : nullptr;
}

// Pictures are not controls: a press on a bitmap is a press on the sprite
// that holds it; a sprite that keeps its children from the mouse takes
// their presses itself.
DisplayObject* interactiveTarget(DisplayObject* found) {
  if (dynamic_cast<Bitmap*>(found) && found->parent()) found = found->parent();
  for (DisplayObject* o = found->parent(); o; o = o->parent()) {
    const auto* sprite = dynamic_cast<const Sprite*>(o);
    // The walk goes on to the root, so the outermost sprite with mouseChildren off wins over
    // nearer ones.
    if (sprite && !sprite->mouseChildren) found = o;
  }
  return found;
}

// An empty optional takes the first box as it is, which keeps the origin from being counted in.
void include(std::optional<Rectangle>& into, const Rectangle& r) {
  if (!into) {
    into = r;
    return;
  }
  const double left = std::min(into->x, r.x), top = std::min(into->y, r.y);
  const double right = std::max(into->right(), r.right()), bottom = std::max(into->bottom(), r.bottom());
  into->setTo(left, top, right - left, bottom - top);
}

// All four corners are needed because a matrix may rotate: a 10 by 20 box at the origin, turned by
// 90 degrees, becomes x -20, y 0, width 20, height 10.
Rectangle transformed(const Rectangle& r, const Matrix& m) {
  const Point corners[] = {m.transformPoint(r.x, r.y), m.transformPoint(r.right(), r.y),
                           m.transformPoint(r.x, r.bottom()), m.transformPoint(r.right(), r.bottom())};
  std::optional<Rectangle> box;
  for (const Point& p : corners) include(box, Rectangle(p.x, p.y, 0, 0));
  return *box;
}

}  // namespace

DisplayObject* PointerTarget::hit(Stage& stage, double stageX, double stageY) {
  const auto& children = stage.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (DisplayObject* found = deepestAt(**it, stageX, stageY)) return interactiveTarget(found);
  }
  return &stage;
}

std::optional<Rectangle> PointerTarget::contentBounds(const DisplayObject& object) {
  if (const auto* field = dynamic_cast<const TextField*>(&object)) {
    return Rectangle(0, 0, field->width(), field->height());
  }
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&object)) {
    if (!bitmap->bitmapData) return std::nullopt;
    return Rectangle(0, 0, bitmap->bitmapData->width(), bitmap->bitmapData->height());
  }
  const Graphics* graphics = object.drawnGraphics();
  if (!graphics || graphics->bounds().isEmpty()) return std::nullopt;
  return graphics->bounds();
}

std::optional<Rectangle> PointerTarget::boundsInParent(const DisplayObject& object) {
  std::optional<Rectangle> own = contentBounds(object);
  if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children()) {
      // Hidden children add nothing, but the visibility of the object first asked about is not
      // checked.
      if (!child->visible()) continue;
      if (auto inner = boundsInParent(*child)) include(own, *inner);
    }
  }
  if (!own) return std::nullopt;
  return transformed(*own, object.localMatrix());
}

void PointerTarget::track(Stage& stage, DisplayObject* under, double stageX, double stageY) {
  // The stage counts as no object, so it gets neither event from here.
  if (under == &stage) under = nullptr;
  if (under == over_.get()) return;
  rt::Ref<DisplayObject> left = std::move(over_);
  // Set before any event goes out, so a listener that calls back in here compares against the new
  // object. The local reference holds the old one through its dispatch.
  over_ = rt::refOf(under);
  // An object taken off the stage in the meantime is dropped without a mouseOut.
  if (left && left->stage()) {
    MouseEvent out(MOUSE_OUT, stageX, stageY);
    left->dispatchEvent(out);
  }
  if (under) {
    MouseEvent overEvent(MOUSE_OVER, stageX, stageY);
    under->dispatchEvent(overEvent);
  }
}

void PointerTarget::leave(Stage& stage) { track(stage, nullptr, stage.mouseX(), stage.mouseY()); }

}  // namespace display
