// How play judges a press made the moment a note's art covers its receptor,
// as a player sees it: Wobbet's music and tempo with one player's note every
// 347.3 ms, played through the application's own frame loop in a real window
// under the X server (DISPLAY, e.g. Xvfb). Nothing is taken from the game's
// drawing: a thread of its own, on its own X connection, reads the column
// through the next note's receptor from the window's pixels over and over,
// finds the receptor's art and the note's art in it by their colours (a
// note's art cut short by the rating popping up over its lane is not taken
// as seen: its run's middle is not the art's), and
// sends the key through the X server's test extension the moment the note's
// art covers its receptor (where the line through the frames seen so far puts
// it, as an eye follows a moving note; the first frame showing it there comes
// up to a frame later), then lets it go 40 ms later. A frame counts as seen
// half-way through the read that first showed it (the server reads the
// pixels between the request and its answer).
//
// Counters, per window (GL or software), frame rate and vsync:
//   offset_mean_ms, offset_sd_ms, offset_worst_ms: the judged offsets (the
//     song time play rated a press at, minus its note's time; late positive).
//   screen_lag_mean_ms, screen_lag_sd_ms: how far the song time a frame shows
//     (read from its note's place in the pixels) is behind the song clock at
//     the moment those pixels were seen.
//   sent_at_song_mean_ms, sent_at_song_sd_ms: the song clock's reading when
//     each key was sent, minus its note's time: what the screen showed the
//     watcher, before the key's own way.
//   late_sends: presses sent more than 0.5 ms after their moment (the
//     watcher's reads held up by a busy server past it).
//   frame_step_ms: from the moment of cover to the first frame seen with the
//     note at or past its receptor (what pressing on that frame would add).
//   key_lag_mean_ms, key_lag_worst_ms: each press's dated time minus when it
//     was sent; key_server_mean_ms and key_server_worst_ms the part that is
//     the X server's (send to the server's own time of the key, that time
//     mapped onto the host's clock through property changes of the watcher's
//     own), key_game_mean_ms and key_game_worst_ms the rest.
//   net_offset_mean_ms, net_offset_sd_ms, net_offset_worst_ms: each judged
//     offset less the harness's own lateness, as a real keyboard would have
//     it (its press dated by the window system when it happens): less how
//     long after the moment of cover the X server took the key (the
//     watcher's sending late, then send to the server's time of the key),
//     which leaves what the screen and the game add. Only while every press
//     was judged a hit and each has its server time (pairs in order);
//     net_presses says how many. The server's times are whole milliseconds,
//     mapped through the probes' bounds: each is within about a millisecond.
//     The offset_* counters stay the raw figures, harness included.
//   net_lane_low_ms, net_lane_high_ms: the lowest and the highest of the
//     four lanes' mean net offsets: apart by more than their presses' spread
//     allows, a lane's art is drawn off its receptor's (px_per_ms turns the
//     milliseconds into pixels).
//   frame_lead_mean_ms: how long each frame took from its start to the
//     return of its swap, as the loop measures it; frame_lead_miss_sd_ms and
//     frame_lead_miss_worst_ms: that less the lead play placed the frame's
//     notes by (the loop's mean over the recent frames). This is the game's
//     own share of screen_lag_sd_ms; the rest is when the watcher sees a
//     frame after it is shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/OffGridPlay.h"
#include "bench/OffsetCounters.h"
#include "bench/PackCharts.h"
#include "bench/PlayEngineScope.h"
#include "bench/ThreadClock.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "host/ApplicationListener.h"
#include "host/KeyboardEvent.h"
#include "host/Window.h"
#include "source/play/PlayState.h"
#include "source/song/Conductor.h"
#include "tools/assetpack/NoteArt.h"
// Last: the X headers' macros (Bool, None, Status) would rename the above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace screenjudged {

using beatwick::Conductor;
using beatwick::PlayState;

using namespace bench::offgrid;

constexpr double kFirstNoteMs = 1200;
constexpr int kMostFramesBeforePlay = 240 * 30;
// The column read through a receptor: from above it to well below it, where
// a note comes from (notes rise towards receptors at the top).
constexpr int kAboveReceptor = 120, kBelowReceptor = 420;
// A colour matches the art's within this much per channel (the edges of the
// scaled art blend into its outline; its inside is flat).
constexpr int kColourSlack = 14;
constexpr int kShortestRun = 8;
// Frames seen before a note's motion is trusted for its moment of cover.
constexpr size_t kSightingsForMotion = 4;
constexpr size_t kMostSightings = 256;
// The note's art passes behind the rating and combo that pop up over the
// lanes: a run cut by them has its middle off the art's. A sighting counts
// only while its run is within this of the longest the lane has shown
// before its presses (after one, the receptor's glow may join the run).
constexpr int kCutRunSlack = 2;
// A read can take milliseconds while the server is busy with the game's
// frames: the moment is taken from the frames seen until this long before it.
constexpr double kLastReadBeforeCoverMs = 15;
constexpr size_t kMostFrames = 240 * 60;

double nowMs() { return bench::steadyNowMs(); }

struct Run {
  double middle = 0;
  int length = 0;
};

bool sameColour(unsigned long pixel, uint32_t argb) {
  auto channel = [](unsigned long value, int shift) { return static_cast<int>((value >> shift) & 0xFF); };
  for (int shift : {16, 8, 0}) {
    if (std::abs(channel(pixel, shift) - channel(argb, shift)) > kColourSlack) return false;
  }
  return true;
}

// The longest run of `argb` within a column image, as a middle row (in the
// image's rows) and a length; none under kShortestRun.
std::optional<Run> longestRun(XImage& column, uint32_t argb) {
  Run best;
  int start = -1;
  for (int y = 0; y <= column.height; ++y) {
    const bool match = y < column.height && sameColour(XGetPixel(&column, 0, y), argb);
    if (match && start < 0) start = y;
    if (!match && start >= 0) {
      // A run at either end of the column is cut by it: its middle is not the art's.
      const bool whole = start > 0 && y < column.height;
      if (whole && y - start > best.length) best = {(start + y - 1) / 2.0, y - start};
      start = -1;
    }
  }
  if (best.length < kShortestRun) return std::nullopt;
  return best;
}

// One lane as the game lays it out: the column through its receptor's middle
// and the row of that middle.
struct Lane {
  int column = 0;
  int middleRow = 0;
};

struct Press {
  double noteMs = 0;
  double coverAtMs = 0;   // when the note's art covered its receptor, as seen
  double sentAtMs = 0;    // when its key was sent
  double firstPastSeenMs = std::numeric_limits<double>::quiet_NaN();
  int lane = 0;
};

struct Sighting {
  double seenAtMs;
  double distance;  // pixels below the receptor
  double noteMs;
  int length;  // the art's run in the column, pixels
  int lane;
  bool afterPress;
};

struct Figures {
  std::vector<double> offsets;
  std::vector<Press> presses;
  std::vector<Sighting> sightings;
  std::vector<double> datedAtMs;  // each key down as play dated it, host clock
  std::vector<double> serverAtMs;  // each key down at the X server's time of it, host clock
  std::vector<std::pair<double, double>> songAt;  // (host ms, song ms) at each frame
  std::vector<double> frameLeads;  // each frame's start to its swap's return
  std::vector<double> leadMisses;  // that less the lead its notes were placed by
  size_t notes = 0;
  int32_t misses = 0;
};

// When the note seen at `sightings` (distances falling with time) covers its
// receptor, by the least-squares line through them; none while it does not
// come nearer.
std::optional<double> coverTime(const std::vector<Sighting>& sightings) {
  const double t0 = sightings.front().seenAtMs;
  double st = 0, sd = 0, stt = 0, sumTD = 0;
  const double n = static_cast<double>(sightings.size());
  for (const Sighting& s : sightings) {
    const double t = s.seenAtMs - t0;
    st += t, sd += s.distance, stt += t * t, sumTD += t * s.distance;
  }
  const double slope = (n * sumTD - st * sd) / (n * stt - st * st);
  if (!(slope < 0)) return std::nullopt;
  const double intercept = (sd - slope * st) / n;
  return t0 - intercept / slope;
}

// The host time of the X server's times, from property changes of a window
// of the watcher's own: a change sent at t0 and answered by t1 carries a
// server time within them (less its rounding to whole milliseconds).
class ServerClock {
 public:
  explicit ServerClock(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window_, PropertyChangeMask);
    atom_ = XInternAtom(display, "_SCREEN_BENCH_PROBE", False);
  }
  ~ServerClock() { XDestroyWindow(display_, window_); }
  ServerClock(const ServerClock&) = delete;
  ServerClock& operator=(const ServerClock&) = delete;

  void probe() {
    const unsigned char value = 0;
    const double sentAt = nowMs();
    XChangeProperty(display_, window_, atom_, XA_INTEGER, 8, PropModeReplace, &value, 1);
    XSync(display_, False);
    const double answeredAt = nowMs();
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
      const double server = static_cast<double>(event.xproperty.time);
      lowest_ = std::max(lowest_, sentAt - server - 1);
      highest_ = std::min(highest_, answeredAt - server);
    }
  }
  double hostMsOf(unsigned long serverMs) const {
    if (!(lowest_ <= highest_)) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(serverMs) + 0.5 + (lowest_ + highest_) / 2;
  }

 private:
  Display* display_;
  ::Window window_;
  Atom atom_;
  double lowest_ = -std::numeric_limits<double>::infinity();
  double highest_ = std::numeric_limits<double>::infinity();
};

// Reads the game window's pixels and presses, on a thread and an X
// connection of its own.
class Watcher {
 public:
  Watcher(::Window window, Figures& figures) : window_(window), figures_(figures) {}

  // The lanes' places; the watcher starts once they are known.
  void setLanes(const std::array<Lane, 4>& lanes) {
    std::lock_guard<std::mutex> lock(mutex_);
    lanes_ = lanes;
    lanesKnown_ = true;
  }
  void run(const std::vector<double>& noteTimes, const std::atomic<bool>& stop);

 private:
  // Where the note's art is in its lane: pixels below the receptor's art,
  // middle to middle; none when no note is in the column.
  std::optional<Run> noteDistance(int lane);
  std::optional<double> receptorRow(int lane);
  XImage* readColumn(int lane);
  // Whether a run of `length` in `lane` is the art's whole; a longer one
  // than any before drops the sightings it shows were cut.
  bool wholeRun(int lane, std::vector<Sighting>& recent, int length);
  void send(unsigned keycode, bool down);
  void takeServerTimes();

  Display* display_ = nullptr;
  ::Window window_;
  Figures& figures_;
  std::mutex mutex_;
  std::array<Lane, 4> lanes_{};
  bool lanesKnown_ = false;
  std::array<double, 4> receptorRows_{};
  std::array<int, 4> longestRuns_{};
  std::unique_ptr<ServerClock> serverClock_;
};

XImage* Watcher::readColumn(int lane) {
  const Lane& place = lanes_[static_cast<size_t>(lane)];
  const int top = std::max(0, place.middleRow - kAboveReceptor);
  const int bottom = std::min(kHeight, place.middleRow + kBelowReceptor);
  return XGetImage(display_, window_, place.column, top, 1, static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
}

std::optional<double> Watcher::receptorRow(int lane) {
  // The receptor's art is the grey of the pack's receptors; read at its
  // middle before any note reaches it.
  XImage* column = readColumn(lane);
  if (!column) return std::nullopt;
  const Lane& place = lanes_[static_cast<size_t>(lane)];
  const unsigned long grey = XGetPixel(column, 0, place.middleRow - std::max(0, place.middleRow - kAboveReceptor));
  std::optional<Run> run = longestRun(*column, static_cast<uint32_t>(grey));
  XDestroyImage(column);
  if (!run) return std::nullopt;
  return run->middle;
}

std::optional<Run> Watcher::noteDistance(int lane) {
  XImage* column = readColumn(lane);
  if (!column) return std::nullopt;
  std::optional<Run> run = longestRun(*column, assetpack::laneColor(lane));
  XDestroyImage(column);
  if (!run) return std::nullopt;
  run->middle -= receptorRows_[static_cast<size_t>(lane)];
  return run;
}

bool Watcher::wholeRun(int lane, std::vector<Sighting>& recent, int length) {
  int& longest = longestRuns_[static_cast<size_t>(lane)];
  if (length > longest) {
    longest = length;
    std::erase_if(recent, [&](const Sighting& s) { return s.length < longest - kCutRunSlack; });
  }
  return length >= longest - kCutRunSlack;
}

void Watcher::send(unsigned keycode, bool down) {
  XTestFakeKeyEvent(display_, keycode, down ? True : False, CurrentTime);
  XFlush(display_);
}

void Watcher::takeServerTimes() {
  XEvent event;
  while (XCheckTypedWindowEvent(display_, window_, KeyPress, &event)) {
    if (figures_.serverAtMs.size() < figures_.serverAtMs.capacity()) {
      figures_.serverAtMs.push_back(serverClock_->hostMsOf(event.xkey.time));
    }
  }
}

void Watcher::run(const std::vector<double>& noteTimes, const std::atomic<bool>& stop) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  // Key presses on the game's window come to this connection too, with the
  // server's time of each.
  XSelectInput(display_, window_, KeyPressMask);
  serverClock_ = std::make_unique<ServerClock>(display_);
  const KeySym keys[] = {XK_Left, XK_Down, XK_Up, XK_Right};
  while (!stop) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (lanesKnown_) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool calibrated = false;
  while (!stop && !calibrated) {
    calibrated = true;
    for (int lane = 0; lane < 4; ++lane) {
      std::optional<double> row = receptorRow(lane);
      if (!row) calibrated = false;
      else receptorRows_[static_cast<size_t>(lane)] = *row;
    }
    if (!calibrated) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 50; ++i) serverClock_->probe();
  std::vector<Sighting> recent;
  recent.reserve(kMostSightings);
  for (size_t k = 0; k < noteTimes.size() && !stop; ++k) {
    const int lane = static_cast<int>(k % 4);
    const unsigned keycode = XKeysymToKeycode(display_, keys[lane]);
    recent.clear();
    Press press;
    bool pressed = false, released = false;
    double releaseAtMs = 0;
    double lastProbeMs = nowMs();
    while (!stop) {
      // The server reads the pixels between the request and its answer.
      const double askedAt = nowMs();
      const std::optional<Run> run = noteDistance(lane);
      const std::optional<double> distance =
          run && (pressed || wholeRun(lane, recent, run->length)) ? std::optional<double>(run->middle) : std::nullopt;
      const double lookedAt = (askedAt + nowMs()) / 2;
      if (pressed && lookedAt >= releaseAtMs) {
        send(keycode, false);
        released = true;
        break;
      }
      if (distance && (recent.empty() || *distance != recent.back().distance) && recent.size() < kMostSightings) {
        recent.push_back({lookedAt, *distance, noteTimes[k], run->length, lane, pressed});
        if (figures_.sightings.size() < figures_.sightings.capacity()) figures_.sightings.push_back(recent.back());
        if (pressed && *distance <= 0 && std::isnan(press.firstPastSeenMs)) press.firstPastSeenMs = lookedAt;
      }
      if (!pressed && recent.size() >= kSightingsForMotion && recent.back().distance < 200) {
        // Where the frames seen so far put the moment of cover: the line
        // through all of them, which one frame early or late hardly moves.
        const std::optional<double> coverAt = coverTime(recent);
        if (coverAt && *coverAt - nowMs() < kLastReadBeforeCoverMs) {
          while (nowMs() < *coverAt) {
          }
          press.noteMs = noteTimes[k];
          press.lane = lane;
          press.coverAtMs = *coverAt;
          press.sentAtMs = nowMs();
          send(keycode, true);
          pressed = true;
          releaseAtMs = press.sentAtMs + kHeldMs;
          if (recent.back().distance <= 0) press.firstPastSeenMs = recent.back().seenAtMs;
          continue;
        }
      }
      if (!pressed && lookedAt - lastProbeMs > 100) {
        serverClock_->probe();
        lastProbeMs = lookedAt;
      }
      takeServerTimes();
      std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // A key left down would stay down for whatever runs next on the display.
    if (pressed && !released) send(keycode, false);
    if (pressed && figures_.presses.size() < figures_.presses.capacity()) figures_.presses.push_back(press);
  }
  const double drainUntil = nowMs() + 50;
  while (nowMs() < drainUntil) {
    serverClock_->probe();
    takeServerTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  serverClock_.reset();
  XCloseDisplay(display_);
}

// Each frame: the song clock's reading, the lanes' places for the watcher
// and the judged offsets; each key down: its date.
struct FrameWatch : host::ApplicationListener {
  host::Application* app = nullptr;
  brindlekit::BkGame* game = nullptr;
  Figures* figures = nullptr;
  Watcher* watcher = nullptr;
  double hostMinusApp = 0;  // steady clock minus the application's
  bool started = false;
  bool lanesGiven = false;
  int framesBeforePlay = 0;
  size_t judged = 0;
  // The lead the last frame drawn while playing was placed by.
  double leadUsedMs = std::numeric_limits<double>::quiet_NaN();

  bool playing() const { return PlayState::instance && game->_state.get() == PlayState::instance; }

  void onUpdate(int) override {
    if (!std::isnan(leadUsedMs) && figures->frameLeads.size() < figures->frameLeads.capacity()) {
      figures->frameLeads.push_back(app->lastShownLeadMs());
      figures->leadMisses.push_back(app->lastShownLeadMs() - leadUsedMs);
    }
    leadUsedMs = std::numeric_limits<double>::quiet_NaN();
    if (!playing() || PlayState::instance->startingSong) {
      if (started || ++framesBeforePlay > kMostFramesBeforePlay) {
        app->quit(0);
      }
    }
  }
  void onKeyDown(const host::KeyboardEvent& event) override {
    if (figures->datedAtMs.size() < figures->datedAtMs.capacity()) figures->datedAtMs.push_back(event.timeMs + hostMinusApp);
  }
  void onRender() override {
    if (!playing() || PlayState::instance->startingSong) return;
    started = true;
    PlayState& play = *PlayState::instance;
    leadUsedMs = app->shownLeadMs();
    const double at = app->timeMs();
    if (figures->songAt.size() < figures->songAt.capacity()) {
      figures->songAt.emplace_back(at + hostMinusApp, Conductor::songTimeAt(at));
    }
    // The receptors tween into place during the count-in; once the song
    // plays they stay.
    if (!lanesGiven && Conductor::songPosition > 300 && PlayState::playerStrums) {
      std::array<Lane, 4> lanes{};
      for (int lane = 0; lane < 4; ++lane) {
        brindlekit::BkSprite* receptor = PlayState::playerStrums->at(lane);
        if (!receptor) return;
        lanes[static_cast<size_t>(lane)] = {static_cast<int>(std::lround(receptor->x + receptor->width / 2)),
                                            static_cast<int>(std::lround(receptor->y + receptor->height / 2))};
      }
      watcher->setLanes(lanes);
      lanesGiven = true;
    }
    for (; judged < play.saveNotes.size(); ++judged) figures->offsets.push_back(play.lastJudgedOffset);
    if (Conductor::songPosition >= kPlayedMs + 300) app->quit(0);
  }
};

// The song clock's reading at host time `atMs`, between the frames' readings.
double songTimeAt(const Figures& figures, double atMs) {
  const auto& at = figures.songAt;
  auto after = std::lower_bound(at.begin(), at.end(), atMs, [](const auto& p, double t) { return p.first < t; });
  if (after == at.begin() || after == at.end()) return std::numeric_limits<double>::quiet_NaN();
  const auto before = after - 1;
  return before->second + (atMs - before->first) * (after->second - before->second) / (after->first - before->first);
}

::Window xWindowOf(host::Window& window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window.native() || !SDL_GetWindowWMInfo(window.native(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

Figures play(host::Application& app, double rate, const bench::PackChart& packChart) {
  bench::PlayEngineScope engine("beatwick-screen-judged-bench", true);
  Figures figures;
  std::vector<double> noteTimes;
  PlayState::SONG = bench::offGridChart(packChart, kFirstNoteMs, kNoteSpacingMs, kPlayedMs, noteTimes);
  figures.notes = noteTimes.size();
  figures.presses.reserve(noteTimes.size());
  figures.sightings.reserve(noteTimes.size() * kMostSightings);
  figures.datedAtMs.reserve(noteTimes.size() * 2);
  figures.serverAtMs.reserve(noteTimes.size() * 2);
  figures.songAt.reserve(kMostFrames);
  figures.frameLeads.reserve(kMostFrames);
  figures.leadMisses.reserve(kMostFrames);
  auto game = bench::addPlayingGame(kWidth, kHeight, rate);
  Watcher watcher(xWindowOf(*app.window()), figures);
  FrameWatch watch;
  watch.app = &app;
  watch.game = game.get();
  watch.figures = &figures;
  watch.watcher = &watcher;
  watch.hostMinusApp = nowMs() - app.timeMs();
  app.addListener(&watch);
  std::atomic<bool> stop{false};
  std::thread thread([&] { watcher.run(noteTimes, stop); });
  app.exec();
  stop = true;
  thread.join();
  app.removeListener(&watch);
  figures.misses = PlayState::misses;
  if (game->_state) game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(game);
  return figures;
}

// The first of `times` (in order) from just before `sentAtMs` (a server
// time rounds down) to a press's hold later: that key's, or NaN.
double firstAfter(const std::vector<double>& times, double sentAtMs) {
  for (double t : times) {
    if (t >= sentAtMs - 1 && t < sentAtMs + kHeldMs) return t;
  }
  return std::nan("");
}

// The sightings whose run was the art's whole (see kCutRunSlack), by the
// longest run each lane showed before its presses over the song.
std::vector<Sighting> wholeSightings(const std::vector<Sighting>& sightings) {
  std::array<int, 4> longest{};
  for (const Sighting& s : sightings) {
    int& lane = longest[static_cast<size_t>(s.lane)];
    if (!s.afterPress) lane = std::max(lane, s.length);
  }
  std::vector<Sighting> whole;
  for (const Sighting& s : sightings) {
    if (s.length >= longest[static_cast<size_t>(s.lane)] - kCutRunSlack) whole.push_back(s);
  }
  return whole;
}

void report(benchmark::State& state, const Figures& figures) {
  bench::reportOffsets(state, figures.offsets);
  const std::vector<Sighting> sightings = wholeSightings(figures.sightings);
  // The notes' speed on screen from every frame seen: pixels below the
  // receptor fall by it for each millisecond of song time.
  double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
  for (const Sighting& s : sightings) {
    const double song = songTimeAt(figures, s.seenAtMs);
    if (std::isnan(song)) continue;
    const double x = song - s.noteMs, y = s.distance;
    sx += x, sy += y, sxx += x * x, sxy += x * y, n += 1;
  }
  const double pixelsPerMs = n > 2 ? -(n * sxy - sx * sy) / (n * sxx - sx * sx) : std::nan("");
  std::vector<double> screenLags;
  for (const Sighting& s : sightings) {
    const double song = songTimeAt(figures, s.seenAtMs);
    if (std::isnan(song) || !(pixelsPerMs > 0)) continue;
    const double shown = s.noteMs - s.distance / pixelsPerMs;
    screenLags.push_back(song - shown);
  }
  std::vector<double> frameSteps, keyLags, serverLags, gameLags, pressedAt;
  int lateSends = 0;
  for (size_t i = 0; i < figures.presses.size(); ++i) {
    const Press& p = figures.presses[i];
    if (!std::isnan(p.firstPastSeenMs)) frameSteps.push_back(p.firstPastSeenMs - p.coverAtMs);
    if (p.sentAtMs > p.coverAtMs + 0.5) ++lateSends;
    const double songAtSend = songTimeAt(figures, p.sentAtMs);
    if (!std::isnan(songAtSend)) pressedAt.push_back(songAtSend - p.noteMs);
    const double dated = firstAfter(figures.datedAtMs, p.sentAtMs);
    const double server = firstAfter(figures.serverAtMs, p.sentAtMs);
    if (!std::isnan(dated)) keyLags.push_back(dated - p.sentAtMs);
    if (!std::isnan(server)) serverLags.push_back(server - p.sentAtMs);
    if (!std::isnan(server) && !std::isnan(dated)) gameLags.push_back(dated - server);
  }
  // Paired in order: only while every press was judged and none missed.
  std::vector<double> netOffsets;
  std::array<std::vector<double>, 4> laneNetOffsets;
  if (figures.misses == 0 && figures.offsets.size() == figures.presses.size()) {
    for (size_t i = 0; i < figures.presses.size(); ++i) {
      const Press& p = figures.presses[i];
      const double server = firstAfter(figures.serverAtMs, p.sentAtMs);
      if (std::isnan(server)) continue;
      netOffsets.push_back(figures.offsets[i] - (server - p.coverAtMs));
      laneNetOffsets[static_cast<size_t>(p.lane)].push_back(netOffsets.back());
    }
  }
  double laneLow = std::nan(""), laneHigh = std::nan("");
  for (const std::vector<double>& lane : laneNetOffsets) {
    if (lane.empty()) continue;
    const double mean = bench::spreadOf(lane).mean;
    laneLow = std::isnan(laneLow) ? mean : std::min(laneLow, mean);
    laneHigh = std::isnan(laneHigh) ? mean : std::max(laneHigh, mean);
  }
  using bench::spreadOf;
  const bench::Spread screen = spreadOf(screenLags), step = spreadOf(frameSteps), key = spreadOf(keyLags),
                      server = spreadOf(serverLags), gameKey = spreadOf(gameLags), pressed = spreadOf(pressedAt);
  state.counters["screen_lag_mean_ms"] = screen.mean;
  state.counters["screen_lag_sd_ms"] = screen.sd;
  state.counters["frame_step_ms"] = step.mean;
  state.counters["sent_at_song_mean_ms"] = pressed.mean;
  state.counters["sent_at_song_sd_ms"] = pressed.sd;
  state.counters["key_lag_mean_ms"] = key.mean;
  state.counters["key_lag_worst_ms"] = key.worst;
  state.counters["key_server_mean_ms"] = server.mean;
  state.counters["key_server_worst_ms"] = server.worst;
  state.counters["key_game_mean_ms"] = gameKey.mean;
  state.counters["key_game_worst_ms"] = gameKey.worst;
  const bench::Spread net = spreadOf(netOffsets);
  state.counters["net_offset_mean_ms"] = net.mean;
  state.counters["net_offset_sd_ms"] = net.sd;
  state.counters["net_offset_worst_ms"] = net.worst;
  state.counters["net_presses"] = static_cast<double>(netOffsets.size());
  state.counters["net_lane_low_ms"] = laneLow;
  state.counters["net_lane_high_ms"] = laneHigh;
  const bench::Spread lead = spreadOf(figures.frameLeads), leadMiss = spreadOf(figures.leadMisses);
  state.counters["frame_lead_mean_ms"] = lead.mean;
  state.counters["frame_lead_miss_sd_ms"] = leadMiss.sd;
  state.counters["frame_lead_miss_worst_ms"] = leadMiss.worst;
  state.counters["px_per_ms"] = pixelsPerMs;
  state.counters["presses"] = static_cast<double>(figures.presses.size());
  state.counters["late_sends"] = lateSends;
  state.counters["notes"] = static_cast<double>(figures.notes);
  state.counters["misses"] = figures.misses;
}

bench::PackChart wobbet() {
  for (const bench::PackChart& chart : bench::packCharts()) {
    if (chart.folder == "wobbet" && chart.chart == "wobbet") return chart;
  }
  return {};
}

// The window at the stage's corner, its context named (GCC 12 warns falsely
// about the optional context type when this is made inline).
host::WindowAttributes windowAttributes(bool software, bool vsync) {
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  attributes.x = 0;
  attributes.y = 0;
  attributes.resizable = false;
  attributes.context.type = software ? host::Window::kSoftware : host::Window::kOpenGL;
  attributes.context.vsync = vsync;
  return attributes;
}

// range(0): 0 the GL window (whatever draws it), 1 the software window;
// range(1): frames a second; range(2): vsync.
void BM_JudgedOffsetOfPressesOnSight(benchmark::State& state) {
  if (!bench::packAndDisplayPresent(state)) return;
  const bench::PackChart chart = wobbet();
  if (chart.chart.empty()) {
    state.SkipWithError("the pack has no Wobbet chart");
    return;
  }
  const double rate = static_cast<double>(state.range(1));
  bench::SystemAllocations systemAllocations;
  auto app = rt::make<host::Application>(host::ApplicationOptions{});
  const bool vsync = state.range(2) != 0;
  app->createWindow(windowAttributes(state.range(0) != 0, vsync));
  app->setFrameRate(rate);
  // Keys go where the pointer is on a display without a window manager.
  if (Display* display = XOpenDisplay(nullptr)) {
    XTestFakeMotionEvent(display, -1, kWidth / 2, kHeight / 2, CurrentTime);
    XCloseDisplay(display);
  }
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  auto stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, rate));
  Figures figures;
  for (auto _ : state) figures = play(*app, rate, chart);
  state.SetLabel(std::string(app->window()->contextType()) + (vsync ? " vsync" : ""));
  stageHost.reset();
  if (!hadRoot) display::Lib::current = nullptr;
  app = nullptr;
  if (figures.presses.empty()) {
    state.SkipWithError("no note was seen on its receptor");
    return;
  }
  report(state, figures);
}
#if defined(__SANITIZE_ADDRESS__)
BENCHMARK(BM_JudgedOffsetOfPressesOnSight)->Args({0, 60, 0})->Args({1, 60, 0})
#else
BENCHMARK(BM_JudgedOffsetOfPressesOnSight)
    ->ArgsProduct({{0, 1}, {60, 144, 240}, {0, 1}})
#endif
    ->ArgNames({"software", "fps", "vsync"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace screenjudged
