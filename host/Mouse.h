#pragma once
// The system's mouse cursor over the window: shown or hidden. Works before
// and without a window (the wish is kept and applied while video runs).
namespace host {

class Mouse {
 public:
  static void show();
  static void hide();
  // The latest wish, whether or not a window shows it.
  static bool isShown() { return shown_; }

 private:
  static void apply();
  static bool shown_;
};

}  // namespace host
