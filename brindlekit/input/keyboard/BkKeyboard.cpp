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
    {0, 64, input::BkKey::INSERT},        {0, 65, input::BkKey::END},           {0, 67, input::BkKey::PAGEDOWN},
    {0, 69, input::BkKey::NONE},          {0, 73, input::BkKey::PAGEUP},        {0, 266, input::BkKey::DELETE},
    {123, 222, input::BkKey::LBRACKET},   {125, 187, input::BkKey::RBRACKET},   {126, 233, input::BkKey::GRAVEACCENT},
    {0, 80, input::BkKey::F1},            {0, 81, input::BkKey::F2},            {0, 82, input::BkKey::F3},
    {0, 83, input::BkKey::F4},            {0, 84, input::BkKey::F5},            {0, 85, input::BkKey::F6},
    {0, 86, input::BkKey::F7},            {0, 87, input::BkKey::F8},            {0, 88, input::BkKey::F9},
    {0, 89, input::BkKey::F10},           {0, 90, input::BkKey::F11},           {48, 224, input::BkKey::ZERO},
    {49, 38, input::BkKey::ONE},          {50, 233, input::BkKey::TWO},         {51, 34, input::BkKey::THREE},
    {52, 222, input::BkKey::FOUR},        {53, 40, input::BkKey::FIVE},         {54, 189, input::BkKey::SIX},
    {55, 232, input::BkKey::SEVEN},       {56, 95, input::BkKey::EIGHT},        {57, 231, input::BkKey::NINE},
    {48, 64, input::BkKey::NUMPADZERO},   {49, 65, input::BkKey::NUMPADONE},    {50, 66, input::BkKey::NUMPADTWO},
    {51, 67, input::BkKey::NUMPADTHREE},  {52, 68, input::BkKey::NUMPADFOUR},   {53, 69, input::BkKey::NUMPADFIVE},
    {54, 70, input::BkKey::NUMPADSIX},    {55, 71, input::BkKey::NUMPADSEVEN},  {56, 72, input::BkKey::NUMPADEIGHT},
    {57, 73, input::BkKey::NUMPADNINE},   {43, 75, input::BkKey::NUMPADPLUS},   {45, 77, input::BkKey::NUMPADMINUS},
    {47, 79, input::BkKey::SLASH},        {46, 78, input::BkKey::NUMPADPERIOD}, {42, 74, input::BkKey::NUMPADMULTIPLY},
};

bool isLetterCode(uint32_t keyCode) { return keyCode >= input::BkKey::A && keyCode <= input::BkKey::Z; }

}  // namespace

BkKeyboard::BkKeyboard(display::EventDispatcher* stage)
    : BkKeyManager([](BkInputState state, BkKeyManager* manager) { return rt::make<BkKeyList>(state, manager); },
                   stage) {
  input::BkKey::init();
  for (int32_t code : input::BkKey::keyCodes()) addKey(code);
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
