#pragma once
// The toolkit's button: the engine button with graphics built at any size
// from nine-slice or multi-frame images (up, over, down and the same three
// toggled), an optional toggle with its own label, label colours and
// visibility per state, a centred label, resizing around an anchor, and
// reports of its up, down, over and out events through the UI event route.
//
// Built frame strips are kept in the engine's graphics cache under keys that
// spell out every input, so buttons made alike share one bitmap; the single
// frames cut on the way are cached only until the button has loaded its
// graphic.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/interfaces/IBkUIButton.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/ICursorPointable.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "brindlekit/ui/BkTypedButton.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkUITypedButton : public BkTypedButton,
                        public IBkUIWidget,
                        public IResizable,
                        public IHasParams,
                        public IBkUIButton,
                        public IBkUIClickable,
                        public ICursorPointable {
 public:
  using Bitmap = rt::Ref<display::BitmapData>;
  using Assets = std::vector<rt::Dynamic>;
  using Slices = std::vector<std::vector<int32_t>>;

  static inline const std::string CLICK_EVENT = "click_button";
  static inline const std::string OVER_EVENT = "over_button";
  static inline const std::string DOWN_EVENT = "down_button";
  static inline const std::string OUT_EVENT = "out_button";
  static inline const std::string AMBIGUOUS_SOURCE_ERROR =
      "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. Otherwise I can't "
      "tell if it's a stacked set of frames or a single frame.";

  explicit BkUITypedButton(double x = 0, double y = 0, BkButtonEvent::Callback onClick = nullptr);
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  bool set_visible(bool value) override;
  double set_x(double value) override;
  double set_y(double value) override;
  void graphicLoaded() override;
  void updateStatusAnimation() override;
  void updateButton() override;
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;

  virtual void copyStyle(BkUITypedButton& other);
  void resize(double width, double height) override;
  void autoCenterLabel() override;
  void doResize(double width, double height, bool redraw = true);

  // --- interfaces ---
  bool set_toggled(bool value) override;
  rt::Ref<BkSprite> set_toggle_label(const rt::Ref<BkSprite>& sprite) override;
  bool get_justMousedOver() const override;
  bool get_mouseIsOver() const override;
  bool get_mouseIsOut() const override;
  bool get_justMousedOut() const override;
  int32_t set_status(int32_t value) override { return BkTypedButton::set_status(value); }
  void forceStateHandler(const std::string& event) override;
  BkUIParams set_params(const BkUIParams& value) override;
  bool set_skipButtonUpdate(bool value) override;
  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  // --- label ---
  void setAllLabelOffsets(double x, double y);
  void setCenterLabelOffset(double x, double y);
  rt::Ref<BkPoint> getCenterLabelOffset() const;
  BkSprite* fetchAndShowCorrectLabel();

  // --- frame graphics ---
  void loadGraphicSlice9(const Assets* assets = nullptr, int32_t width = 80, int32_t height = 20,
                         const Slices* slices = nullptr, int32_t tile = 0, double resizeRatio = -1,
                         bool toggle = false, int32_t srcWidth = 0, int32_t srcHeight = 0,
                         const std::vector<int32_t>* frameIndices = nullptr) override;
  void loadGraphicsMultiple(const Assets& assets, const std::string& key = "") override;
  void loadGraphicsUpOverDown(const rt::Dynamic& asset, bool toggle = false, const std::string& key = "") override;
  Bitmap grabButtonFrame(const Bitmap& source, int32_t state, bool toggle = false, int32_t frameWidth = 0,
                         int32_t frameHeight = 0, const std::string& key = "");
  static Bitmap assembleButtonFrames(const Bitmap& up, const Bitmap& over, const Bitmap& down);
  static Bitmap combineToggleBitmaps(const Bitmap& normal, const Bitmap& toggled);
  static Bitmap getBmp(const rt::Dynamic& asset);
  void copyGraphic(BkUITypedButton& other);
  void addToCleanup(const std::string& key);
  void cleanup();
  // Text forms used in cache keys: "[a,b]" for lists, "null" for null.
  static std::string textOf(const Assets& assets);
  static std::string textOf(const Slices* slices);
  static std::string textOf(const std::vector<int32_t>* list);

  std::optional<std::string> name;
  double resize_ratio = -1;
  int32_t resize_ratio_axis = 1;
  rt::Ref<BkPoint> resize_point;
  int32_t tile = 0;
  bool has_toggle = false;
  bool toggled = false;
  bool broadcastToBkUI = true;
  BkInput inputOver{0};
  std::optional<uint32_t> up_color, over_color, down_color;
  std::optional<uint32_t> up_toggle_color, over_toggle_color, down_toggle_color;
  bool up_visible = true, over_visible = true, down_visible = true;
  bool up_toggle_visible = true, over_toggle_visible = true, down_toggle_visible = true;
  rt::Ref<BkSprite> toggle_label;
  bool round_labels = true;
  bool skipButtonUpdate = false;
  BkUIParams params;
  bool autoResizeLabel = false;
  bool _autoCleanup = true;
  std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>();
  bool _no_graphic = false;
  int32_t _src_w = 0;
  int32_t _src_h = 0;
  std::optional<std::vector<int32_t>> _frame_indeces;
  std::optional<Slices> _slice9_arrays;
  std::optional<Assets> _slice9_assets;
  rt::Ref<BkPoint> _centerLabelOffset;

 protected:
  enum class LabelStyle { Up, Over, Down };
  // The label's visibility and colour for the state just entered.
  void applyLabelStyle(LabelStyle style);
  void sendEvent(const std::string& eventName);
  void placeLabel(BkSprite& shown);
  // The label offset of the current status, or null.
  const BkPoint* statusLabelOffset() const;
  double labelCoordinate(double value) const;

 private:
  void frameIndicesFrom(const std::vector<int32_t>* given);
  void assembleAndLoad(const std::vector<Bitmap>& bitmaps, const std::string& finalKey, int32_t width, int32_t height);
};

}  // namespace brindlekit
