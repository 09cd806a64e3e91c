#pragma once
// Memory hints for the frame's member walks. A group holds its members as
// separate heap objects, each pointing at more (points, frames, the
// animation controller); walking thousands of them is bound by the wait for
// memory, not by the work. Asking for the next members' memory a few
// members ahead lets those waits overlap with the work on earlier members.
// Hints never change a value and never fault, whatever the address.
//
// Every size and field offset here is known when the caller is compiled,
// so each helper comes out as a short run of hint instructions, with no
// loop: the walks give these hints for every member of every frame, and a
// loop over lines cost more than the hints themselves.
#include <cstddef>
#include <cstdint>

namespace brindlekit {

inline constexpr std::size_t kPrefetchLine = 64;

// One hint for the line of the byte `offset` bytes after `base`, kept in
// every cache level. The address is worked out as a number and never read
// through, and a hint never faults, so a null base is fine (its hint is
// merely wasted) and callers need no test for null. On x86-64 it is
// written out as the instruction itself: with the compiler's prefetch
// built-in, GCC 12 kept 34 of the walks' 89 hint instructions (none of the
// read-once ones) and the engine's part of a sprite-scene frame took 21-56%
// longer (BM_SpritePathEngine, Release, medians of 3). The "p" operand lets the offset
// fold into the instruction's address.
[[gnu::always_inline]] inline void hintLine(const void* base, std::uintptr_t offset = 0) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(base) + offset;
#if defined(__x86_64__)
  asm volatile("prefetcht0 %a0" : : "p"(address));
#else
  __builtin_prefetch(reinterpret_cast<const void*>(address));
#endif
}

// As hintLine, for a line read once and not written: it is not kept in the
// outer caches, which leaves room there for lines that are read again.
[[gnu::always_inline]] inline void hintLineOnce(const void* base, std::uintptr_t offset = 0) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(base) + offset;
#if defined(__x86_64__)
  asm volatile("prefetchnta %a0" : : "p"(address));
#else
  __builtin_prefetch(reinterpret_cast<const void*>(address), 0, 0);
#endif
}

// Asks for every line that the `kBytes` bytes at `start` touch, wherever
// `start` lies: the line of every 64th byte from the start, and the line of
// the last byte (which may be one of those again; asking twice costs
// nothing).
template <std::size_t kBytes>
[[gnu::always_inline]] inline void prefetchSpan(const void* start) {
  static_assert(kBytes > 0);
  constexpr std::size_t kLines = (kBytes + kPrefetchLine - 1) / kPrefetchLine;
#pragma GCC unroll 32
  for (std::size_t line = 0; line < kLines; ++line) hintLine(start, line * kPrefetchLine);
  hintLine(start, kBytes - 1);
}

// Asks for the lines of the fields from `first` up to the end of `last`, of
// an object of a class that starts on a line (declared alignas(64)) and
// declares those fields in that order. The offsets fold to constants, and
// so does which of the object's lines the span covers.
template <class Object, class First, class Last>
[[gnu::always_inline]] inline void prefetchFields(const Object* object, const First* first, const Last* last) {
  static_assert(alignof(Object) % kPrefetchLine == 0, "the object's lines are only known when it starts on one");
  const char* base = reinterpret_cast<const char*>(object);
  const std::ptrdiff_t from =
      (reinterpret_cast<const char*>(first) - base) & ~static_cast<std::ptrdiff_t>(kPrefetchLine - 1);
  const std::ptrdiff_t to = reinterpret_cast<const char*>(last + 1) - base;
  constexpr std::ptrdiff_t kMostLines = (sizeof(Object) + kPrefetchLine - 1) / kPrefetchLine;
  // A bounded loop, unrolled, whose tests fold away: one hint is left per
  // line of the span.
#pragma GCC unroll 32
  for (std::ptrdiff_t line = 0; line < kMostLines; ++line) {
    const std::ptrdiff_t at = from + line * static_cast<std::ptrdiff_t>(kPrefetchLine);
    if (at < to) hintLine(base, static_cast<std::uintptr_t>(at));
  }
}

// Asks for the whole of each object (of its static type); a null one costs
// its hints only.
template <class... Objects>
[[gnu::always_inline]] inline void prefetchObjects(const Objects*... objects) {
  (prefetchSpan<sizeof(Objects)>(objects), ...);
}

// Asks for the line of a point's coordinates only, for a point whose
// coordinates are read and nothing else (no call, no type test): they are
// the point's last fields, so its last byte lies in their line.
template <class Point>
[[gnu::always_inline]] inline void prefetchCoordinates(const Point* point) {
  hintLine(point, sizeof(Point) - 1);
}
// As prefetchCoordinates, for values read once in the pass and not written
// (see hintLineOnce).
template <class Point>
[[gnu::always_inline]] inline void prefetchCoordinatesOnce(const Point* point) {
  hintLineOnce(point, sizeof(Point) - 1);
}

}  // namespace brindlekit
