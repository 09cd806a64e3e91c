#pragma once
// Makes the colour value and the colour-transform utilities reachable by name.
// A colour is a 32-bit ARGB integer, so its operations are registered as
// functions of the class taking the colour as their first argument; the
// operations that change a colour (setters, `setRGB`...) return the changed
// value, since an integer passed by name cannot be changed in place.
// A colour transform is any object with the eight multipliers and offsets.
namespace brindlekit {

class BkColorReflection {
 public:
  // A second call does nothing.
  static void registerClasses();
};

}  // namespace brindlekit
