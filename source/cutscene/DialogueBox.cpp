// Building the dialogue box: its background, the speech box of the song's
// style, the portraits and the texts, in drawing order.
#include "source/cutscene/DialogueBox.h"

#include <cctype>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkTimer.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

std::function<std::string()> DialogueBox::currentSong = [] { return std::string(); };

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127. Bytes are changed one at a time.
std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

DialogueBox::DialogueBox(bool talkingRight, std::vector<std::string> dialogueList)
    : brindlekit::BkSpriteGroup(0, 0, 0), talkingRight_(talkingRight), lines_(std::move(dialogueList)) {}

// The style is looked up before anything is built, so a song without one costs no box and starts
// no timers. In that case `onFinish` is dropped without being called, and a caller that gets null
// has to carry on by itself.
rt::Ref<DialogueBox> DialogueBox::forCurrentSong(std::vector<std::string> lines, std::function<void()> onFinish) {
  if (!DialogueStyle::of(lowerCase(currentSong ? currentSong() : ""))) return nullptr;
  auto box = rt::make<DialogueBox>(false, std::move(lines));
  box->finishThing = std::move(onFinish);
  return box;
}

// The song and style are fixed here, before the music, box, portraits and texts that read them.
// Without a style the work stops halfway: `box` exists but is not added, and the portraits and
// texts stay null, which is why update() tests `style_` before touching them.
void DialogueBox::construct() {
  brindlekit::BkSpriteGroup::construct();
  song_ = lowerCase(currentSong ? currentSong() : "");
  style_ = DialogueStyle::of(song_);

  // Until this timer fires, half a second in, update() ignores the advance keys. Skipping does not
  // wait for it.
  after(0.5, 1, [](DialogueBox& self) { self.canAdvance = true; });
  startMusic();

  bgFade = rt::make<BkSprite>(-200, -200);
  // On a 1280 by 720 screen this is 1664 by 936. Placed at -200, it reaches to 1464 and 736, past
  // the right and bottom edges.
  bgFade->makeGraphic(static_cast<int32_t>(BkG::width * 1.3), static_cast<int32_t>(BkG::height * 1.3), 0xFFB3DFD8u);
  bgFade->scrollFactor->set(0, 0);
  bgFade->set_alpha(0);
  add(bgFade);
  // The background fades in over five steps and never passes 0.7.
  after(0.83, 5, [](DialogueBox& self) {
    // The steps give 0.14, 0.28, 0.42, 0.56 and 0.7, the last one 4.15 s after the start. The test
    // below catches a sum that rounds to just over 0.7.
    self.bgFade->set_alpha(self.bgFade->alpha + 0.14);
    if (self.bgFade->alpha > 0.7) self.bgFade->set_alpha(0.7);
  });

  box = rt::make<BkSprite>(-20, 45);
  // `lines_` only carries the lines from the constructor to this point. From here on
  // `dialogueList` is the one to read and change.
  dialogueList = std::move(lines_);
  if (!style_) return;
  buildBox();
  buildPortraits();

  box->animation->play("normalOpen");
  // The target is 5.4 times the current width, cut to a whole pixel, so a width of 200 gives 1080.
  // buildBox() must have set the frames and any fixed width before this.
  box->setGraphicSize(static_cast<int32_t>(box->width * daPixelZoom * 0.9));
  box->updateHitbox();
  // Added after the face and the portraits, so it is drawn over them, and before the hand and the
  // texts, which must lie on top of it.
  add(box);
  // Only x is replaced. The vertical place stays as set before, 45 for the pixel layout and 375
  // for the edition one. Centring comes after scaling because it depends on the final width.
  box->screenCenter(brindlekit::BkAxes::X);
  portraitLeft->screenCenter(brindlekit::BkAxes::X);

  if (style_->layout == DialogueStyle::Layout::Pixel) {
    // Made for the pixel layout only, so `handSelect` stays null in the edition layout. On a 1280
    // by 720 screen it sits at 1152, 648.
    handSelect = rt::make<BkSprite>(BkG::width * 0.9, BkG::height * 0.9);
    handSelect->loadGraphic(Paths::image("kazzle/pixelUI/hand_textbox"));
    add(handSelect);
  }
  buildTexts();
}

// Needs `style_` to be set already. The track starts silent and rises to 0.8 over one second;
// endDialogue() fades it out under the same test for a named track.
void DialogueBox::startMusic() {
  if (!style_ || style_->music.empty() || !BkG::sound) return;
  BkG::sound->playMusic(Paths::music(style_->music), 0);
  if (BkG::sound->music) BkG::sound->music->fadeIn(1, 0, 0.8);
}

void DialogueBox::buildBox() {
  if (!style_->openingSound.empty() && BkG::sound) BkG::sound->play(Paths::sound(style_->openingSound), 1);
  // The animations below pick their frames out of this atlas by name, so it has to be loaded
  // first.
  box->set_frames(Paths::getSparrowAtlas(style_->atlas, style_->library));
  box->animation->addByPrefix("normalOpen", style_->openPrefix, 24, false);
  // A single frame, so the box stands still once update() has switched to it from the opening
  // animation.
  box->animation->addByIndices("normal", style_->normalPrefix, {style_->normalIndex}, "", 24);
  if (style_->layout == DialogueStyle::Layout::Edition) {
    box->width = 200;
    box->height = 200;
    box->set_x(-100);
    box->set_y(375);
  }
  if (!style_->face.empty()) {
    // Added before the portraits and the box, so it lies behind both. No member keeps it, and
    // later code can reach it only through the group.
    auto face = rt::make<BkSprite>(320, 170);
    face->loadGraphic(Paths::image(style_->face));
    face->setGraphicSize(static_cast<int32_t>(face->width * 6));
    add(face);
  }
}

// Makes a portrait without scaling or adding it; the caller passes it on to `place`. "fade" plays
// all frames of its own prefix once, while "enter" is the single frame `enterIndex` of a prefix
// shared by the portraits of that side.
rt::Ref<BkSprite> DialogueBox::portrait(double x, double y, const std::string& atlas,
                                         const std::optional<std::string>& library, const std::string& fadePrefix,
                                         const std::string& enterPrefix, int enterIndex) {
  auto sprite = rt::make<BkSprite>(x, y);
  sprite->set_frames(Paths::getSparrowAtlas(atlas, library));
  sprite->animation->addByPrefix("fade", fadePrefix, 24, false);
  sprite->animation->addByIndices("enter", enterPrefix, {enterIndex}, "", 24, false);
  return sprite;
}

void DialogueBox::buildPortraits() {
  const std::string pello = "pello";
  // Every portrait starts hidden, and switchSpeaker() shows the edition portrait that is wanted.
  // The width is cut to whole pixels, and the hitbox is refreshed only on request.
  auto place = [this](const rt::Ref<BkSprite>& sprite, double targetWidth, bool hitbox) {
    sprite->setGraphicSize(static_cast<int32_t>(targetWidth));
    if (hitbox) sprite->updateHitbox();
    sprite->scrollFactor->set(0, 0);
    add(sprite);
    sprite->set_visible(false);
  };

  portraitLeft = rt::make<BkSprite>(-20, 40);
  portraitLeft->set_frames(Paths::getSparrowAtlas("kazzle/ostrelPortrait"));
  portraitLeft->animation->addByPrefix("enter", "Ostrel Portrait Enter", 24, false);
  // Must be placed before the right-hand portraits, because their common width is worked out from
  // this one's width after scaling.
  place(portraitLeft, portraitLeft->width * daPixelZoom * 0.9, true);

  portraitRight = rt::make<BkSprite>(0, 40);
  portraitRight->set_frames(Paths::getSparrowAtlas("kazzle/zovPortrait"));
  portraitRight->animation->addByPrefix("enter", "Zovrel portrait enter", 24, false);
  place(portraitRight, portraitRight->width * daPixelZoom * 0.9, true);

  portraitLeft_Pello1 = portrait(120, -140, "dia/Pello_Portraits", pello, "Portrait 1 fade", "Portrait", 1);
  // 6 * 0.09 makes 0.54, so a picture 1000 pixels wide is shown 540 wide.
  place(portraitLeft_Pello1, portraitLeft_Pello1->width * daPixelZoom * 0.09, false);
  portraitLeft_Pello2 = portrait(120, -140, "dia/Pello_Portraits", pello, "Portrait 2 fade", "Portrait", 2);
  place(portraitLeft_Pello2, portraitLeft_Pello2->width * daPixelZoom * 0.09, false);
  portraitLeft_Pello3 = portrait(120, -145, "dia/Pello_Portraits", pello, "Portrait 3 fade", "Portrait", 3);
  place(portraitLeft_Pello3, portraitLeft_Pello3->width * daPixelZoom * 0.09, false);

  // The right-hand portraits take their size from the pixel portrait on the
  // left (as scaled above), not from their own pictures.
  const double rightWidth = portraitLeft->width * daPixelZoom * 0.25;
  // Pointers to the members, so that the loop can assign them. With i = 2 it fills
  // `portraitRight_ZOV3`, using the prefix "zov port 3 fade" and frame index 3 of "zov port".
  rt::Ref<BkSprite>* rights[4] = {&portraitRight_ZOV1, &portraitRight_ZOV2, &portraitRight_ZOV3, &portraitRight_ZOV4};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    *rights[i] = portrait(750, 90, "dia/zovPort", pello, "zov port " + n + " fade", "zov port", i + 1);
    place(*rights[i], rightWidth, false);
  }
}

void DialogueBox::buildTexts() {
  const bool edition = style_->layout == DialogueStyle::Layout::Edition;
  const double textX = edition ? 260 : 240, textY = edition ? 420 : 500;
  const int32_t size = edition ? 28 : 32;
  const double fieldWidth = static_cast<int32_t>(BkG::width * 0.6);

  // The shadow sits two pixels right of and below the typed text and is added first, so the text
  // covers it. Both need the same font, size and field width, or their lines would break at
  // different places.
  dropText = rt::make<brindlekit::BkText>(textX + 2, textY + 2, fieldWidth, "", size);
  dropText->set_font("Pixel Arial 11 Bold");
  dropText->set_color(0xFFD89494u);
  add(dropText);

  swagDialogue = rt::make<brindlekit::BkTypeText>(textX, textY, fieldWidth, "", size);
  swagDialogue->set_font("Pixel Arial 11 Bold");
  swagDialogue->set_color(0xFF3F2021u);
  if (BkG::sound) swagDialogue->sounds = {BkG::sound->load(Paths::sound("pixelText"), 0.6)};
  add(swagDialogue);

  // The top right corner: the score line runs along the bottom (the top in
  // downscroll, below the health bar), and the song's position bar, when
  // shown, ends 340 pixels short of the right edge.
  skipText = rt::make<brindlekit::BkText>(0, 5, 0, "Press SPACE to skip the dialogue.", 16);
  skipText->scrollFactor->set(0, 0);
  skipText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFFu, "right", brindlekit::BkTextBorderStyle::OUTLINE,
                      0xFF000000u);
  skipText->set_borderSize(2);
  skipText->set_borderQuality(1);
  // Measured after the font and border are set, since they decide the width. A text 300 pixels
  // wide on a 1280 screen lands at 975, leaving 5 pixels at the right.
  skipText->set_x(BkG::width - skipText->get_width() - 5);
  add(skipText);
}

// The order must match `kSpeakers`, `shownAt_` and the flags of faceFadingAll(), which all share
// one index. The pointers are borrowed from the members and are null until buildPortraits() has
// run.
std::array<BkSprite*, 7> DialogueBox::editionPortraits() const {
  return {portraitLeft_Pello1.get(), portraitLeft_Pello2.get(), portraitLeft_Pello3.get(), portraitRight_ZOV1.get(),
          portraitRight_ZOV2.get(),  portraitRight_ZOV3.get(),  portraitRight_ZOV4.get()};
}

void DialogueBox::after(double seconds, int loops, std::function<void(DialogueBox&)> action) {
  // The timer holds only a weak reference, so a pending step does not keep the box in memory. Each
  // firing checks again, so steps still due after finish() has killed the box do nothing.
  rt::Weak<DialogueBox> self(this);
  rt::make<brindlekit::BkTimer>()->start(
      seconds,
      [self, action = std::move(action)](brindlekit::BkTimer*) {
        DialogueBox* box = self.get();
        if (!box || !box->alive) return;
        // Held while the action runs: the host may let go of the box in it.
        const rt::Ref<DialogueBox> keep = rt::refOf(box);
        action(*box);
      },
      loops);
}

}  // namespace beatwick
