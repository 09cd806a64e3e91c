#pragma once
// A game controller SDL makes without hardware: six axes and the fifteen
// standard buttons, given a fixed layout (button n is the controller's
// button n, axis n its axis n) and its own name, so the platform opens it
// as the named game controller. Needs a running host::Application (SDL with
// its game-controller layer); the platform sees changes at its next pump.
#include <SDL.h>

#include <cstdint>
#include <string>

namespace hosttest {

class VirtualPad {
 public:
  // How the pad gets its controller layout: the test gives SDL one (button
  // n is the controller's button n), or SDL finds its own for the pad's
  // name: the one its database has for a real pad of that name when it
  // has one, else one it makes up. Such a pad has more buttons and a hat,
  // so every layout of the database finds its controls on it.
  enum class Layout { Given, Sdl };

  explicit VirtualPad(const std::string& name, Layout given = Layout::Given) {
    // Each pad its own product id: SDL keys mappings by it.
    static uint16_t nextProduct = 0x4700;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = given == Layout::Sdl ? 20 : 15;
    desc.nhats = given == Layout::Sdl ? 1 : 0;
    desc.vendor_id = 0x1209;
    desc.product_id = nextProduct++;
    desc.name = name.c_str();
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) return;
    if (given == Layout::Sdl) {
      joystick_ = SDL_JoystickOpen(index_);
      return;
    }
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index_), guid, sizeof guid);
    const std::string layout =
        ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,leftshoulder:b9,"
        "rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
        "lefttrigger:a4,righttrigger:a5,";
    SDL_GameControllerAddMapping((std::string(guid) + "," + name + layout).c_str());
    joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool attached() const { return joystick_ != nullptr; }
  // `button` in SDL's controller order (A 0 … d-pad right 14).
  void setButton(int button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // The hat's SDL_HAT_ mask (SDL_HAT_CENTERED lets go).
  void setHat(int hat, int mask) {
    if (joystick_) SDL_JoystickSetVirtualHat(joystick_, hat, static_cast<Uint8>(mask));
  }
  SDL_JoystickID instanceId() const { return joystick_ ? SDL_JoystickInstanceID(joystick_) : -1; }
  // `value` in -1..1 (triggers 0..1).
  void setAxis(int axis, double value) {
    const double scaled = value < 0 ? value * 32768.0 : value * 32767.0;
    if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<int16_t>(scaled));
  }
  void unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// SDL's controller buttons, as the platform reports them from control 6 on.
namespace pad {
inline constexpr int A = 0, B = 1, X = 2, Y = 3, BACK = 4, GUIDE = 5, START = 6, LEFT_STICK = 7, RIGHT_STICK = 8,
                     LEFT_SHOULDER = 9, RIGHT_SHOULDER = 10, DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13,
                     DPAD_RIGHT = 14;
inline constexpr int LEFT_X = 0, LEFT_Y = 1, RIGHT_X = 2, RIGHT_Y = 3, LEFT_TRIGGER = 4, RIGHT_TRIGGER = 5;
}  // namespace pad

}  // namespace hosttest
