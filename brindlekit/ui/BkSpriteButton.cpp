/*
 * Builds a button whose label is a sprite, given at construction or made from text. For text, a
 * temporary BkText is rendered, its pixels are copied into the graphic cache, and the label sprite
 * shows that picture as its frames. The text therefore ends up as a fixed image: changing it means
 * calling createTextLabel() again.
 */
#include "brindlekit/ui/BkSpriteButton.h"

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/text/BkText.h"
#include "display/BitmapData.h"

namespace brindlekit {

BkSpriteButton::BkSpriteButton(double x, double y, rt::Ref<BkSprite> label_, BkButtonEvent::Callback onClick)
    : BkTypedButton(x, y, std::move(onClick)), initialLabel_(std::move(label_)) {}

void BkSpriteButton::construct() {
  BkTypedButton::construct();
  // Adjusts the offsets set by the base construct() before the label is attached.
  for (rt::Ref<BkPoint>& offset : labelOffsets) offset->set(offset->x() - 1, offset->y() + 4);
  set_label(initialLabel_);
  // Drops the extra reference, so the button holds the sprite only through its label.
  initialLabel_ = nullptr;
}

// A null text returns at once and keeps the current label. An existing sprite label is reused and
// only its frames change; a missing one is created first.
BkSpriteButton& BkSpriteButton::createTextLabel(const std::optional<std::string>& text,
                                                const std::optional<std::string>& font, int32_t size,
                                                uint32_t color, const std::optional<std::string>& align) {
  if (!text) return *this;
  auto rendered = rt::make<BkText>(0, 0, frameWidth, *text);
  rendered->setFormat(font, size, color, align.value_or("center"));
  rendered->set_alpha(status >= 0 && status < static_cast<int32_t>(labelAlphas.size())
                          ? labelAlphas[static_cast<size_t>(status)]
                          : 0);
  rendered->drawFrame(true);
  // The bitmap is cloned and the key copied before destroy(), since both are reached through the
  // temporary text's graphic. Drawing has to come earlier still, or the clone would lack the
  // formatted text.
  rt::Ref<display::BitmapData> copy = rendered->graphic->bitmap->clone();
  const BkGraphicKey key = rendered->graphic->key;
  rendered->destroy();
  // An empty sprite is attached first so that there is a label to receive the frames below.
  if (!label) set_label(rt::make<BkSprite>());
  rt::Ref<BkGraphic> picture = BkG::bitmap->add(copy, false, key);
  if (_spriteLabel && picture) _spriteLabel->set_frames(BkImageFrame::fromGraphic(picture));
  return *this;
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

void BkSpriteButton::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkSpriteButton>() != nullptr) return;
  BkTypedButton::registerClass();
  rt::ClassBuilder<BkSpriteButton, BkTypedButton>("brindlekit.ui.BkSpriteButton")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        auto num = [&a](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        // Without a third argument the button starts with a null label, which createTextLabel()
        // can fill later.
        auto label = a.size() > 2 ? rt::fromDynamic<rt::Ref<BkSprite>>(a[2]) : nullptr;
        auto click = a.size() > 3 ? rt::fromDynamic<BkButtonEvent::Callback>(a[3]) : nullptr;
        return rt::make<BkSpriteButton>(num(0), num(1), label, click);
      })
      .method("createTextLabel", [](BkSpriteButton& b, rt::Args a) {
        auto text = [&a](size_t i) -> std::optional<std::string> {
          if (i >= a.size() || a[i].isNull()) return std::nullopt;
          return rt::fromDynamic<std::string>(a[i]);
        };
        // A missing or non-numeric size or colour falls back to 8 and dark grey.
        const int32_t size = a.size() > 2 && a[2].isNumber() ? a[2].toInt() : 8;
        // The cast keeps the bits of a negative script integer: -1 becomes 0xFFFFFFFF.
        const uint32_t color = a.size() > 3 && a[3].isNumber() ? static_cast<uint32_t>(a[3].toInt()) : 0x333333;
        b.createTextLabel(text(0), text(1), size, color, text(4));
        // Hands back the same button so that script calls can be chained.
        return rt::Dynamic(rt::refOf(&b));
      });
}

}  // namespace brindlekit
