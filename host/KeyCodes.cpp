/*
 * Maps SDL key symbols to engine codes, locations and typed characters without keeping any state.
 * Letters, digits and function keys are computed as an offset from the first key of their run; the
 * rest go through tables or switches, and a key found nowhere yields 0, or STANDARD for a
 * location. The three lookups are independent, so a key added to one does not become known to the
 * others.
 */
#include "host/KeyCodes.h"

#include <SDL.h>

namespace host {

namespace {

// Several SDL keys may share one code: both Shift keys give 16, and Return and keypad Enter both
// give 13, so only locationOf tells such pairs apart.
struct KeyPair {
  SDL_Keycode sdl;
  int32_t code;
};

// Keys whose engine code is not their ASCII value. Letters and digits are
// handled arithmetically below.
constexpr KeyPair kSpecialKeys[] = {
    {SDLK_RETURN, 13},      {SDLK_ESCAPE, 27},       {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},
    {SDLK_SPACE, 32},       {SDLK_MINUS, 189},       {SDLK_EQUALS, 187},      {SDLK_LEFTBRACKET, 219},
    {SDLK_RIGHTBRACKET, 221}, {SDLK_BACKSLASH, 220}, {SDLK_SEMICOLON, 186},   {SDLK_QUOTE, 222},
    {SDLK_BACKQUOTE, 192},  {SDLK_COMMA, 188},       {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},
    {SDLK_CAPSLOCK, 20},    {SDLK_PRINTSCREEN, 301}, {SDLK_SCROLLLOCK, 145},  {SDLK_PAUSE, 19},
    {SDLK_INSERT, 45},      {SDLK_HOME, 36},         {SDLK_PAGEUP, 33},       {SDLK_DELETE, 46},
    {SDLK_END, 35},         {SDLK_PAGEDOWN, 34},     {SDLK_RIGHT, 39},        {SDLK_LEFT, 37},
    {SDLK_DOWN, 40},        {SDLK_UP, 38},           {SDLK_NUMLOCKCLEAR, 144}, {SDLK_KP_DIVIDE, 111},
    {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_MINUS, 109},   {SDLK_KP_PLUS, 107},     {SDLK_KP_ENTER, 13},
    {SDLK_KP_PERIOD, 110},  {SDLK_KP_0, 96},         {SDLK_KP_1, 97},         {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},        {SDLK_KP_4, 100},        {SDLK_KP_5, 101},        {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},       {SDLK_KP_8, 104},        {SDLK_KP_9, 105},        {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},       {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},       {SDLK_LALT, 18},
    {SDLK_RALT, 18},        {SDLK_LGUI, 15},         {SDLK_RGUI, 15},
};

// US-layout characters of the punctuation keys: unshifted, shifted.
struct Punctuation {
  SDL_Keycode sdl;
  char plain;
  char shifted;
};

constexpr Punctuation kPunctuation[] = {
    {SDLK_MINUS, '-', '_'},     {SDLK_EQUALS, '=', '+'},    {SDLK_LEFTBRACKET, '[', '{'},
    {SDLK_RIGHTBRACKET, ']', '}'}, {SDLK_BACKSLASH, '\\', '|'}, {SDLK_SEMICOLON, ';', ':'},
    {SDLK_QUOTE, '\'', '"'},    {SDLK_BACKQUOTE, '`', '~'}, {SDLK_COMMA, ',', '<'},
    {SDLK_PERIOD, '.', '>'},    {SDLK_SLASH, '/', '?'},
};

// Indexed by the digit's value, so it starts with the character of Shift+0: Shift+2 takes index 2,
// '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// SDL's symbols for these letters are the lower-case ASCII codes, whether or not Shift is held, so
// one range covers them.
bool isLetter(SDL_Keycode key) { return key >= SDLK_a && key <= SDLK_z; }
bool isDigit(SDL_Keycode key) { return key >= SDLK_0 && key <= SDLK_9; }
bool isFunctionKey(SDL_Keycode key) { return key >= SDLK_F1 && key <= SDLK_F12; }

}  // namespace

int32_t KeyCodes::fromSdlKey(int32_t sdlKey) {
  if (isLetter(sdlKey)) return 'A' + (sdlKey - SDLK_a);
  if (isDigit(sdlKey)) return '0' + (sdlKey - SDLK_0);
  // F1 to F12 have consecutive symbols, so F5 gives 112 + 4 = 116.
  if (isFunctionKey(sdlKey)) return 112 + (sdlKey - SDLK_F1);
  for (const KeyPair& pair : kSpecialKeys) {
    if (pair.sdl == sdlKey) return pair.code;
  }
  return 0;
}

KeyLocation KeyCodes::locationOf(int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_LCTRL: case SDLK_LSHIFT: case SDLK_LALT: case SDLK_LGUI:
      return KeyLocation::LEFT;
    case SDLK_RCTRL: case SDLK_RSHIFT: case SDLK_RALT: case SDLK_RGUI:
      return KeyLocation::RIGHT;
    default:
      break;
  }
  // The keypad scancodes from divide to period form one run that includes Enter and the digits;
  // Num Lock lies just before it and so counts as STANDARD.
  SDL_Scancode scancode = SDL_GetScancodeFromKey(sdlKey);
  if (scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD) return KeyLocation::NUM_PAD;
  return KeyLocation::STANDARD;
}

uint32_t KeyCodes::charCodeOf(int32_t sdlKey, bool shift, bool capsLock) {
  if (isLetter(sdlKey)) {
    // Shift and Caps Lock cancel out: with both on, the A key types 'a'. Caps Lock affects letters
    // only.
    bool upper = shift != capsLock;
    return static_cast<uint32_t>((upper ? 'A' : 'a') + (sdlKey - SDLK_a));
  }
  if (isDigit(sdlKey)) {
    int digit = sdlKey - SDLK_0;
    return static_cast<uint32_t>(shift ? kShiftedDigits[digit] : '0' + digit);
  }
  for (const Punctuation& p : kPunctuation) {
    if (p.sdl == sdlKey) return static_cast<uint32_t>(shift ? p.shifted : p.plain);
  }
  // The keypad's 0 comes after its 9 in SDL's order, so it cannot join this range and has its own
  // case below.
  if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return static_cast<uint32_t>('1' + (sdlKey - SDLK_KP_1));
  switch (sdlKey) {
    case SDLK_SPACE: return ' ';
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_TAB: return 9;
    case SDLK_BACKSPACE: return 8;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    case SDLK_KP_0: return '0';
    case SDLK_KP_PERIOD: return '.';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    default: return 0;
  }
}

}  // namespace host
