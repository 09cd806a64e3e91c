#include "host/X11EventTimes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

namespace host {

X11EventTimes::X11EventTimes() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

double X11EventTimes::unwrap(uint32_t serverMs) const {
  // The server counts in 32 bits: near the last time seen, either way.
  return lastServerUnwrappedMs_ + static_cast<int32_t>(serverMs - lastServerMs_);
}

double X11EventTimes::toApplicationMs(uint32_t serverMs) const {
  if (!upperKnown_) return kNoTime;
  // Above the lower bound by the millisecond a server time rounds away.
  const double offset = std::max(upperMs_, lowerMs_ + 1);
  return unwrap(serverMs) + offset;
}

void X11EventTimes::bound(uint32_t serverMs, double receivedAtMs) {
  const double server = upperKnown_ ? unwrap(serverMs) : serverMs;
  lastServerMs_ = serverMs;
  lastServerUnwrappedMs_ = server;
  const double upper = receivedAtMs - server;
  if (!upperKnown_ || upper < upperMs_) upperMs_ = upper;
  upperKnown_ = true;
}

bool X11EventTimes::take(const SDL_Event& event, double receivedAtMs) {
  if (event.type != SDL_SYSWMEVENT) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (!message || message->subsystem != SDL_SYSWM_X11) return true;
  const XEvent& x = message->msg.x11.event;
  switch (x.type) {
    case KeyPress:
    case KeyRelease:
      bound(static_cast<uint32_t>(x.xkey.time), receivedAtMs);
      pendingKeyMs_ = toApplicationMs(static_cast<uint32_t>(x.xkey.time));
      break;
    case ButtonPress:
    case ButtonRelease:
      bound(static_cast<uint32_t>(x.xbutton.time), receivedAtMs);
      break;
    case MotionNotify:
      bound(static_cast<uint32_t>(x.xmotion.time), receivedAtMs);
      break;
    case PropertyNotify:
      bound(static_cast<uint32_t>(x.xproperty.time), receivedAtMs);
      if (probeAtom_ && x.xproperty.atom == probeAtom_ && !std::isnan(probeSentAtMs_)) {
        // Changed at or after the probe was sent.
        const double lower = probeSentAtMs_ - unwrap(static_cast<uint32_t>(x.xproperty.time)) - 1;
        lowerMs_ = std::max(lowerMs_, lower);
        // A server clock slower than the application's moves the offset up,
        // past an old upper bound: the probe's bound wins.
        if (lowerMs_ > upperMs_) upperMs_ = lowerMs_ + 1;
        probeSentAtMs_ = kNoTime;
      }
      break;
    default:
      break;
  }
#endif
  return true;
}

double X11EventTimes::takeKeyTimeMs() {
  const double time = pendingKeyMs_;
  pendingKeyMs_ = kNoTime;
  return time;
}

void X11EventTimes::probeIfDue(double nowMs, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window || std::isnan(nowMs) || nowMs < nextProbeMs_) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  nextProbeMs_ = nowMs + kProbeEveryMs;
  Display* display = info.info.x11.display;
  if (!probeAtom_) probeAtom_ = XInternAtom(display, "_BEATWICK_TIME_PROBE", False);
  const unsigned char value = 0;
  probeSentAtMs_ = nowMs;
  XChangeProperty(display, info.info.x11.window, probeAtom_, XA_INTEGER, 8, PropModeReplace, &value, 1);
  XFlush(display);
#endif
}

}  // namespace host
