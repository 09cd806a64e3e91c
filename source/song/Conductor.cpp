#include "source/song/Conductor.h"

#include <algorithm>
#include <cmath>

#include "host/Application.h"
#include "runtime/Dynamic.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/settings/SaveValue.h"
#include "source/song/Song.h"

namespace beatwick {

namespace {

constexpr double kStartBpm = 100;
constexpr int32_t kStartSafeFrames = 10;

double beatLengthMs(double tempo) { return 60 / tempo * 1000; }

bool isUsableTempo(double tempo) { return std::isfinite(tempo) && tempo > 0; }

// Floor of a step count as an Int; positions far outside a song wrap as Int
// conversions do instead of being undefined.
int32_t floorToInt(double value) { return rt::Std::int_(std::floor(value)); }

}  // namespace

double Conductor::bpm = kStartBpm;
double Conductor::crochet = 600;
double Conductor::stepCrochet = 150;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
int32_t Conductor::safeFrames = kStartSafeFrames;
double Conductor::safeZoneOffset = 166;
double Conductor::timeScale = 1.0;
std::vector<BpmChange> Conductor::bpmChangeMap;
SongClock Conductor::clock;
std::function<double()> Conductor::hostClock;
std::function<double()> Conductor::shownLead;

void Conductor::initStatics() {
  bpm = kStartBpm;
  crochet = beatLengthMs(kStartBpm);
  stepCrochet = crochet / 4;
  songPosition = 0;
  lastSongPos = 0;
  safeFrames = kStartSafeFrames;
  safeZoneOffset = std::floor(safeFrames / 60.0 * 1000);
  timeScale = safeZoneOffset / kDefaultSafeZone;
  bpmChangeMap.clear();
  clock = SongClock();
}

double Conductor::hostNowMs() {
  if (hostClock) return hostClock();
  // A manual clock moves only when a test drives frames through it; a game
  // stepped by hand beside it goes by its steps' lengths instead.
  const host::Application* application = host::Application::current();
  if (application && !application->hasManualClock()) return application->timeMs();
  return SongClock::kNoTime;
}

double Conductor::shownLeadMs() {
  if (shownLead) return shownLead();
  const host::Application* application = host::Application::current();
  if (!application || application->hasManualClock()) return 0;
  // A clock read on another host clock (a test's) has no place in the frame.
  if (hostClock) return application->shownLeadMs();
  // The application counts from the frame's start, before the sound streams
  // are fed and the play reads its clock: notes placed from that reading
  // would be drawn ahead by the time in between.
  return leadAfterReading(application->shownLeadMs(), application->frameStartMs(), clock.takenAtMs());
}

double Conductor::leadAfterReading(double frameLeadMs, double frameStartMs, double readAtMs) {
  if (std::isnan(readAtMs) || !(readAtMs >= frameStartMs)) return frameLeadMs;
  return std::max(0.0, frameLeadMs - (readAtMs - frameStartMs));
}

double Conductor::songTimeAt(double hostMs) {
  if (clock.position() != songPosition) return songPosition;
  return clock.songTimeAt(hostMs);
}

bool Conductor::changeBPM(double newBpm) {
  if (!isUsableTempo(newBpm)) {
    RT_TRACE("Ignored tempo change to " + rt::Dynamic(newBpm).toString() + " bpm; keeping " +
             rt::Dynamic(bpm).toString());
    return false;
  }
  bpm = newBpm;
  crochet = beatLengthMs(newBpm);
  stepCrochet = crochet * 0.25;
  return true;
}

void Conductor::mapBPMChanges(const Song& song) {
  bpmChangeMap.clear();
  double tempo = song.bpm;
  int64_t totalSteps = 0;
  double totalTime = 0;
  if (!isUsableTempo(tempo)) {
    RT_TRACE("Chart tempo " + rt::Dynamic(tempo).toString() + " cannot time its sections; tempo map left empty");
    return;
  }
  for (size_t index = 0; index < song.notes.size(); ++index) {
    const Section& section = song.notes[index];
    if (section.changeBPM) {
      double sectionTempo = section.bpm.value_or(0);
      if (!isUsableTempo(sectionTempo)) {
        RT_TRACE("Section " + std::to_string(index) + " changes the tempo to " +
                 rt::Dynamic(sectionTempo).toString() + " bpm; change ignored");
      } else if (sectionTempo != tempo) {
        tempo = sectionTempo;
        bpmChangeMap.push_back({totalSteps, totalTime, tempo});
      }
    }
    // A negative length would run the map backwards in time; it counts as none.
    const int64_t steps = std::max<int64_t>(section.lengthInSteps, 0);
    totalSteps += steps;
    totalTime += beatLengthMs(tempo) * 0.25 * steps;
  }
  RT_TRACE("new BPM map BUDDY " + describeMap());
}

void Conductor::recalculateTimings() {
  safeFrames = rt::Std::int_(SaveValue::number("frames"));
  safeZoneOffset = std::floor(safeFrames / 60.0 * 1000);
  timeScale = safeZoneOffset / kDefaultSafeZone;
}

BpmChange Conductor::lastChangeAt(double position) {
  // Entries are in song order with non-decreasing times, so the last one not
  // after the position is just before the first one after it.
  auto firstAfter = std::upper_bound(bpmChangeMap.begin(), bpmChangeMap.end(), position,
                                     [](double pos, const BpmChange& change) { return pos < change.songTime; });
  if (firstAfter == bpmChangeMap.begin()) return {};
  return *(firstAfter - 1);
}

int32_t Conductor::stepAt(double position) {
  BpmChange change = lastChangeAt(position);
  // Summed as a float: the change's step plus the steps since it may pass
  // what an Int holds, and then wraps as Int conversions do.
  return floorToInt(static_cast<double>(change.stepTime) + std::floor((position - change.songTime) / stepCrochet));
}

int32_t Conductor::beatAt(double position) { return floorToInt(stepAt(position) / 4.0); }

std::string Conductor::describeMap() {
  std::string text = "[";
  for (size_t i = 0; i < bpmChangeMap.size(); ++i) {
    const BpmChange& change = bpmChangeMap[i];
    if (i > 0) text += ",";
    text += "{stepTime: " + std::to_string(change.stepTime) + ", songTime: " +
            rt::Dynamic(change.songTime).toString() + ", bpm: " + rt::Dynamic(change.bpm).toString() + "}";
  }
  return text + "]";
}

}  // namespace beatwick
