#pragma once
// Dates input on an X11 display by the X server's own time of each event
// rather than by when the loop took it off SDL's queue (SDL stamps an X key
// only when its queue is pumped, which a frame being drawn holds up).
//
// The server's clock is mapped onto the application's through bounds: an
// event taken off the queue at time t happened at t or before (an upper
// bound of the offset), and a property change this class sends at time t0
// and sees answered at t1 happened between them (both bounds, from its
// notification's server time). The offset used is the tightest upper bound,
// kept above the lower one. A probe is made at once and then every
// kProbeEveryMs: it waits for the server's answer (one round trip), because
// the events the game takes while it draws are taken late, and until one is
// taken soon after it happened their bound alone would date keys late by as
// much. Server times are whole milliseconds, so a date is good to about one
// millisecond.
//
// Off X11 (another video driver, no window) nothing is dated here and keys
// keep SDL's own stamps.
#include <cstdint>
#include <limits>

union SDL_Event;

struct SDL_Window;

namespace host {

class Application;

class X11EventTimes {
 public:
  static constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();
  static constexpr double kProbeEveryMs = 2000;

  // Asks SDL for the window system's own events.
  X11EventTimes();

  // A window-manager event taken off the queue at `receivedAtMs`. True when
  // it was one (it carries nothing else for the game).
  bool take(const SDL_Event& event, double receivedAtMs);
  // The time of the key event that SDL delivers next, when the window system
  // dated it; NaN otherwise. Taken once.
  double takeKeyTimeMs();
  // Renews the bounds when a probe is due (after the events were taken), by
  // a property change on `window` as it is now (a window reopened without GL
  // is another X window, and the one closed takes no more requests), sent at
  // `nowMs` and its answer dated on `application`'s clock.
  void probeIfDue(double nowMs, SDL_Window* window, const Application& application);
  // A property change sent at `sentAtMs` and answered by `answeredAtMs` that
  // the server dated `serverMs`.
  void boundByProbe(double sentAtMs, double answeredAtMs, uint32_t serverMs);

  // The application time of server time `serverMs` (no wrap in between).
  double toApplicationMs(uint32_t serverMs) const;
  bool mapped() const { return upperKnown_; }

 private:
  void bound(uint32_t serverMs, double receivedAtMs);
  double unwrap(uint32_t serverMs) const;

  unsigned long probeAtom_ = 0;
  double nextProbeMs_ = 0;
  bool upperKnown_ = false;
  double upperMs_ = 0;  // application time minus server time: at most this
  double lowerMs_ = -std::numeric_limits<double>::infinity();  // and more than this
  uint32_t lastServerMs_ = 0;
  double lastServerUnwrappedMs_ = 0;
  double pendingKeyMs_ = kNoTime;
};

}  // namespace host
