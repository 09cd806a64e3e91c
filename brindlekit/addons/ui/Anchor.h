#pragma once
// Where one object goes beside another, each axis on its own. Anchors are
// shared by reference (a tooltip, its manager and a registered tooltip's
// data may hold the same one), so a flip in place is seen by every holder.
#include <optional>
#include <string>

#include "brindlekit/addons/ui/AnchorPoint.h"
#include "brindlekit/util/IBkDestroyable.h"

namespace brindlekit {

class BkObject;

class Anchor : public rt::Object, public IBkDestroyable {
 public:
  using Side = std::optional<std::string>;

  static inline const std::string LEFT = "left";
  static inline const std::string RIGHT = "right";
  static inline const std::string TOP = "top";
  static inline const std::string BOTTOM = "bottom";
  static inline const std::string CENTER = "center";
  static inline const std::string UNKNOWN = "unknown";

  Anchor(double xOffset, double yOffset, Side xSide, Side ySide, Side xFlush, Side yFlush);

  // Moves the thing to its anchored place beside the destination (through
  // its position setters, so a group moves with its members).
  void anchorThing(BkObject& thing, BkObject& destination) const;
  // The mirror image on the chosen axes, written into the target when one is
  // given (the anchor itself included) and returned.
  rt::Ref<Anchor> getFlipped(bool flipX, bool flipY, rt::Ref<Anchor> target = nullptr) const;
  static Side flipAnchorSide(const Side& value);
  rt::Ref<Anchor> clone() const;
  void destroy() override;

  rt::Ref<AnchorPoint> x;
  rt::Ref<AnchorPoint> y;
};

}  // namespace brindlekit
