#include "host/X11EventTimes.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

#include "host/Application.h"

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

void X11EventTimes::boundByProbe(double sentAtMs, double answeredAtMs, uint32_t serverMs) {
  // Answered at or before answeredAtMs: an upper bound like any event's.
  bound(serverMs, answeredAtMs);
  // Changed at or after it was sent, less the millisecond the server's time
  // rounds away.
  lowerMs_ = std::max(lowerMs_, sentAtMs - unwrap(serverMs) - 1);
  // A server clock slower than the application's moves the offset up, past
  // an old upper bound: the probe's bound wins.
  if (lowerMs_ > upperMs_) upperMs_ = lowerMs_ + 1;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct ProbeMatch {
  ::Window window;
  Atom atom;
};

// Picks the probe's own notification out of the queue, leaving every other
// event (the video layer reads the window's other property changes) in place.
Bool isProbeAnswer(Display*, XEvent* event, XPointer match) {
  const auto* probe = reinterpret_cast<const ProbeMatch*>(match);
  return event->type == PropertyNotify && event->xproperty.window == probe->window &&
         event->xproperty.atom == probe->atom;
}

}  // namespace
#endif

void X11EventTimes::probeIfDue(double nowMs, SDL_Window* window, const Application& application) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window || std::isnan(nowMs) || nowMs < nextProbeMs_) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  nextProbeMs_ = nowMs + kProbeEveryMs;
  Display* display = info.info.x11.display;
  if (!probeAtom_) probeAtom_ = XInternAtom(display, "_BEATWICK_TIME_PROBE", False);
  const unsigned char value = 0;
  const double sentAtMs = application.timeMs();
  XChangeProperty(display, info.info.x11.window, probeAtom_, XA_INTEGER, 8, PropModeReplace, &value, 1);
  // The server sends the notification before it answers the sync.
  XSync(display, False);
  const double answeredAtMs = application.timeMs();
  ProbeMatch match{info.info.x11.window, static_cast<Atom>(probeAtom_)};
  XEvent answer;
  if (XCheckIfEvent(display, &answer, isProbeAnswer, reinterpret_cast<XPointer>(&match))) {
    boundByProbe(sentAtMs, answeredAtMs, static_cast<uint32_t>(answer.xproperty.time));
  }
#else
  (void)nowMs;
  (void)window;
  (void)application;
#endif
}

}  // namespace host
