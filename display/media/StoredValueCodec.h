#pragma once
// What a stored object's data becomes in its JSON file and back, so a value
// reads back as the kind it was written: plain JSON would turn a string map
// into an anonymous object, a whole-valued Float into an Int and NaN or an
// infinity into null.
//
// Those three are written as one-field marker objects:
//   {"$map": {...}}        a string map
//   {"$float": "2"}        a Float JSON would not keep ("2", "-0", "NaN",
//                          "Infinity", "-Infinity"; shortest round-trip text)
//   {"$object": {...}}     an anonymous object that itself looks like a marker
// Everything else is plain JSON, so files written before the markers existed
// still load as they did.
#include "runtime/Dynamic.h"

namespace display {

class StoredValueCodec {
 public:
  // Throws rt::Error for a structure that contains itself or nests deeper
  // than the JSON reader accepts back (so what is written can be read).
  static rt::Dynamic encode(const rt::Dynamic& value);
  // The inverse of encode on parsed JSON; markers with the wrong content are
  // kept as the plain objects they are.
  static rt::Dynamic decode(const rt::Dynamic& value);
};

}  // namespace display
