#pragma once
// Memory hints for the frame's member walks. A group holds its members as
// separate heap objects, each pointing at more (points, frames, the
// animation controller); walking thousands of them is bound by the wait for
// memory, not by the work. Asking for the next members' memory a few
// members ahead lets those waits overlap with the work on earlier members.
// Hints never change a value and never fault, whatever the address.
#include <cstddef>
#include <cstdint>

namespace brindlekit {

// Asks for every cache line [object, object + bytes) touches.
inline void prefetchBytes(const void* object, std::size_t bytes) {
  if (!object || bytes == 0) return;
  constexpr std::uintptr_t kLine = 64;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(object);
  const std::uintptr_t end = start + bytes;
  for (std::uintptr_t line = start & ~(kLine - 1); line < end; line += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

// Asks for the lines of the fields from `first` up to the end of `last`, of
// one object whose fields are declared in that order.
template <class First, class Last>
inline void prefetchFields(const First* first, const Last* last) {
  prefetchBytes(first, static_cast<std::size_t>(reinterpret_cast<const char*>(last + 1) -
                                                reinterpret_cast<const char*>(first)));
}

// Asks for the whole of each non-null object (of its static type).
template <class... Objects>
inline void prefetchObjects(const Objects*... objects) {
  (prefetchBytes(objects, sizeof(Objects)), ...);
}

// Asks for the line of a point's coordinates only, for a point whose
// coordinates are read and nothing else (no call, no type test): they are
// the point's last fields, so its last byte lies in their line.
template <class Point>
inline void prefetchCoordinates(const Point* point) {
  if (point) __builtin_prefetch(reinterpret_cast<const char*>(point) + sizeof(Point) - 1);
}
// As prefetchCoordinates, for values read once in the pass and not written:
// the line is asked for without keeping it in the outer caches, which leaves
// room there for the lines that the code after the walk reads again.
template <class Point>
inline void prefetchCoordinatesOnce(const Point* point) {
  if (point) __builtin_prefetch(reinterpret_cast<const char*>(point) + sizeof(Point) - 1, 0, 0);
}

}  // namespace brindlekit
