/*
 * Builds the sprite of one note or hold piece and keeps its hit state. construct loads the skin,
 * places the note in its lane and, for a hold piece, turns the piece before it from an end into a
 * middle, so notes have to be constructed in chart order. After that, each update compares the
 * note's time with Conductor's song position. Notes are linked backwards through prevNote, and the
 * animation list is shared through the skin's frame collection.
 */
#include "source/play/Note.h"

#include <cmath>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkAnimationSet.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "source/song/Conductor.h"
#include "source/play/NoteSkinBatch.h"
#include "source/play/PlayState.h"
#include "source/play/PlaySettings.h"

namespace beatwick {

namespace {

bool isPixelStyle() {
  const auto& song = PlayState::SONG;
  return song && song->noteStyle && *song->noteStyle == "pixel";
}

}  // namespace

// A lane outside 0 to 3 gives an empty string instead of reading past the table.
const char* Note::colorOf(int32_t lane) {
  static const char* const kColors[] = {"purple", "blue", "green", "red"};
  return lane >= 0 && lane <= 3 ? kColors[lane] : "";
}

// Only records the values, raising a negative time to 0; the skin and position wait for construct.
Note::Note(double strumTime, int32_t noteData, rt::Ref<Note> prevNote, bool sustainNote)
    : brindlekit::BkSprite(0, 0),
      strumTime(strumTime < 0 ? 0 : strumTime),
      noteData(noteData),
      prevNote(std::move(prevNote)),
      isSustainNote(sustainNote) {}

Note::~Note() {
  // Each note holds the one before it, so the whole chart is one chain; let
  // go of it link by link instead of recursively.
  rt::Ref<Note> link = std::move(prevNote);
  // A count of 1 means this link alone keeps the note alive. Its own prevNote is moved out first,
  // so its destructor finds nothing to follow. The walk stops at the first note held elsewhere,
  // which keeps the rest of the chain.
  while (link && link->refCount() == 1) {
    rt::Ref<Note> before = std::move(link->prevNote);
    link = std::move(before);
  }
}

void Note::construct() {
  brindlekit::BkSprite::construct();
  set_x(x + 50);
  set_y(y - 2000);
  loadSkin();
  // Lanes are one swagWidth apart, so lane 2 sits two widths right of lane 0.
  set_x(x + swagWidth * noteData);
  playHead();
  if (isSustainNote && PlaySettings::read().downscroll) set_flipY(true);
  if (!isSustainNote) return;

  clipArea = brindlekit::BkRect::get();
  set_alpha(0.6);
  // Centres the narrower hold piece on the arrow's column: half the old width is added, the
  // animation changes the width, and half the new width is taken off. From 100 to 40 wide, x moves
  // by 50 - 20 = 30. updateHitbox has to run between the two shifts.
  set_x(x + width / 2);
  if (lanePlayable()) animation->play(std::string(colorOf(noteData)) + "holdend");
  updateHitbox();
  set_x(x - width / 2);
  // Every hold piece starts out as an end. The next piece converts it, so the last one keeps the
  // end cap; the check leaves the head arrow unstretched.
  if (prevNote && prevNote->isSustainNote) prevNote->becomeTrailPiece();
}

// Every note has every animation of its skin (a script may play another
// lane's arrow on it, the chart editor redraws one note as any lane). A song
// has tens of thousands of notes, so only the first note of a frame
// collection searches the atlas; every later one shares that list and holds
// an animation of its own only once it plays it.
void Note::loadSkin() {
  if (isPixelStyle()) {
    loadGraphic(NoteSkinBatch::image("kazzle/pixelUI/arrows-pixels", std::string("week6")), true, 17, 17);
    shareSkinAnimations([this] {
      for (int32_t lane = 0; lane < 4; ++lane) {
        animation->add(std::string(colorOf(lane)) + "Scroll", std::vector<int32_t>{4 + lane});
      }
    });
    if (isSustainNote) {
      loadGraphic(NoteSkinBatch::image("kazzle/pixelUI/arrowEnds", std::string("week6")), true, 7, 6);
      shareSkinAnimations([this] {
        // The sheet's first four frames are the hold middles and the next four the ends, in lane
        // order: green, lane 2, uses 2 and 6.
        for (int32_t lane = 0; lane < 4; ++lane) {
          const std::string color = colorOf(lane);
          animation->add(color + "holdend", std::vector<int32_t>{4 + lane});
          animation->add(color + "hold", std::vector<int32_t>{lane});
        }
      });
    }
    setGraphicSize(static_cast<int32_t>(width * PlayState::daPixelZoom));
    updateHitbox();
    return;
  }
  set_frames(NoteSkinBatch::sparrowAtlas("NOTE_assets"));
  shareSkinAnimations([this] {
    // The atlas names the purple hold end "pruple end hold".
    static const char* const kHoldEndPrefixes[] = {"pruple end hold", "blue hold end", "green hold end",
                                                   "red hold end"};
    for (int32_t lane = 0; lane < 4; ++lane) {
      const std::string color = colorOf(lane);
      // The trailing 0 matches the numbered arrow frames; the bare colour would also match "purple
      // hold piece".
      animation->addByPrefix(color + "Scroll", color + "0");
      animation->addByPrefix(color + "holdend", kHoldEndPrefixes[lane]);
      animation->addByPrefix(color + "hold", color + " hold piece");
    }
  });
  // The cast drops the fraction, so a width of 157 becomes 109. updateHitbox then brings the
  // hitbox in line with the new size, which construct relies on when it centres hold pieces.
  setGraphicSize(static_cast<int32_t>(width * 0.7));
  updateHitbox();
  set_antialiasing(true);
}

// The set is stored on the frame collection itself, so each skin image has its own although the
// name is the same. findAnimations runs only when the collection has no set yet, and it must add
// every lane, since later notes take the set as it is.
void Note::shareSkinAnimations(const std::function<void()>& findAnimations) {
  static const std::string kSetName = "Note";
  if (!frames) return;
  if (rt::Ref<brindlekit::BkAnimationSet> set = frames->sharedAnimations(kSetName)) {
    animation->useShared(std::move(set));
    return;
  }
  findAnimations();
  frames->shareAnimations(kSetName, brindlekit::BkAnimationSet::of(*animation));
}

void Note::playHead() {
  if (lanePlayable()) animation->play(std::string(colorOf(noteData)) + "Scroll");
}

void Note::becomeTrailPiece() {
  if (lanePlayable()) animation->play(std::string(colorOf(noteData)) + "hold");
  const double speed = PlaySettings::read().noteSpeed(PlayState::SONG.get());
  // Stretches the piece to cover one step of scrolling: at 150 bpm a step lasts 100 ms, so speed 2
  // gives a factor of 3. The factor multiplies the current scale, so a second call on the same
  // piece would stretch it again.
  scale->set_y(scale->y() * (Conductor::stepCrochet / 100 * 1.5 * speed));
  updateHitbox();
}

void Note::update(double elapsed) {
  brindlekit::BkSprite::update(elapsed);
  updateHitState();
}

void Note::updateHitState() {
  const double position = Conductor::songPosition;
  const double zone = Conductor::safeZoneOffset;
  if (mustPress) {
    if (isSustainNote) {
      // Hold pieces get a window shifted late: with a zone of 160 they count from 80 ms early to
      // 240 ms late, while a head arrow counts 160 either way.
      canBeHit = strumTime > position - zone * 1.5 && strumTime < position + zone * 0.5;
    } else {
      canBeHit = strumTime > position - zone && strumTime < position + zone;
    }
    // Nothing here clears tooLate once it is set, and a note already hit never gets it.
    if (strumTime < position - zone * Conductor::timeScale && !wasGoodHit) tooLate = true;
  } else {
    canBeHit = false;
    // Notes the player does not own count as hit as soon as their time is reached.
    if (strumTime <= position) wasGoodHit = true;
  }
  // The comparison only ever dims: a note already fainter than 0.3 is not brightened.
  if (tooLate && alpha > 0.3) set_alpha(0.3);
}

void Note::destroy() {
  if (clipArea) {
    // The sprite lets go of the rectangle before put() gives it back, so it never points at one
    // that may be reused.
    clipRect = nullptr;
    clipArea->put();
    clipArea = nullptr;
  }
  brindlekit::BkSprite::destroy();
}

void Note::registerClass() {
  if (rt::ClassRegistry::instance().classOf<Note>() != nullptr) return;
  // The parent class has to be registered before the builder names it. Below, prevNote is given a
  // getter and no setter, unlike the plain fields.
  brindlekit::BkSprite::registerClass();
  rt::ClassBuilder<Note, brindlekit::BkSprite>("Note")
      .field<&Note::strumTime>("strumTime")
      .field<&Note::mustPress>("mustPress")
      .field<&Note::noteData>("noteData")
      .field<&Note::canBeHit>("canBeHit")
      .field<&Note::tooLate>("tooLate")
      .field<&Note::wasGoodHit>("wasGoodHit")
      .accessor("prevNote", [](rt::Object& o) { return rt::Dynamic(rt::Ref<Note>(static_cast<Note&>(o).previous())); })
      .field<&Note::modifiedByLua>("modifiedByLua")
      .field<&Note::sustainLength>("sustainLength")
      .field<&Note::isSustainNote>("isSustainNote")
      .field<&Note::noteScore>("noteScore")
      .field<&Note::rating>("rating")
      .staticMethod("get_swagWidth", [](rt::Args) { return rt::Dynamic(swagWidth); });
}

}  // namespace beatwick
