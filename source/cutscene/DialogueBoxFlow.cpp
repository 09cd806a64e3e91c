// Running the dialogue: opening, typing lines, switching portraits by
// speaker, advancing and skipping, and closing.
#include <cstddef>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/StringTools.h"
#include "source/cutscene/DialogueBox.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

// The speakers that switch portraits, by edition portrait (left 1-3, right 1-4).
constexpr std::array<const char*, 7> kSpeakers = {"tolp1", "tolp2", "tolp3", "zov1", "zov2", "zov3", "zov4"};

// Takes the key as a pointer to a BkKeyList getter, so one null check serves all keys. Without a
// keyboard the answer is false.
bool justPressed(bool (brindlekit::BkKeyList::*key)() const) {
  return BkG::keys && BkG::keys->justPressed && (BkG::keys->justPressed.get()->*key)();
}

// A pad plays the whole story too: A advances as a key does, START skips
// the dialogue as SPACE does.
bool padJustPressed(int32_t button) { return BkG::gamepads && BkG::gamepads->anyJustPressed(button); }

}  // namespace

// Runs the dialogue as a chain of flags: the opening animation ends, `dialogueOpened` is set, the
// first line starts, then key presses advance until `isEnding`. The base update comes last, so the
// children are updated with what was decided in this frame.
void DialogueBox::update(double elapsed) {
  if (!style_) {
    brindlekit::BkSpriteGroup::update(elapsed);
    return;
  }
  if (song_ == "pimsey") portraitLeft->set_visible(false);
  if (song_ == "skivven") {
    portraitLeft->set_color(0xFF000000u);
    swagDialogue->set_color(0xFFFFFFFFu);
    dropText->set_color(0xFF000000u);
  }
  dropText->set_text(swagDialogue->text);
  // `isEnding` is set before each endDialogue() call in this method, because every such call
  // starts its own closing timers. Without the flag an empty list would start a new set each
  // frame.
  if (dialogueList.empty() && !isEnding) {
    // Nothing to say: close at once.
    isEnding = true;
    endDialogue();
  }

  const brindlekit::BkAnimation* current = box->animation->get_curAnim().get();
  // Playing "normal" changes the current animation's name, so this branch does not run again on
  // the next frame.
  if (current && current->name == "normalOpen" && current->finished) {
    box->animation->play("normal");
    dialogueOpened = true;
  }
  if (dialogueOpened && !dialogueStarted) {
    startDialogue();
    dialogueStarted = true;
  }
  using Pad = brindlekit::BkGamepadInputID;
  // SPACE also counts as any key. The skip is handled first and sets `isEnding`, so the same press
  // does not also advance a line. Skipping works even while the box is still opening.
  const bool skip = justPressed(&brindlekit::BkKeyList::get_SPACE) || padJustPressed(Pad::START);
  const bool advance = justPressed(&brindlekit::BkKeyList::get_ANY) || padJustPressed(Pad::A);
  if (skip && !isEnding) {
    isEnding = true;
    endDialogue();
  }
  if (advance && dialogueStarted && canAdvance && !isEnding) {
    // Further presses are ignored for 0.15 s, so a quick double press moves on by one line only.
    canAdvance = false;
    after(0.15, 1, [](DialogueBox& self) { self.canAdvance = true; });
    if (BkG::sound) BkG::sound->play(Paths::sound("clickText"), 0.8);
    // Element 0 is the line on show, so a list of one means nothing follows. With three lines, the
    // first two presses show the second and third, and the third press closes the box.
    if (dialogueList.size() <= 1) {
      isEnding = true;
      endDialogue();
    } else {
      dialogueList.erase(dialogueList.begin());
      startDialogue();
    }
  }
  brindlekit::BkSpriteGroup::update(elapsed);
}

// The order matters: cleanDialog() strips the speaker from element 0 and stores it in
// `curCharacter`. Only then can the bare text be typed and the portrait be chosen.
void DialogueBox::startDialogue() {
  if (dialogueList.empty()) return;
  cleanDialog();
  swagDialogue->resetText(dialogueList[0]);
  swagDialogue->start(0.04, true);
  switchSpeaker();
}

// Rewrites element 0 in place, so the list must not be empty and each line should pass through
// here once. A second pass would take a colon in the spoken text for a speaker mark.
void DialogueBox::cleanDialog() {
  std::string& line = dialogueList[0];
  const size_t first = line.find(':');
  if (first == std::string::npos) {
    // No speaker: the whole line is the text.
    curCharacter = std::nullopt;
    line = rt::StringTools::trim(line);
    return;
  }
  const size_t second = line.find(':', first + 1);
  curCharacter = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // The 2 counts both colons. ":zov1: Hello" gives the speaker "zov1" and a cut of 6, leaving
  // "Hello" after trimming. ":zov1" has no second colon, so the cut of 6 lies past its 5
  // characters and the text is empty; the size test keeps substr from throwing.
  const size_t cut = curCharacter->size() + 2;
  line = rt::StringTools::trim(cut < line.size() ? std::string_view(line).substr(cut) : std::string_view());
}

// A line without a speaker, or with one not in `kSpeakers`, leaves the portraits as they are.
void DialogueBox::switchSpeaker() {
  if (!curCharacter) return;
  const std::array<brindlekit::BkSprite*, 7> portraits = editionPortraits();
  for (size_t i = 0; i < kSpeakers.size(); ++i) {
    if (*curCharacter != kSpeakers[i]) continue;
    brindlekit::BkSprite* speaker = portraits[i];
    if (speaker->visible) return;
    std::array<bool, 7> fading;
    fading.fill(true);
    fading[i] = false;
    faceFadingAll(fading[0], fading[1], fading[2], fading[3], fading[4], fading[5], fading[6]);
    // Counted up after faceFadingAll() has noted the old value, so the new speaker's number is
    // higher than that of the hide just scheduled.
    shownAt_[i] = ++switches_;
    speaker->set_visible(true);
    speaker->animation->play("enter", true);
    return;
  }
}

void DialogueBox::faceFadingAll(bool left1, bool left2, bool left3, bool right1, bool right2, bool right3,
                                bool right4) {
  const std::array<bool, 7> fading = {left1, left2, left3, right1, right2, right3, right4};
  const std::array<brindlekit::BkSprite*, 7> portraits = editionPortraits();
  for (size_t i = 0; i < portraits.size(); ++i) {
    if (fading[i]) portraits[i]->animation->play("fade");
  }
  // Noted now, not when the timer fires. Say zov1 appears as switch 2, with 1 noted here, and
  // tolp2 appears as switch 3 within the next 0.4 s. The first hide has tolp2 flagged too, but 3
  // is above 1, so it stays visible.
  const int asked = switches_;
  after(0.4, 1, [fading, asked](DialogueBox& self) {
    self.portraitLeft->set_visible(false);
    self.portraitRight->set_visible(false);
    const std::array<brindlekit::BkSprite*, 7> all = self.editionPortraits();
    for (size_t i = 0; i < all.size(); ++i) {
      // A portrait shown since this call is the current speaker's: keep it.
      if (fading[i] && self.shownAt_[i] <= asked) all[i]->set_visible(false);
    }
  });
}

// Five steps of 0.2 s take the box from 1 to 0 and a fully shown background from 0.7 to 0 within
// one second; finish() follows at 1.2 s. Callers set `isEnding` first so that this starts once.
void DialogueBox::endDialogue() {
  if (style_ && !style_->music.empty() && BkG::sound && BkG::sound->music) BkG::sound->music->fadeOut(2.2, 0);
  after(0.2, 5, [](DialogueBox& self) {
    self.box->set_alpha(self.box->alpha - 0.2);
    self.bgFade->set_alpha(self.bgFade->alpha - 0.14);
    self.portraitLeft->set_visible(false);
    self.portraitRight->set_visible(false);
    self.faceFadingAll(true, true, true, true, true, true, true);
    self.swagDialogue->set_alpha(self.swagDialogue->alpha - 0.2);
    // Copies the alpha just lowered, so the shadow fades exactly in step with the text.
    self.dropText->set_alpha(self.swagDialogue->alpha);
  });
  after(1.2, 1, [](DialogueBox& self) { self.finish(); });
}

void DialogueBox::finish() {
  // endDialogue() is public and each call schedules a finish, so this flag keeps `finishThing` to
  // a single call. It is set before the call, which also covers a callback that leads back here.
  if (finished_) return;
  finished_ = true;
  if (finishThing) finishThing();
  kill();
  if (BkG::sound && BkG::sound->music) BkG::sound->music->stop();
}

}  // namespace beatwick
