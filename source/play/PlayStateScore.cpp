// What a hit is worth (score, health, counters, accuracy) and the pop-up that
// shows it: the rating picture, the combo digits and the timing text. Every
// pop-up leaves the play's member list when its fade ends, so the member
// count stays bounded over a whole song; its sprite goes back to a pool the
// next hit takes from.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/text/BkTextBorderStyle.h"
#include "display/BitmapData.h"
#include "display/TextureUploads.h"
#include "runtime/Std.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/settings/SaveValue.h"
#include "source/shell/HelperFunctions.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/ConvertScore.h"
#include "source/song/EtternaFunctions.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

struct RatingRow {
  const char* name;
  int32_t score;
  double health;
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

const RatingRow* rowOf(const std::string& rating) {
  for (const RatingRow& row : kRows) {
    if (rating == row.name) return &row;
  }
  return nullptr;
}

int32_t roundHalfUp(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

// Pop-up kinds: the rating rows, any other rating, the ten digits.
constexpr int32_t kOtherRatingKind = 4;
constexpr int32_t kDigitKind = 10;
constexpr double kFadeSeconds = 0.2;
// A pool is filled at set-up with at most this many sprites of one kind.
constexpr int32_t kMostWarmPerKind = 16;

// Every character a timing ("-12.345ms") or a score line's numbers show.
constexpr const char* kNumberCharacters = "-0123456789.ms%";

// Lays out and draws `characters` once in the look of `like`, so that the
// glyphs a later text of that look shows are already in the glyph cache and
// a hit that first shows one does not make it. Draws into a picture of its
// own: `like`'s picture keeps its size.
void warmGlyphs(const brindlekit::BkText& like, const char* characters) {
  auto probe = rt::make<brindlekit::BkText>(0, 0, 0, std::string(characters), like.get_size());
  probe->set_font(like.get_font());
  probe->set_bold(like.get_bold());
  probe->setBorderStyle(like.borderStyle, like.borderColor, like.borderSize, like.borderQuality);
  probe->regenGraphic();
  probe->destroy();
}

int32_t ratingKind(const std::string& rating) {
  for (int32_t i = 0; i < 4; ++i) {
    if (rating == kRows[i].name) return i;
  }
  return kOtherRatingKind;
}

}  // namespace

void PlayState::applyRating(const std::string& rating) {
  const RatingRow* row = rowOf(rating);
  if (!row) return;
  if (!row->gainOnlyBelowMax || health < 2) health += row->health;
  if (rating == "sick") ++sicks;
  if (rating == "good") ++goods;
  if (rating == "bad") ++bads;
  if (rating == "shit") {
    ++shits;
    combo = 0;
    ++misses;
  }
  if (rating != "sick") ss = false;
  if (settings_.accuracyMod == 0) totalNotesHit += row->weight;
}

void PlayState::popUpScore(Note& note) {
  finishPopUpWarming();
  const double offset = judgedSongTime() - note.strumTime;
  const double error = std::abs(offset);
  const double weight = EtternaFunctions::wife3(error, Conductor::timeScale);
  vocals->set_volume(1);
  if (settings_.accuracyMod == 1) totalNotesHit += weight;
  const RatingRow* row = rowOf(note.rating);
  applyRating(note.rating);
  songScore += row ? row->score : 350;
  songScoreDef += roundHalfUp(ConvertScore::convertScore(error));

  const double beat = Conductor::crochet * 0.001;
  auto rating = takePopUp(ratingKind(note.rating), note.rating, 0.7, beat, true);
  // Centred on the picture's own height, then moved up and to the right.
  rating->set_y((BkG::height - rating->frameHeight) * 0.5 - 50);
  rating->set_x(BkG::width * 0.55 - 125);
  if (SaveValue::isTrue("changedHit")) {
    rating->set_x(SaveValue::number("changedHitX"));
    rating->set_y(SaveValue::number("changedHitY"));
  }
  rating->acceleration->set_y(550);
  rating->velocity->set_y(-BkG::random->int_(140, 175));
  rating->velocity->set_x(-BkG::random->int_(0, 10));
  // The combo picture below the rating is never shown; its drift still
  // carries the timing text.
  const double comboDriftX = BkG::random->int_(1, 10);

  // Signed: a late press shows a positive offset, an early one a negative.
  const double shown = settings_.botplay ? 0 : HelperFunctions::truncateFloat(offset, 3);
  if (currentTimingShown) remove(currentTimingShown);
  auto timing = takeTimingText();
  currentTimingShown = timing;
  timeShown = 0;
  timing->set_color(row ? row->timingColor : 0xFFFFFFFFu);
  timing->set_text(rt::Std::string(rt::Dynamic(shown)) + "ms");
  if (timing->alpha != 1) timing->set_alpha(1);
  timing->set_x(rating->x + 100);
  timing->set_y(rating->y + 100);
  timing->acceleration->set_y(600);
  timing->velocity->set(comboDriftX, -150);
  timing->updateHitbox();
  if (!settings_.botplay) {
    add(timing);
    add(rating);
  }

  showComboDigits(*rating);
  ++curSection;
}

void PlayState::showComboDigits(const BkSprite& rating) {
  char digits[16];
  const int written = std::snprintf(digits, sizeof digits, "%03d", combo < 0 ? 0 : combo);
  const double delay = Conductor::crochet * 0.002;
  for (int i = 0; i < written; ++i) {
    const int32_t digit = digits[i] - '0';
    auto sprite = takePopUp(kDigitKind + digit, std::string("num") + digits[i], 0.5, delay, false);
    sprite->set_x(rating.x + 43.0 * static_cast<double>(i) - 50);
    sprite->set_y(rating.y + 100);
    sprite->acceleration->set_y(BkG::random->int_(200, 300));
    sprite->velocity->set_y(-BkG::random->int_(140, 160));
    sprite->velocity->set_x(BkG::random->float_(-5, 5));
    add(sprite);
  }
}

rt::Ref<BkSprite> PlayState::takePopUp(int32_t kind, const std::string& image, double sizeShare, double delay,
                                       bool rating) {
  PopUp* popUp = nullptr;
  for (PopUp& candidate : popUps_) {
    if (!candidate.inUse && candidate.kind == kind) {
      popUp = &candidate;
      break;
    }
  }
  if (!popUp) popUp = &makePopUp(kind, image, sizeShare);
  popUp->inUse = true;
  popUp->rating = rating;
  popUp->delay = delay;
  popUp->age = 0;
  BkSprite& sprite = *popUp->sprite;
  sprite.revive();
  sprite.set_alpha(1);
  sprite.velocity->set(0, 0);
  sprite.acceleration->set(0, 0);
  return popUp->sprite;
}

PlayState::PopUp& PlayState::makePopUp(int32_t kind, const std::string& image, double sizeShare) {
  auto sprite = rt::make<BkSprite>();
  sprite->loadGraphic(Paths::image(image));
  sprite->setGraphicSize(static_cast<int32_t>(sprite->width * sizeShare));
  sprite->set_antialiasing(true);
  sprite->updateHitbox();
  sprite->set_cameras(std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camHUD}));
  sprite->kill();
  popUps_.push_back(PopUp{sprite, kind});
  return popUps_.back();
}

int32_t PlayState::mostNotesWithin(double windowMs, bool playerHitsOnly) const {
  std::vector<double> times;
  times.reserve(unspawnNotes.size());
  for (const auto& note : unspawnNotes) {
    if (!playerHitsOnly || (note->mustPress && !note->isSustainNote)) times.push_back(note->strumTime);
  }
  std::sort(times.begin(), times.end());
  int32_t most = 0;
  for (size_t first = 0, last = 0; last < times.size(); ++last) {
    while (times[last] - times[first] > windowMs) ++first;
    most = std::max(most, static_cast<int32_t>(last - first + 1));
  }
  return most;
}

int32_t PlayState::mostPopUpHits() const {
  // The most player hits within the life of one digit pop-up (the longest).
  return mostNotesWithin(Conductor::crochet * 2 + kFadeSeconds * 1000 + 50, true);
}

void PlayState::planPopUpWarming() {
  // Planned from the chart as the set-up leaves it: from the next frame on,
  // notes leave the waiting list.
  popUpWarming_.perKind = std::min(mostPopUpHits(), kMostWarmPerKind);
  popUpWarming_.piecesDone = 0;
  popUpWarming_.waitsAFrame = true;
  popUps_.reserve(popUps_.size() + static_cast<size_t>(popUpWarming_.perKind) * (4 + 2 * 10 + 1) + 8);
  // The score line is drawn at its widest before the set-up frame's first
  // draw: grown by a later frame, after that draw had shown it narrower, one
  // frame of the song allocated (seen in the pack-stage frame benchmark).
  if (scoreTxt) warmScoreLine(widestScoreLine());
}

void PlayState::warmNextPopUpPiece() {
  if (popUpWarming_.waitsAFrame) {
    popUpWarming_.waitsAFrame = false;
    return;
  }
  if (popUpWarmingLeft() > 0) warmPopUpPiece(popUpWarming_.piecesDone++);
}

void PlayState::finishPopUpWarming() {
  popUpWarming_.waitsAFrame = false;
  while (popUpWarmingLeft() > 0) warmPopUpPiece(popUpWarming_.piecesDone++);
}

void PlayState::warmPopUpPiece(int32_t piece) {
  // Pieces of a few tenths of a millisecond each, in this order.
  switch (piece) {
    case 0:
      return warmPopUpPool(0, 4);
    case 1:
      return warmPopUpPool(kDigitKind, kDigitKind + 5);
    case 2:
      return warmPopUpPool(kDigitKind + 5, kDigitKind + 10);
    case 3:
      return warmTimingText();
    case 4:
      return warmGlyphs(*takeTimingText(), kNumberCharacters);
    case 5:
      if (scoreTxt) warmGlyphs(*scoreTxt, kNumberCharacters);
      return;
    default:
      // Every pooled pop-up and the timing text may be members at once.
      if (members) members->reserve(members->size() + popUps_.size() + 1);
      return queuePopUpUploads();
  }
}

void PlayState::warmPopUpPool(int32_t firstKind, int32_t endKind) {
  const int32_t perKind = popUpWarming_.perKind;
  for (int32_t kind = firstKind; kind < endKind; ++kind) {
    if (kind < kDigitKind) {
      // Bot play rates every hit "good".
      if (settings_.botplay && std::string_view(kRows[kind].name) != "good") continue;
      for (int32_t i = 0; i < perKind; ++i) makePopUp(kind, kRows[kind].name, 0.7);
      continue;
    }
    // A digit may show twice in one combo ("100"), a zero three times (the
    // "000" after a combo break), and stays up while the next hits show it again.
    const int32_t digit = kind - kDigitKind;
    const int32_t perCombo = digit == 0 ? 3 : 2;
    for (int32_t i = 0; i < perCombo * perKind; ++i) makePopUp(kind, "num" + std::to_string(digit), 0.5);
  }
}

void PlayState::warmTimingText() {
  // The timing text is drawn once at its widest, so later timings redraw
  // its picture in place.
  auto timing = takeTimingText();
  timing->set_text("999.999ms");
  timing->regenGraphic();
  timing->set_text(std::string());
  timing->regenGraphic();
}

void PlayState::queuePopUpUploads() {
  // Uploaded a band a frame during the count-in, so the hit that first shows
  // a digit or a rating does not upload its picture (nor make its graphic's
  // program). Bot play shows no rating.
  if (!BkG::renderTile) return;
  for (const PopUp& popUp : popUps_) {
    if (settings_.botplay && popUp.kind < kDigitKind) continue;
    const auto& graphic = popUp.sprite->graphic;
    if (!graphic) continue;
    // The graphic's draw program is made at its first draw: made now, the
    // first hit that shows it allocates nothing.
    graphic->get_shader();
    if (graphic->bitmap) display::TextureUploads::add(graphic->bitmap);
  }
}

void PlayState::unqueuePopUpUploads() {
  for (const PopUp& popUp : popUps_) {
    const auto& graphic = popUp.sprite->graphic;
    if (graphic && graphic->bitmap) display::TextureUploads::remove(graphic->bitmap.get());
  }
}

rt::Ref<brindlekit::BkText> PlayState::takeTimingText() {
  if (!timingText_) {
    timingText_ = rt::make<brindlekit::BkText>(0, 0, 0, std::string());
    timingText_->setBorderStyle(brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000u, 1);
    timingText_->set_size(20);
    timingText_->set_cameras(std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camHUD}));
  }
  return timingText_;
}

void PlayState::fadePopUps(double elapsed) {
  for (PopUp& popUp : popUps_) {
    if (!popUp.inUse) continue;
    popUp.age += elapsed;
    if (popUp.age < popUp.delay) continue;
    const double share = (popUp.age - popUp.delay) / kFadeSeconds;
    if (share >= 1) {
      endPopUp(popUp);
      continue;
    }
    popUp.sprite->set_alpha(1 - share);
    if (popUp.rating) {
      if (currentTimingShown) currentTimingShown->set_alpha(currentTimingShown->alpha - 0.02);
      ++timeShown;
    }
  }
}

void PlayState::endPopUp(PopUp& popUp) {
  popUp.sprite->set_alpha(0);
  if (popUp.rating && currentTimingShown && timeShown >= 20) {
    remove(currentTimingShown);
    currentTimingShown = nullptr;
  }
  remove(popUp.sprite);
  popUp.sprite->kill();
  popUp.inUse = false;
}

void PlayState::updateAccuracy() {
  ++totalPlayed;
  accuracy = std::max(0.0, totalNotesHit / totalPlayed * 100);
  accuracyDefault = std::max(0.0, totalNotesHitDefault / totalPlayed * 100);
}

}  // namespace beatwick
