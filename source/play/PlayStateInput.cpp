// The player's four lanes: held sustains, pressed notes, misses under the
// ghost-tapping rule, key mashing, bot play and replay play-back, the idle
// return and the receptor looks.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <string_view>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Trace.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/settings/Control.h"
#include "source/settings/Controls.h"
#include "source/shell/HelperFunctions.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/Ratings.h"
#include "source/stage/Character.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

// One lane number, 0 to 3, indexes these three tables, kLaneControls and the arrays keyShit fills,
// so all must keep the order left, down, up, right.
const char* const kLuaWords[] = {"left", "down", "up", "right"};
const char* const kSingAnims[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const kMissAnims[] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

bool any(const std::array<bool, 4>& lanes) { return lanes[0] || lanes[1] || lanes[2] || lanes[3]; }

const Control kLaneControls[] = {Control::LEFT, Control::DOWN, Control::UP, Control::RIGHT};

// NaN marks a lane without a time. It compares false with every number, so such lanes must be
// found with std::isnan, not with ==.
PlayState::LaneTimes noLaneTimes() {
  const double none = std::numeric_limits<double>::quiet_NaN();
  return {none, none, none, none};
}

bool anyTime(const PlayState::LaneTimes& times) {
  return std::any_of(times.begin(), times.end(), [](double t) { return !std::isnan(t); });
}

// The lanes by the time of their press, earliest first; lanes without a time
// (or not pressed) follow in lane order.
std::array<int32_t, 4> lanesInPressOrder(const PlayState::LaneTimes& pressAt) {
  // A lane without a time counts as infinitely late. Press times {none, 120, none, 100} give the
  // order 3, 1, 0, 2.
  const auto when = [&](int32_t lane) {
    return std::isnan(pressAt[lane]) ? std::numeric_limits<double>::infinity() : pressAt[lane];
  };
  // An insertion sort: stable, and it needs no buffer (a press allocates nothing).
  std::array<int32_t, 4> order = {0, 1, 2, 3};
  for (size_t i = 1; i < order.size(); ++i) {
    const int32_t moving = order[i];
    size_t j = i;
    for (; j > 0 && when(moving) < when(order[j - 1]); --j) order[j] = order[j - 1];
    order[j] = moving;
  }
  return order;
}

// The sign and fraction are dropped and the low two bits kept, so the result is always a valid
// index: 5 gives lane 1, -3 gives lane 3.
int32_t laneOf(const Note& note) { return static_cast<int32_t>(std::floor(std::abs(note.noteData))) & 3; }

bool usable(const Note* note) { return note && note->exists && note->alive; }

}  // namespace

// Runs one update of input. Held sustains are played before new presses are judged, and the
// receptor looks come last because they depend on the "confirm" animation a hit has just started.
// Without controls the arrays stay false, yet the last three steps still run.
void PlayState::keyShit() {
  std::array<bool, 4> hold = {false, false, false, false};
  std::array<bool, 4> press = hold;
  std::array<bool, 4> release = hold;
  LaneTimes pressAt = noLaneTimes();
  LaneTimes releaseAt = noLaneTimes();
  if (auto controls = get_controls()) {
    hold = {controls->LEFT(), controls->DOWN(), controls->UP(), controls->RIGHT()};
    press = {controls->LEFT_P(), controls->DOWN_P(), controls->UP_P(), controls->RIGHT_P()};
    release = {controls->LEFT_R(), controls->DOWN_R(), controls->UP_R(), controls->RIGHT_R()};
    for (int32_t lane = 0; lane < 4; ++lane) {
      if (press[lane]) pressAt[lane] = songTimeOfPress(controls->pressTimeMs(kLaneControls[lane]));
      // A release without a time ends the hold at the last update, as it always did.
      const double releasedAt =
          release[lane] && !hold[lane] ? controls->releaseTimeMs(kLaneControls[lane]) : SongClock::kNoTime;
      // A key that went up and is down again by this update gets no release time, since its hold
      // already plays the pieces.
      if (!std::isnan(releasedAt)) releaseAt[lane] = songTimeOfPress(releasedAt);
    }
  }
  const std::array<int32_t, 4> order = lanesInPressOrder(pressAt);
  // The script hears the presses earliest first, and before bot play clears them, so it is told of
  // real keys even then.
  if (luaModchart) {
    for (int32_t lane : order) {
      if (press[lane]) luaModchart->executeState("keyPressed", {rt::Dynamic(std::string(kLuaWords[lane]))});
    }
  }
  if (settings_.botplay) {
    hold = {false, false, false, false};
    press = hold;
    releaseAt = noLaneTimes();
  }
  // generateSong sets generatedMusic last, once the notes group exists. A key released since the
  // last update still needs the sustain pass, though it is no longer held.
  if ((any(hold) || anyTime(releaseAt)) && generatedMusic) holdSustains(hold, releaseAt);
  if (any(press) && generatedMusic) judgePresses(press, pressAt, order);
  autoPlay();
  returnToIdle(hold);
  setReceptorLooks(hold, press);
}

// With the song at 10000 and a window of 160, a press placed at 9990 stays there, one at 10020
// becomes 10000 and one at 9700 becomes 9840.
double PlayState::songTimeOfPress(double hostMs) const {
  const double now = Conductor::songPosition;
  const double at = Conductor::songTimeAt(hostMs);
  // Not after the update that sees it, and not before the hit window of that
  // update (a press older than that, from before a stall or a jump of the
  // music, is dated at the window's edge).
  return std::clamp(at, now - Conductor::safeZoneOffset, now);
}

void PlayState::holdSustains(const std::array<bool, 4>& hold, const LaneTimes& releaseAt) {
  // Half the hit window: with a window of 160, a key released at 5000 still plays pieces that
  // start before 5080.
  const double early = Conductor::safeZoneOffset * 0.5;
  for (int32_t i = 0; i < notes->length;) {
    Note* note = notes->at(i);
    if (usable(note) && note->isSustainNote && note->canBeHit && note->mustPress) {
      const int32_t lane = laneOf(*note);
      // A key let go since the last update still plays the pieces it would
      // have played at the moment it went up.
      const bool held = hold[lane] || (!std::isnan(releaseAt[lane]) && note->strumTime < releaseAt[lane] + early);
      if (held) {
        const int32_t before = notes->length;
        goodNoteHit(*note);
        // The hit took the note out of the group, so the next one now sits at this index and must
        // not be skipped. A note hit before leaves the length unchanged, and the loop moves on.
        if (notes->length < before) continue;
      }
    }
    ++i;
  }
}

namespace {

// The lanes a press found two notes in, as the diagnostic line shows them;
// written into a buffer on the stack, as a press allocates nothing.
void traceClosedLanes(const std::array<bool, 4>& closed) {
  // The longest text takes 40 characters: 16 of heading, 20 for four times "false", three commas
  // and the closing bracket. append checks no bound, so a longer text needs a larger buffer.
  std::array<char, 64> line{};
  size_t length = 0;
  const auto append = [&](std::string_view piece) {
    piece.copy(line.data() + length, piece.size());
    length += piece.size();
  };
  append("\nCURRENT LINE:\n[");
  for (size_t lane = 0; lane < closed.size(); ++lane) {
    if (lane > 0) append(",");
    append(closed[lane] ? "true" : "false");
  }
  append("]");
  RT_TRACE(std::string_view(line.data(), length));
}

// Orders the first `count` notes by strum time (whole milliseconds apart),
// keeping the order of equal ones: an insertion sort needs no buffer.
void sortByStrumTime(std::array<rt::Ref<Note>, 4>& notes, int32_t count) {
  const auto before = [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) {
    // The cast drops the fraction, so notes less than 1 ms apart count as equal: 1000.4 against
    // 1001.2 gives -0.8, which becomes 0.
    return static_cast<int64_t>(a->strumTime - b->strumTime) < 0;
  };
  for (int32_t i = 1; i < count; ++i) {
    rt::Ref<Note> moving = std::move(notes[i]);
    int32_t j = i;
    for (; j > 0 && before(moving, notes[j - 1]); --j) notes[j] = std::move(notes[j - 1]);
    notes[j] = std::move(moving);
  }
}

}  // namespace

// Picks at most one note for each lane, then either hits the picked notes of the pressed lanes or
// treats the whole update as a stray press. A single pressed lane without a note is enough for the
// latter, even when another pressed lane has one.
void PlayState::judgePresses(const std::array<bool, 4>& press, const LaneTimes& pressAt,
                             const std::array<int32_t, 4>& order) {
  zovrel->holdTimer = 0;
  std::array<Note*, 4> candidateOf = {nullptr, nullptr, nullptr, nullptr};
  std::array<bool, 4> closed = {false, false, false, false};
  std::array<rt::Ref<Note>, 4> candidates;
  int32_t candidateCount = 0;
  std::array<rt::Ref<Note>, 8> duplicates;
  int32_t duplicateCount = 0;

  notes->walk([&](brindlekit::BkBasic* member) {
    auto* note = static_cast<Note*>(member);
    if (!note->exists || !note->alive || !note->canBeHit || !note->mustPress || note->tooLate || note->wasGoodHit) return;
    const int32_t lane = laneOf(*note);
    if (closed[lane]) return;
    Note* current = candidateOf[lane];
    if (!current) {
      candidateOf[lane] = note;
      return;
    }
    // The second note found closes the lane, and later ones are passed over. Notes at 1000 and
    // 1004 are duplicates and the second is removed; with 1000 and 900 the earlier one, 900,
    // becomes the candidate.
    closed[lane] = true;
    if (std::abs(note->strumTime - current->strumTime) < 10) {
      if (duplicateCount < static_cast<int32_t>(duplicates.size())) duplicates[duplicateCount++] = rt::Ref<Note>(note);
    } else if (note->strumTime < current->strumTime) {
      candidateOf[lane] = note;
    }
  });
  traceClosedLanes(closed);
  // Removal waits until the walk is over, because it changes the group being walked. A lane gives
  // at most one duplicate, so the array of eight has room.
  for (int32_t i = 0; i < duplicateCount; ++i) removeNote(*duplicates[i], true);

  bool stray = false;
  for (int32_t lane = 0; lane < 4; ++lane) {
    if (candidateOf[lane]) candidates[candidateCount++] = rt::Ref<Note>(candidateOf[lane]);
    if (press[lane] && !candidateOf[lane]) stray = true;
  }
  sortByStrumTime(candidates, candidateCount);

  if (candidateCount > 0 && !stray) {
    for (int32_t i = 0; i < candidateCount; ++i) {
      Note& candidate = *candidates[i];
      if (!press[laneOf(candidate)]) continue;
      if (mashViolations != 0) --mashViolations;
      scoreTxt->set_color(0xFFFFFFFFu);
      // Rated at the moment of the press, not of the update that saw it.
      judgedSongTime_ = pressAt[laneOf(candidate)];
      goodNoteHit(candidate);
      // Cleared at once, so that sustains and bot play, which set no press time, are rated at the
      // current song position.
      judgedSongTime_ = SongClock::kNoTime;
    }
  } else if (!settings_.ghost) {
    // Without ghost tapping each pressed lane is a miss, in the order of the presses, including a
    // lane that had a note when another lane was stray.
    for (int32_t lane : order) {
      if (press[lane]) noteMiss(lane);
    }
  }

  if (stray && candidateCount > 0 && settings_.ghost) {
    // From zero, nine stray updates raise the count to 9; the tenth costs a miss in lane 0 and
    // leaves the count there. Each hit from a press takes one off and turns the score text white
    // again.
    if (mashViolations > 8) {
      RT_TRACE("mash violations " + std::to_string(mashViolations));
      scoreTxt->set_color(0xFFFF0000u);
      noteMiss(0);
    } else {
      ++mashViolations;
    }
  }
}

// Plays the player's notes under bot play once they have passed the strum line, which lies below
// them with downscroll and above them without it. During a replay, notes missing from the
// recording are left alone.
void PlayState::autoPlay() {
  for (int32_t i = 0; i < notes->length;) {
    Note* note = notes->at(i);
    const bool passedLine =
        usable(note) && (settings_.downscroll ? note->y > strumLine->y : note->y < strumLine->y);
    bool play = passedLine && settings_.botplay && note->mustPress && (note->canBeHit || note->tooLate);
    if (play && loadRep) {
      const double time = HelperFunctions::truncateFloat(note->strumTime, 2);
      const auto& recorded = rep->replay.songNotes;
      // Exact comparison of doubles works here because goodNoteHit put its times through the same
      // truncateFloat call before saving them.
      play = std::find(recorded.begin(), recorded.end(), time) != recorded.end();
    }
    if (!play) {
      ++i;
      continue;
    }
    // Read before the hit, which removes the note from the play.
    const double sustain = note->sustainLength;
    const int32_t before = notes->length;
    goodNoteHit(*note);
    // The hold timer counts seconds: a sustain's length is held as such.
    zovrel->holdTimer = sustain / 1000;
    if (notes->length == before) ++i;
  }
}

void PlayState::returnToIdle(const std::array<bool, 4>& hold) {
  // Four steps turned from ms to seconds: with a step of 125 ms the singing pose lasts until the
  // timer passes 0.5 s.
  if (zovrel->holdTimer <= Conductor::stepCrochet * 4 * 0.001) return;
  if (any(hold) && !settings_.botplay) return;
  if (zovrel->currentAnimStartsWith("sing") && !zovrel->currentAnimEndsWith("miss")) zovrel->playAnim("idle");
}

void PlayState::setReceptorLooks(const std::array<bool, 4>& hold, const std::array<bool, 4>& press) {
  playerStrums->walk([&](brindlekit::BkBasic* member) {
    auto* receptor = static_cast<BkSprite*>(member);
    const int32_t lane = receptor->ID & 3;
    auto isConfirm = [receptor] {
      const auto& current = receptor->animation->get_curAnim();
      return current && current->name && *current->name == "confirm";
    };
    // A note hit earlier in this update already shows "confirm", which "pressed" must not replace.
    // A lane that is not held goes to "static" whatever it showed.
    if (press[lane] && !isConfirm()) receptor->animation->play("pressed");
    if (!hold[lane]) receptor->animation->play("static");
    lightReceptor(*receptor, isConfirm());
  });
}

void PlayState::goodNoteHit(Note& note, bool resetMashViolation) {
  // The reference keeps the note alive until the method returns, as removeNote may drop the
  // group's hold on it and callers may pass a note they hold only by raw pointer.
  rt::Ref<Note> keep(&note);
  const double judgedAt = judgedSongTime();
  note.rating = Ratings::CalculateRating(std::abs(note.strumTime - judgedAt));
  if (!note.isSustainNote) lastJudgedOffset = judgedAt - note.strumTime;
  if (!note.isSustainNote) notesHitArray.push_back(Clock::now());
  if (!resetMashViolation && mashViolations >= 1) --mashViolations;
  // A note counts once: a second call still renews its rating, but adds nothing to score, combo or
  // the saved notes.
  if (note.wasGoodHit) return;

  if (!note.isSustainNote) {
    popUpScore(note);
    ++combo;
  } else {
    ++totalNotesHit;
  }
  const int32_t lane = laneOf(note);
  zovrel->playAnim(kSingAnims[lane], true);
  if (luaModchart) {
    luaModchart->executeState("playerOneSing", {rt::Dynamic(static_cast<double>(lane)), rt::Dynamic(Conductor::songPosition)});
  }
  // The times are recorded for a later replay, so a replay being played back must not record
  // itself.
  if (!loadRep && note.mustPress) saveNotes.push_back(HelperFunctions::truncateFloat(note.strumTime, 2));
  playerStrums->walk([lane](brindlekit::BkBasic* member) {
    auto* receptor = static_cast<BkSprite*>(member);
    if (std::abs(receptor->ID) == lane) receptor->animation->play("confirm", true);
  });
  note.wasGoodHit = true;
  vocals->set_volume(1);
  removeNote(note, true);
  updateAccuracy();
}

void PlayState::noteMiss(int32_t direction, Note*) {
  if (zovrel->stunned) return;
  health -= 0.04;
  if (combo > 5 && duv && duv->animOffsets.count("sad")) duv->playAnim("sad");
  combo = 0;
  ++misses;
  if (settings_.accuracyMod == 1) totalNotesHit -= 1;
  songScore -= 10;
  const int32_t which = BkG::random->int_(1, 3);
  BkG::sound->play(Paths::sound("missnote" + std::to_string(which)), BkG::random->float_(0.1, 0.2));
  // A direction outside 0 to 3 still costs health, combo and score, but has no animation to play.
  if (direction >= 0 && direction <= 3) zovrel->playAnim(kMissAnims[direction], true);
  if (luaModchart) {
    luaModchart->executeState("playerOneMiss", {rt::Dynamic(static_cast<double>(direction)), rt::Dynamic(Conductor::songPosition)});
  }
  updateAccuracy();
}

int32_t PlayState::getKeyPresses(Note*) {
  int32_t count = 0;
  notes->walk([&](brindlekit::BkBasic* member) {
    auto* note = static_cast<Note*>(member);
    if (note->exists && note->alive && note->canBeHit && note->mustPress && !note->tooLate) ++count;
  });
  // A single hittable note is reported as 2, so noteCheck needs mashing of at least 3 before it
  // passes true to goodNoteHit.
  return count == 1 ? 2 : count;
}

void PlayState::noteCheck(const std::array<bool, 4>& controlArray, Note& note) {
  note.rating = Ratings::CalculateRating(std::abs(note.strumTime - Conductor::songPosition));
  if (controlArray[laneOf(note)]) goodNoteHit(note, mashing > getKeyPresses(&note));
}

double PlayState::judgedSongTime() const {
  return std::isnan(judgedSongTime_) ? Conductor::songPosition : judgedSongTime_;
}

bool PlayState::NearlyEquals(double a, double b, double tolerance) {
  // Both values are rounded to one decimal first: 10.04 and 9.96 both become 10.0 and are equal
  // for any tolerance above zero.
  return std::abs(brindlekit::BkMath::roundDecimal(a, 1) - brindlekit::BkMath::roundDecimal(b, 1)) < tolerance;
}

}  // namespace beatwick
