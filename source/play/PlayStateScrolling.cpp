// Moving each note on screen towards its receptor, clipping sustains at the
// receptor line, the opponent singing its own notes, and the player's notes
// that pass unplayed.
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/song/Conductor.h"
#include "source/stage/Character.h"

namespace beatwick {

using brindlekit::BkSprite;

namespace {

// At a scroll speed of 1, a note 1000 ms away sits 450 pixels from its receptor.
constexpr double kPixelsPerMs = 0.45;
constexpr double kMissHealth = 0.075;
constexpr double kConfirmShift = 13;

const char* const kSingAnims[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};

// The sign is dropped before rounding down, so -1.5 gives lane 1. There is no upper bound: callers
// check for a null receptor or a lane below 4.
int32_t laneOf(const Note& note) { return static_cast<int32_t>(std::floor(std::abs(note.noteData))); }

bool endsWith(const std::optional<std::string>& text, std::string_view suffix) {
  return text && text->size() >= suffix.size() && text->compare(text->size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Recentring comes first, so the confirm shift starts from the centred offset and does not add up
// over repeated calls.
void PlayState::lightReceptor(BkSprite& receptor, bool confirm) {
  receptor.centerOffsets();
  if (confirm) {
    receptor.offset->set_x(receptor.offset->x() - kConfirmShift);
    receptor.offset->set_y(receptor.offset->y() - kConfirmShift);
  }
}

// Returns true while the note stays in the group. False means it was removed, and stepNotes then
// keeps its index, because the next note has moved into that place.
bool PlayState::stepNote(Note& note) {
  if (note.tooLate) {
    note.set_active(false);
    note.set_visible(false);
  } else {
    note.set_visible(true);
    note.set_active(true);
  }
  if (!note.modifiedByLua) placeNote(note);
  if (!note.mustPress && note.wasGoodHit) return playOpponentNote(note);
  followReceptor(note);
  if (note.isSustainNote) note.set_x(note.x + note.width / 2 + 17);

  if (note.mustPress && note.tooLate) {
    // A sustain piece that was already hit costs nothing when it passes, but it is removed like
    // the others.
    if (!(note.isSustainNote && note.wasGoodHit)) {
      health -= kMissHealth;
      vocals->set_volume(0);
      if (theFunne) noteMiss(note.noteData, &note);
    }
    // followReceptor may have shown the note again by copying its receptor's visibility.
    note.set_visible(false);
    removeNote(note, false);
    return false;
  }
  return true;
}

void PlayState::placeNote(Note& note) {
  const int32_t lane = laneOf(note);
  BkSprite* own = note.mustPress ? playerStrums->at(lane) : strumLineNotes->at(lane);
  if (!own) return;
  // Placed where they are at the song time this frame is seen at, so that a
  // note looks on its receptor when it is on time.
  const double shownAt = Conductor::songPosition + Conductor::shownLeadMs();
  // Negative until the note is due. At speed 2, a note 1000 ms ahead gives -900: 900 pixels below
  // the receptor in upscroll, 900 above it in downscroll.
  const double distance = kPixelsPerMs * (shownAt - note.strumTime) * frameSpeed_;
  note.set_y(settings_.downscroll ? own->y + distance : own->y - distance);
  if (note.isSustainNote) clipSustain(note);
}

// Shifts the piece from the y placeNote has just set, then cuts off what has passed the receptor
// line. The clip area is in unscaled frame pixels, so screen distances are divided by the scale.
void PlayState::clipSustain(Note& note) {
  const int32_t lane = laneOf(note);
  const double line = strumLine->y + Note::swagWidth / 2;
  BkSprite* opponentReceptor = strumLineNotes->at(lane);
  const double receptorLine = (opponentReceptor ? opponentReceptor->y : strumLine->y) + Note::swagWidth / 2;
  Note* previous = note.prevNote ? note.prevNote.get() : nullptr;
  // A player's piece is cut only if it was hit, or if the piece before it was and this one cannot
  // be hit now. Otherwise it runs past the line whole.
  const bool letThrough =
      !note.mustPress || note.wasGoodHit || (previous && previous->wasGoodHit && !note.canBeHit);
  const double scaleX = note.scale->x();
  const double scaleY = note.scale->y();
  auto& rect = note.clipArea;

  if (!settings_.downscroll) {
    note.set_y(note.y - note.height / 2);
    if (settings_.botplay || (letThrough && note.y + note.offset->y() * scaleY <= line)) {
      rect->x = 0;
      rect->y = 0;
      rect->width = note.width / scaleX;
      rect->height = note.height / scaleY;
      // With the line at 100, the note at 80, a height of 60 and a scale of 2, the top 10 of 30
      // frame rows go.
      rect->y = (receptorLine - note.y) / scaleY;
      rect->height -= rect->y;
      note.set_clipRect(rect);
    }
    return;
  }
  const auto& current = note.animation->get_curAnim();
  // The tail moves by the height of the piece before it, other pieces by half their own.
  if (current && endsWith(current->name, "end") && previous) {
    note.set_y(note.y + previous->height);
  } else {
    note.set_y(note.y + note.height / 2);
  }
  if (settings_.botplay || (letThrough && note.y - note.offset->y() * scaleY + note.height >= line)) {
    rect->x = 0;
    rect->width = note.frameWidth * 2;
    rect->height = (receptorLine - note.y) / scaleY;
    // Keeps the last rows of the frame: with the line at 100, the note at 60, a scale of 2 and 30
    // rows, rows 10 to 30 stay.
    rect->y = note.frameHeight - rect->height;
    note.set_clipRect(rect);
  }
}

bool PlayState::playOpponentNote(Note& note) {
  if (SONG->song != "Wobbet") camZooming = true;
  const Section* section = nullptr;
  // Sixteen steps make a section, so step 37 reads section 2. Outside the chart there is no
  // section and the plain animation is sung.
  const int32_t index = curStep / 16;
  if (index >= 0 && index < static_cast<int32_t>(SONG->notes.size())) section = &SONG->notes[static_cast<size_t>(index)];
  const bool alt = section && section->altAnim.value_or(false);
  const int32_t lane = laneOf(note);
  // The bound protects kSingAnims, which has four entries.
  if (tolp && lane < 4) tolp->playAnim(std::string(kSingAnims[lane]) + (alt ? "-alt" : ""), true);

  if (settings_.cpuStrums) {
    cpuStrums->walk([&](brindlekit::BkBasic* member) {
      auto* receptor = static_cast<BkSprite*>(member);
      if (receptor->ID == lane) receptor->animation->play("confirm", true);
      const auto& current = receptor->animation->get_curAnim();
      // Done for every receptor, not just this lane's, so one still showing its confirm animation
      // keeps the shifted offset.
      lightReceptor(*receptor, current && current->name && *current->name == "confirm");
    });
  }
  if (luaModchart) {
    luaModchart->executeState("playerTwoSing", {rt::Dynamic(static_cast<double>(lane)), rt::Dynamic(Conductor::songPosition)});
  }
  if (tolp) tolp->holdTimer = 0;
  if (SONG->needsVoices) vocals->set_volume(1);
  note.set_active(false);
  removeNote(note, true);
  return false;
}

void PlayState::followReceptor(Note& note) {
  if (note.modifiedByLua || (!note.mustPress && note.wasGoodHit)) return;
  const int32_t lane = laneOf(note);
  BkSprite* own = note.mustPress ? playerStrums->at(lane) : strumLineNotes->at(lane);
  if (!own) return;
  note.set_visible(own->visible);
  note.set_x(own->x);
  // Sustain pieces keep their own angle when the receptor turns.
  if (!note.isSustainNote) note.set_angle(own->angle);
  note.set_alpha(own->alpha);
}

void PlayState::removeNote(Note& note, bool destroyNote) {
  // Holds a reference so that the note outlives its removal from the group and destroy() still has
  // an object to work on.
  rt::Ref<Note> keep(&note);
  note.kill();
  notes->remove(keep, true);
  if (destroyNote) note.destroy();
}

}  // namespace beatwick
