#pragma once
// Reading the screen position of a pointer (a touch, the mouse): its
// screenX and screenY, whether the input type keeps them as fields or as
// accessors.
namespace brindlekit {

template <class Pointer>
double pointerScreenX(const Pointer& pointer) {
  if constexpr (requires { pointer.screenX(); }) {
    return static_cast<double>(pointer.screenX());
  } else {
    return static_cast<double>(pointer.screenX);
  }
}

template <class Pointer>
double pointerScreenY(const Pointer& pointer) {
  if constexpr (requires { pointer.screenY(); }) {
    return static_cast<double>(pointer.screenY());
  } else {
    return static_cast<double>(pointer.screenY);
  }
}

// The mouse's screen position (BkG.mouse's screenX and screenY), read as a
// pointer; (0, 0) while the registry has no mouse.
struct BkMouseScreenPosition {
  double screenX = 0;
  double screenY = 0;
  static BkMouseScreenPosition current();
};

}  // namespace brindlekit
