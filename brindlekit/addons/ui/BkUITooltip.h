#pragma once
// The box shown beside a widget to explain it: a title and a body over a
// filled background with a frame, and an arrow on the side facing the
// widget, outlined in the frame's colour. One tooltip serves every hover
// tooltip of a screen: its manager gives it the style and anchor of the
// tooltip to show, then shows it at the target.
//
// A style is a by-name record (missing fields read as null): fonts, borders,
// offsets and widths of the two texts, background and frame colours, frame
// size, arrow image, auto-size switches and paddings. The static operations
// complete a style from defaults and copy it.
#include <cstdint>
#include <string>

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "runtime/AnonObject.h"

namespace brindlekit {

using TooltipStyle = rt::Ref<rt::AnonObject>;

class BkUITooltip : public BkUIGroup {
 public:
  static inline const std::string DEFAULT_ARROW = "brindlekit/brindlekit-ui/img/tooltip_arrow.png";

  BkUITooltip(int32_t width, int32_t height, rt::Ref<Anchor> anchor = nullptr, TooltipStyle style = nullptr);
  void construct() override;
  double get_height() const override;

  void show(BkObject& target, std::optional<std::string> title = std::string(),
            std::optional<std::string> body = std::string(), bool autoSizeVertical = true,
            bool autoSizeHorizontal = true, bool showArrow = true);
  void hide();
  void refresh(int32_t width, int32_t height, const std::string& title, const std::string& body,
               rt::Ref<Anchor> anchor, TooltipStyle style);
  void refreshBkg(int32_t width, int32_t height, const TooltipStyle& style);
  static std::string getStyleKey(int32_t width, int32_t height, const TooltipStyle& style);
  rt::Ref<BkSprite> makeArrowBkg(rt::Ref<BkSprite> outline);
  rt::Ref<Anchor> getArrowAnchor(const rt::Ref<Anchor>& anchor, rt::Ref<Anchor> target);
  const rt::Ref<Anchor>& set_anchor(const rt::Ref<Anchor>& value);
  const TooltipStyle& set_style(const TooltipStyle& value);

  // --- style records ---
  static TooltipStyle styleFix(TooltipStyle style, const TooltipStyle& defaults = nullptr);
  static TooltipStyle cloneStyle(const TooltipStyle& style);
  static void fillFontDefNulls(const rt::Dynamic& target, const rt::Dynamic& source);
  static void fillFormatNulls(const rt::Dynamic& target, const rt::Dynamic& source);

  TooltipStyle style;
  rt::Ref<Anchor> anchor;
  std::string title;
  std::string body;
  rt::Ref<BkSprite> _bkg;
  rt::Ref<BkUIText> _titleText;
  rt::Ref<BkUIText> _bodyText;
  rt::Ref<BkSprite> _arrow;
  rt::Ref<BkSprite> _arrowBkg;
  rt::Ref<Anchor> _anchorArrow;

 private:
  std::string arrowOutlineKey() const;
  void applyTextLooks();
  int32_t borderSize() const;
  int32_t initialWidth_;
  int32_t initialHeight_;
};

}  // namespace brindlekit
