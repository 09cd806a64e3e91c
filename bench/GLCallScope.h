#pragma once
// Splits a GL benchmark's main-thread time into its own code and the
// driver's work. A software GL driver works on the calling thread inside its
// entry points: copies in buffer uploads, vertex processing and binning in
// draw calls. The benchmark binary defines the upload, draw and clear entry
// points the display layer calls; each passes the call on to the system GL
// library's own function. While a GLCallScope is alive on the thread they
// either time each call (thread CPU time, added to the scope) or leave the
// draws and clears out altogether, so what is left is the caller's own work,
// its uploads and its state calls.
#include <cstdint>

namespace bench {

class GLCallScope {
 public:
  enum class Draws { Timed, Skipped };
  enum class Kind { Upload, Draw };

  explicit GLCallScope(Draws draws) noexcept;
  ~GLCallScope();
  GLCallScope(const GLCallScope&) = delete;
  GLCallScope& operator=(const GLCallScope&) = delete;

  // Time inside upload calls (buffer data, sub-data, map, flush, unmap) and
  // inside draw and clear calls; both 0 while draws are skipped.
  double uploadSeconds() const noexcept { return seconds_[0]; }
  double drawSeconds() const noexcept { return seconds_[1]; }
  uint64_t timedCalls() const noexcept { return timedCalls_; }

  // For the entry points: the scope alive on this thread, if any.
  static GLCallScope* current() noexcept;
  bool skipsDraws() const noexcept { return draws_ == Draws::Skipped; }
  bool times() const noexcept { return draws_ == Draws::Timed; }
  void add(Kind kind, double seconds) noexcept;

 private:
  GLCallScope* outer_;
  Draws draws_;
  double seconds_[2] = {0, 0};
  uint64_t timedCalls_ = 0;
};

}  // namespace bench
