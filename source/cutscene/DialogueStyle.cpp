/*
 * Maps a lower-cased song name to one of four fixed looks. Each look is a static local built on
 * first request and kept until the program ends, so the pointers handed out stay valid and need no
 * owner.
 */
#include "source/cutscene/DialogueStyle.h"

namespace beatwick {

namespace {

// The values are matched to the struct's fields by position, so a field added or moved there must
// be changed in all four looks.
const DialogueStyle& angry() {
  static const DialogueStyle style{"kazzle/pixelUI/dialogueBox-ostrelMad", std::nullopt, "OSTREL ANGRY IMPACT SPEECH",
                                   "OSTREL ANGRY IMPACT SPEECH", 4, DialogueStyle::Layout::Pixel, "ANGRY_TEXT_BOX",
                                   "", ""};
  return style;
}

const DialogueStyle& pixel() {
  static const DialogueStyle style{"kazzle/pixelUI/dialogueBox-pixel", std::nullopt, "Text Box Appear",
                                   "Text Box Appear", 4, DialogueStyle::Layout::Pixel, "", "Pibbly", ""};
  return style;
}

// The only look whose atlas comes from a named library.
const DialogueStyle& edition() {
  static const DialogueStyle style{"dia/Dialogue_Box", std::string("pello"), "Dialogue Box open", "Dialogue Box", 26,
                                   DialogueStyle::Layout::Edition, "", "", ""};
  return style;
}

const DialogueStyle& evil() {
  static const DialogueStyle style{"kazzle/pixelUI/dialogueBox-evil", std::nullopt, "Pallix Textbox spawn",
                                   "Pallix Textbox spawn", 11, DialogueStyle::Layout::Pixel, "", "PibblyScary",
                                   "kazzle/pallixFaceForward"};
  return style;
}

}  // namespace

// The match is exact, so callers lower-case the name first: "Pimsey" would find nothing.
const DialogueStyle* DialogueStyle::of(const std::string& song) {
  // Tested in this order, as the songs are listed.
  if (song == "pimsey") return &angry();
  if (song == "ostrel") return &pixel();
  if (song == "dellow-parrit" || song == "jibbet-lomber" || song == "murroway") return &edition();
  if (song == "skivven") return &evil();
  return nullptr;
}

}  // namespace beatwick
