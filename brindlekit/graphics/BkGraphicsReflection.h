#pragma once
// Makes the cached graphic, frames, frame collections (their types, tile
// frames, atlas frames) and the atlas packing node reachable by name: fields,
// properties whose writes by name run the setters, operations and statics.
namespace brindlekit {

class BkGraphicsReflection {
 public:
  // A second call does nothing.
  static void registerClasses();
};

}  // namespace brindlekit
