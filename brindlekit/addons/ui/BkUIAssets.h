/*
 * Gathers asset ids and slice rectangles as shared constants, so widgets can name a picture
 * instead of repeating its path. An image id can go straight to a loader such as loadGraphic,
 * while a slice string goes through sliceOf first, which turns it into the integer list that
 * nine-slice painting takes. Nothing here loads an asset or checks that it exists.
 */
#pragma once
// The toolkit's default asset ids and slice rectangles. The images are
// built into the engine (see BkUIImages), so they exist in every program
// that runs the engine.
#include <cstdint>
#include <string>
#include <vector>

namespace brindlekit {

class BkUIAssets {
 public:
  // Deleted because the class only groups static members, so no object of it can be made.
  BkUIAssets() = delete;

  static inline const std::string IMG_BUTTON = "brindlekit/brindlekit-ui/img/button.png";
  static inline const std::string IMG_BUTTON_ARROW_DOWN = "brindlekit/brindlekit-ui/img/button_arrow_down.png";
  static inline const std::string IMG_BUTTON_ARROW_LEFT = "brindlekit/brindlekit-ui/img/button_arrow_left.png";
  static inline const std::string IMG_BUTTON_ARROW_RIGHT = "brindlekit/brindlekit-ui/img/button_arrow_right.png";
  static inline const std::string IMG_BUTTON_ARROW_UP = "brindlekit/brindlekit-ui/img/button_arrow_up.png";
  static inline const std::string IMG_BUTTON_THIN = "brindlekit/brindlekit-ui/img/button_thin.png";
  static inline const std::string IMG_BUTTON_TOGGLE = "brindlekit/brindlekit-ui/img/button_toggle.png";
  // Unlike the other IMG_ constants this is a number, not an asset id, and it can be used in
  // constant expressions.
  static constexpr int32_t IMG_BUTTON_SIZE = 18;
  // BkUICheckBox falls back to this picture and the next one when its caller passes null for the
  // check or the box.
  static inline const std::string IMG_CHECK_MARK = "brindlekit/brindlekit-ui/img/check_mark.png";
  static inline const std::string IMG_CHECK_BOX = "brindlekit/brindlekit-ui/img/check_box.png";
  // BkUI9SliceSprite::DEFAULT_IMAGE spells out the same id as a separate string, so a change here
  // has to be repeated there.
  static inline const std::string IMG_CHROME = "brindlekit/brindlekit-ui/img/chrome.png";
  static inline const std::string IMG_CHROME_LIGHT = "brindlekit/brindlekit-ui/img/chrome_light.png";
  static inline const std::string IMG_CHROME_FLAT = "brindlekit/brindlekit-ui/img/chrome_flat.png";
  static inline const std::string IMG_CHROME_INSET = "brindlekit/brindlekit-ui/img/chrome_inset.png";
  static inline const std::string IMG_RADIO = "brindlekit/brindlekit-ui/img/radio.png";
  static inline const std::string IMG_RADIO_DOT = "brindlekit/brindlekit-ui/img/radio_dot.png";
  static inline const std::string IMG_TAB = "brindlekit/brindlekit-ui/img/tab.png";
  static inline const std::string IMG_TAB_BACK = "brindlekit/brindlekit-ui/img/tab_back.png";
  static inline const std::string IMG_BOX = "brindlekit/brindlekit-ui/img/box.png";
  static inline const std::string IMG_DROPDOWN = "brindlekit/brindlekit-ui/img/dropdown_mark.png";
  static inline const std::string IMG_PLUS = "brindlekit/brindlekit-ui/img/plus_mark.png";
  static inline const std::string IMG_MINUS = "brindlekit/brindlekit-ui/img/minus_mark.png";
  static inline const std::string IMG_HILIGHT = "brindlekit/brindlekit-ui/img/hilight.png";
  static inline const std::string IMG_INVIS = "brindlekit/brindlekit-ui/img/invis.png";
  static inline const std::string IMG_SWATCH = "brindlekit/brindlekit-ui/img/swatch.png";
  static inline const std::string IMG_TOOLTIP_ARROW = "brindlekit/brindlekit-ui/img/tooltip_arrow.png";
  static inline const std::string IMG_FINGER_SMALL = "brindlekit/brindlekit-ui/img/finger_small.png";
  static inline const std::string IMG_FINGER_BIG = "brindlekit/brindlekit-ui/img/finger_big.png";
  // The order is x1, y1, x2, y2: here the vertical slice lines lie at x = 6 and x = 11, the
  // horizontal ones at y = 6 and y = 11.
  static inline const std::string SLICE9_BUTTON = "6,6,11,11";
  // Lines at 2 and 15 lie further apart than the 6 and 11 above, leaving a larger middle to
  // stretch.
  static inline const std::string SLICE9_BUTTON_THIN = "2,2,15,15";
  static inline const std::string SLICE9_BUTTON_TOGGLE = "6,6,11,11";
  static inline const std::string SLICE9_TAB = "6,6,11,11";
  static inline const std::string XML_DEFAULTS_ID = "brindlekit/brindlekit-ui/xml/defaults";
  static inline const std::string XML_DEFAULT_POPUP_ID = "brindlekit/brindlekit-ui/xml/default_popup";
  static inline const std::string XML_DEFAULT_LOADING_SCREEN_ID = "brindlekit/brindlekit-ui/xml/default_loading_screen";

  // The four integers of a slice string such as "6,6,11,11".
  static std::vector<int32_t> sliceOf(const std::string& text);
};

}  // namespace brindlekit
