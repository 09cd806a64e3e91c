// What a hit is worth (score, health, counters, accuracy) and the pop-up that
// shows it: the rating picture, the combo digits and the timing text. Every
// pop-up leaves the play's member list when its fade ends, so the member
// count stays bounded over a whole song.
#include <cmath>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkG.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/text/BkTextBorderStyle.h"
#include "brindlekit/tweens/BkTween.h"
#include "runtime/AnonObject.h"
#include "runtime/Std.h"
#include "source/Conductor.h"
#include "source/ConvertScore.h"
#include "source/EtternaFunctions.h"
#include "source/HelperFunctions.h"
#include "source/Note.h"
#include "source/Paths.h"
#include "source/PlayState.h"
#include "source/SaveValue.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

// What one rating is worth: score goes to the song score, health to the play's health, weight to
// the note total when accuracyMod is 0, and timingColor tints the timing text.
struct RatingRow {
  const char* name;
  int32_t score;
  double health;
  // When set, health is added only while it is below 2. The test comes before the addition, so
  // 1.95 plus 0.1 gives 2.05.
  bool gainOnlyBelowMax;
  double weight;
  uint32_t timingColor;
};

constexpr RatingRow kRows[] = {
    {"sick", 350, 0.1, true, 1, 0xFF00FFFFu},
    {"good", 200, 0.04, true, 0.75, 0xFF008000u},
    {"bad", 0, -0.06, false, 0.5, 0xFFFF0000u},
    {"shit", -300, -0.2, false, 0.25, 0xFFFF0000u},
};

// Null for a rating without a row, so callers test the result before using it.
const RatingRow* rowOf(const std::string& rating) {
  for (const RatingRow& row : kRows) {
    if (rating == row.name) return &row;
  }
  return nullptr;
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int32_t roundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

// Fades alpha to 0 with a duration of 0.2 after the delay. The sprite stays in the play until a
// callback takes it out, so cleaning up is the caller's part.
void fadeOut(const rt::Ref<BkSprite>& sprite, double delay, brindlekit::TweenCallback onUpdate,
             brindlekit::TweenCallback onComplete) {
  auto values = rt::make<rt::AnonObject>();
  values->set("alpha", rt::Dynamic(0.0));
  brindlekit::TweenOptions options;
  options.startDelay = delay;
  options.onUpdate = std::move(onUpdate);
  options.onComplete = std::move(onComplete);
  brindlekit::BkTween::tween(rt::Dynamic(sprite), rt::Dynamic(values), 0.2, options);
}

}  // namespace

// Changes health, counters and combo; a rating without a row changes nothing. With accuracyMod 0
// the row's weight is added to totalNotesHit here, with 1 popUpScore adds the timing weight
// instead, so a hit is not weighed twice.
void PlayState::applyRating(const std::string& rating) {
  const RatingRow* row = rowOf(rating);
  if (!row) return;
  if (!row->gainOnlyBelowMax || health < 2) health += row->health;
  if (rating == "sick") ++sicks;
  if (rating == "good") ++goods;
  if (rating == "bad") ++bads;
  // Counts as a miss as well. The combo is cleared before popUpScore draws the digits, which then
  // show 000.
  if (rating == "shit") {
    ++shits;
    combo = 0;
    ++misses;
  }
  if (rating != "sick") ss = false;
  if (settings_.accuracyMod == 0) totalNotesHit += row->weight;
}

// Removal comes before destruction, so the member list is not left holding a destroyed pop-up.
void PlayState::retire(const rt::Ref<brindlekit::BkBasic>& popUp) {
  remove(popUp);
  popUp->destroy();
}

void PlayState::popUpScore(Note& note) {
  const double error = std::abs(Conductor::songPosition - note.strumTime);
  const double weight = EtternaFunctions::wife3(error, Conductor::timeScale);
  vocals->set_volume(1);
  if (settings_.accuracyMod == 1) totalNotesHit += weight;
  const RatingRow* row = rowOf(note.rating);
  applyRating(note.rating);
  // A rating without a row scores 350, the same as the sick row.
  songScore += row ? row->score : 350;
  songScoreDef += roundHalfUp(ConvertScore::convertScore(error));

  auto rating = rt::make<BkSprite>();
  rating->loadGraphic(Paths::image(note.rating));
  rating->screenCenter();
  rating->set_y(rating->y - 50);
  rating->set_x(BkG::width * 0.55 - 125);
  // A stored position replaces the default one. It has to be settled here, because the combo
  // picture, the timing text and the digits are all placed from the rating's x and y.
  if (SaveValue::isTrue("changedHit")) {
    rating->set_x(SaveValue::number("changedHitX"));
    rating->set_y(SaveValue::number("changedHitY"));
  }
  rating->acceleration->set_y(550);
  rating->velocity->set_y(rating->velocity->y() - BkG::random->int_(140, 175));
  rating->velocity->set_x(rating->velocity->x() - BkG::random->int_(0, 10));

  const double shown = settings_.botplay ? 0 : HelperFunctions::truncateFloat(error, 3);
  // The previous hit's text leaves the list before the new one takes its place, and timeShown
  // starts again from 0 for the new text.
  if (currentTimingShown) remove(currentTimingShown);
  auto timing = rt::make<brindlekit::BkText>(0, 0, 0, std::string());
  currentTimingShown = timing;
  timeShown = 0;
  if (row) timing->set_color(row->timingColor);
  timing->setBorderStyle(brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000u, 1);
  timing->set_text(rt::Std::string(rt::Dynamic(shown)) + "ms");
  timing->set_size(20);
  if (timing->alpha != 1) timing->set_alpha(1);
  if (!settings_.botplay) add(timing);

  auto comboSprite = rt::make<BkSprite>();
  comboSprite->loadGraphic(Paths::image("combo"));
  comboSprite->set_x(rating->x);
  comboSprite->set_y(rating->y + 100);
  comboSprite->acceleration->set_y(600);
  comboSprite->velocity->set_y(comboSprite->velocity->y() - 150);
  comboSprite->velocity->set_x(comboSprite->velocity->x() + BkG::random->int_(1, 10));

  timing->set_x(comboSprite->x + 100);
  timing->set_y(rating->y + 100);
  timing->acceleration->set_y(600);
  timing->velocity->set_y(timing->velocity->y() - 150);
  // The text takes over the sideways speed drawn at random for comboSprite, so this must follow
  // the lines that set it.
  timing->velocity->set_x(timing->velocity->x() + comboSprite->velocity->x());

  if (!settings_.botplay) add(rating);
  for (BkSprite* sprite : {rating.get(), comboSprite.get()}) {
    sprite->setGraphicSize(static_cast<int32_t>(sprite->width * 0.7));
    sprite->set_antialiasing(true);
  }
  auto hud = std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camHUD});
  for (BkSprite* sprite : {static_cast<BkSprite*>(timing.get()), comboSprite.get(), rating.get()}) {
    // Comes after setGraphicSize, so that the hitbox is worked out from the scaled picture.
    sprite->updateHitbox();
    sprite->set_cameras(hud);
  }

  showComboDigits(rating);

  // A crochet of 500 delays these fades by 0.5; the digits use 0.002 and so wait 1.0, twice as
  // long.
  const double beat = Conductor::crochet * 0.001;
  fadeOut(rating, beat,
          [this](brindlekit::BkTween*) {
            // Reads the member when the update runs, so a fade begun by an earlier hit dims the
            // text of the latest one. Each update takes 0.02 off its alpha and is counted in
            // timeShown.
            if (currentTimingShown) currentTimingShown->set_alpha(currentTimingShown->alpha - 0.02);
            ++timeShown;
          },
          nullptr);
  fadeOut(comboSprite, beat, nullptr, [this, comboSprite, rating](brindlekit::BkTween*) {
    comboSprite->destroy();
    // A new hit resets timeShown, so a text counted fewer than 20 times stays up when an older
    // pop-up ends.
    if (currentTimingShown && timeShown >= 20) {
      remove(currentTimingShown);
      currentTimingShown->destroy();
      currentTimingShown = nullptr;
    }
    // Both fades share one delay and duration, so the rating is retired here and its own fade
    // needs no onComplete.
    retire(rating);
  });
  ++curSection;
}

// Pads the combo to at least three digits: 7 shows as 007, and 1234 keeps its four. Each digit
// sits 43 to the right of the one before and retires itself when its own fade ends.
void PlayState::showComboDigits(const rt::Ref<BkSprite>& rating) {
  std::string digits = std::to_string(combo);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  auto hud = std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camHUD});
  for (size_t i = 0; i < digits.size(); ++i) {
    auto digit = rt::make<BkSprite>();
    digit->loadGraphic(Paths::image(std::string("num") + digits[i]));
    digit->set_x(rating->x + 43.0 * static_cast<double>(i) - 50);
    digit->set_y(rating->y + 100);
    digit->set_cameras(hud);
    digit->set_antialiasing(true);
    digit->setGraphicSize(static_cast<int32_t>(digit->width * 0.5));
    digit->updateHitbox();
    digit->acceleration->set_y(BkG::random->int_(200, 300));
    digit->velocity->set_y(digit->velocity->y() - BkG::random->int_(140, 160));
    digit->velocity->set_x(BkG::random->float_(-5, 5));
    add(digit);
    fadeOut(digit, Conductor::crochet * 0.002, nullptr, [this, digit](brindlekit::BkTween*) { retire(digit); });
  }
}

// Call it once per judged note, after the note's weight has been added. Raising totalPlayed first
// keeps the first call from dividing by zero. A total of 1.75 over 2 notes gives 87.5, and a
// negative total reads as 0.
void PlayState::updateAccuracy() {
  ++totalPlayed;
  accuracy = std::max(0.0, totalNotesHit / totalPlayed * 100);
  accuracyDefault = std::max(0.0, totalNotesHitDefault / totalPlayed * 100);
}

}  // namespace beatwick
