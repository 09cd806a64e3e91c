#include "brindlekit/input/keyboard/BkKeyboard.h"

#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "display/events/KeyboardEvent.h"

namespace brindlekit {

namespace {

struct Correction {
  uint32_t charCode;
  uint32_t keyCode;
  int32_t code;
};

// Key events some platforms report with other codes, by the character the
// key types and the code reported.
constexpr Correction kNativeCorrections[] = {
    {0, 64, BkKey::INSERT},        {0, 65, BkKey::END},           {0, 67, BkKey::PAGEDOWN},
    {0, 69, BkKey::NONE},          {0, 73, BkKey::PAGEUP},        {0, 266, BkKey::DELETE},
    {123, 222, BkKey::LBRACKET},   {125, 187, BkKey::RBRACKET},   {126, 233, BkKey::GRAVEACCENT},
    {0, 80, BkKey::F1},            {0, 81, BkKey::F2},            {0, 82, BkKey::F3},
    {0, 83, BkKey::F4},            {0, 84, BkKey::F5},            {0, 85, BkKey::F6},
    {0, 86, BkKey::F7},            {0, 87, BkKey::F8},            {0, 88, BkKey::F9},
    {0, 89, BkKey::F10},           {0, 90, BkKey::F11},           {48, 224, BkKey::ZERO},
    {49, 38, BkKey::ONE},          {50, 233, BkKey::TWO},         {51, 34, BkKey::THREE},
    {52, 222, BkKey::FOUR},        {53, 40, BkKey::FIVE},         {54, 189, BkKey::SIX},
    {55, 232, BkKey::SEVEN},       {56, 95, BkKey::EIGHT},        {57, 231, BkKey::NINE},
    {48, 64, BkKey::NUMPADZERO},   {49, 65, BkKey::NUMPADONE},    {50, 66, BkKey::NUMPADTWO},
    {51, 67, BkKey::NUMPADTHREE},  {52, 68, BkKey::NUMPADFOUR},   {53, 69, BkKey::NUMPADFIVE},
    {54, 70, BkKey::NUMPADSIX},    {55, 71, BkKey::NUMPADSEVEN},  {56, 72, BkKey::NUMPADEIGHT},
    {57, 73, BkKey::NUMPADNINE},   {43, 75, BkKey::NUMPADPLUS},   {45, 77, BkKey::NUMPADMINUS},
    {47, 79, BkKey::SLASH},        {46, 78, BkKey::NUMPADPERIOD}, {42, 74, BkKey::NUMPADMULTIPLY},
};

bool isLetterCode(uint32_t keyCode) { return keyCode >= BkKey::A && keyCode <= BkKey::Z; }

}  // namespace

BkKeyboard::BkKeyboard(display::EventDispatcher* stage)
    : BkKeyManager([](BkInputState state, BkKeyManager* manager) { return rt::make<BkKeyList>(state, manager); },
                   stage) {
  BkKey::init();
  for (int32_t code : BkKey::keyCodes()) addKey(code);
  for (const Correction& c : kNativeCorrections) _nativeCorrection.emplace(correctionKey(c.charCode, c.keyCode), c.code);
}

int32_t BkKeyboard::resolveKeyCode(const display::KeyboardEvent& event) const {
  // The platform layer already reports the engine's code for every letter;
  // a correction keyed on a letter code would turn that letter into another
  // key (A into END, E into nothing, P..Z into function keys) whenever the
  // event carries no or an unusual character, so letters are never corrected.
  if (isLetterCode(event.keyCode)) return static_cast<int32_t>(event.keyCode);
  auto found = _nativeCorrection.find(correctionKey(event.charCode, event.keyCode));
  return found == _nativeCorrection.end() ? static_cast<int32_t>(event.keyCode) : found->second;
}

std::optional<std::vector<CodeValuePair>> BkKeyboard::record() const {
  std::optional<std::vector<CodeValuePair>> pairs;
  for (const auto& input : _keyListArray) {
    if (!input->get_pressed()) continue;
    if (!pairs) pairs.emplace();
    pairs->push_back(CodeValuePair{input->ID, input->current});
  }
  return pairs;
}

void BkKeyboard::playback(const std::vector<CodeValuePair>& record) {
  for (const CodeValuePair& pair : record) {
    if (BkInput* key = getKey(pair.code)) key->current = pair.value;
  }
}

}  // namespace brindlekit
