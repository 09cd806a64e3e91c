// Registration of the text sprite and its records for access by name (scripts,
// tweens and UI layouts address texts that way).
#include <iterator>

#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextAlign.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "display/text/TextFormat.h"
#include "display/text/TextField.h"
#include "brindlekit/util/BkUtilReflection.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
template <class T>
std::optional<T> optionalArg(rt::Args a, size_t i) {
  const rt::Dynamic value = arg(a, i);
  if (value.isNull()) return std::nullopt;
  return rt::fromDynamic<T>(value);
}
template <class T>
T argOr(rt::Args a, size_t i, T fallback) {
  return optionalArg<T>(a, i).value_or(fallback);
}
std::vector<rt::Ref<BkTextFormatMarkerPair>> rulesArg(rt::Args a, size_t i) {
  return rt::fromDynamic<std::vector<rt::Ref<BkTextFormatMarkerPair>>>(arg(a, i));
}

// BkTextAlign has no instances; this stands for its class. Alignments of
// the display layer travel by name as numbers in the platform's own order:
// 0 centre, 1 end, 2 justify, 3 left, 4 right, 5 start.
class BkTextAlignClass : public rt::Object {};

constexpr display::TextFormatAlign kAlignByNumber[] = {
    display::TextFormatAlign::Center, display::TextFormatAlign::End,   display::TextFormatAlign::Justify,
    display::TextFormatAlign::Left,   display::TextFormatAlign::Right, display::TextFormatAlign::Start};

int32_t numberOfAlign(display::TextFormatAlign align) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kAlignByNumber)); ++i) {
    if (kAlignByNumber[i] == align) return i;
  }
  return 3;
}

std::string alignText(const char* name) { return name; }
std::string leftText() { return alignText(BkTextAlign::LEFT); }
std::string centerText() { return alignText(BkTextAlign::CENTER); }
std::string rightText() { return alignText(BkTextAlign::RIGHT); }
std::string justifyText() { return alignText(BkTextAlign::JUSTIFY); }

void registerAlign() {
  constexpr int32_t kAlignCount = static_cast<int32_t>(std::size(kAlignByNumber));
  rt::ClassBuilder<BkTextAlignClass>("brindlekit.text.BkTextAlign")
      .staticAccessor<&leftText>("LEFT")
      .staticAccessor<&centerText>("CENTER")
      .staticAccessor<&rightText>("RIGHT")
      .staticAccessor<&justifyText>("JUSTIFY")
      .staticMethod("fromOpenFL",
                    [](rt::Args a) {
                      const rt::Dynamic value = arg(a, 0);
                      if (!value.isNumber()) return rt::Dynamic(BkTextAlign::fromOpenFL(std::nullopt));
                      const int32_t index = value.toInt();
                      if (index < 0 || index >= kAlignCount) throw rt::Error("no such alignment");
                      return rt::Dynamic(BkTextAlign::fromOpenFL(kAlignByNumber[index]));
                    })
      .staticMethod("toOpenFL", [](rt::Args a) {
        return rt::Dynamic(numberOfAlign(BkTextAlign::toOpenFL(optionalArg<std::string>(a, 0))));
      });
}

// The platform text field a text draws with, as far as texts and scripts use
// it by name: its text, its default format (read as a copy) and formats
// applied over a range of characters.
void registerTextField() {
  using F = display::TextField;
  if (rt::ClassRegistry::instance().classOf<F>()) return;
  rt::ClassBuilder<F>("openfl.text.TextField")
      .accessor("text", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).text()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<F&>(o).setText(v.isNull() ? "" : v.toString()); })
      .accessor("defaultTextFormat", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).defaultTextFormat()); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(v);
                  if (!format) throw rt::Error("a text field keeps a default format");
                  static_cast<F&>(o).setDefaultTextFormat(*format);
                })
      .method("setTextFormat",
              [](F& f, rt::Args a) {
                auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 0));
                if (!format) throw rt::Error("setTextFormat applies a text format");
                f.setTextFormat(*format, argOr<int32_t>(a, 1, -1), argOr<int32_t>(a, 2, -1));
                return rt::Dynamic();
              })
      .method("getTextFormat", [](F& f, rt::Args a) { return rt::Dynamic(f.getTextFormat(argOr<int32_t>(a, 0, -1))); });
}

void registerRecords() {
  BkUtilReflection::registerRange();
  registerTextField();
  registerAlign();
  rt::ClassBuilder<BkTextFormat>("brindlekit.text.BkTextFormat")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkTextFormat>(optionalArg<uint32_t>(a, 0), optionalArg<bool>(a, 1), optionalArg<bool>(a, 2),
                                      optionalArg<uint32_t>(a, 3));
      })
      .field<&BkTextFormat::borderColor>("borderColor")
      .field<&BkTextFormat::format>("format");
  rt::ClassBuilder<BkTextFormatRange>("brindlekit.text.BkTextFormatRange")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkTextFormatRange>(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)),
                                           rt::fromDynamic<int32_t>(arg(a, 1)), rt::fromDynamic<int32_t>(arg(a, 2)));
      })
      .field<&BkTextFormatRange::format>("format")
      .accessor(
          "range", [](rt::Object& o) { return rt::Dynamic(static_cast<BkTextFormatRange&>(o).range); },
          [](rt::Object& o, const rt::Dynamic& v) {
            // The text reads the range at every rebuild: it is never left without one.
            auto range = rt::fromDynamic<rt::Ref<BkRange<int32_t>>>(v);
            if (!range) throw rt::Error("A format range needs a range");
            static_cast<BkTextFormatRange&>(o).range = std::move(range);
          });
  rt::ClassBuilder<BkTextFormatMarkerPair>("brindlekit.text.BkTextFormatMarkerPair")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkTextFormatMarkerPair>(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)),
                                                rt::fromDynamic<std::string>(arg(a, 1)));
      })
      .field<&BkTextFormatMarkerPair::format>("format")
      .field<&BkTextFormatMarkerPair::marker>("marker");
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.text.BkTextBorderStyle")
      .value("NONE", rt::Dynamic(0))
      .value("SHADOW", rt::Dynamic(1))
      .value("OUTLINE", rt::Dynamic(2))
      .value("OUTLINE_FAST", rt::Dynamic(3));
}

}  // namespace

void BkText::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkText>() != nullptr) return;
  BkSprite::registerClass();
  registerRecords();
  using T = BkText;
  rt::ClassBuilder<T, BkSprite>("brindlekit.text.BkText")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 0),
                           optionalArg<std::string>(a, 3), argOr<int32_t>(a, 4, 8), argOr<bool>(a, 5, true));
      })
      .property<&T::text, &T::set_text>("text")
      .property<&T::borderStyle, &T::set_borderStyle>("borderStyle")
      .property<&T::borderColor, &T::set_borderColor>("borderColor")
      .property<&T::borderSize, &T::set_borderSize>("borderSize")
      .property<&T::borderQuality, &T::set_borderQuality>("borderQuality")
      .field<&T::textField>("textField")
      .field<&T::shadowOffset>("shadowOffset")
      .accessor<&T::get_size, &T::set_size>("size")
      .accessor<&T::get_font, &T::set_fontByName>("font")
      .accessor<&T::get_embedded>("embedded")
      .accessor<&T::get_systemFont, &T::set_systemFont>("systemFont")
      .accessor<&T::get_bold, &T::set_bold>("bold")
      .accessor<&T::get_italic, &T::set_italic>("italic")
      .accessor<&T::get_wordWrap, &T::set_wordWrap>("wordWrap")
      .accessor<&T::get_alignment, &T::set_alignment>("alignment")
      .accessor<&T::get_fieldWidth, &T::set_fieldWidth>("fieldWidth")
      .accessor<&T::get_autoSize, &T::set_autoSize>("autoSize")
      .method("setFormat",
              [](T& t, rt::Args a) {
                t.setFormat(optionalArg<std::string>(a, 0), argOr<int32_t>(a, 1, 8), argOr<uint32_t>(a, 2, 0xFFFFFFFF),
                            optionalArg<std::string>(a, 3), optionalArg<BkTextBorderStyle>(a, 4),
                            argOr<uint32_t>(a, 5, 0), argOr<bool>(a, 6, true));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("setBorderStyle",
              [](T& t, rt::Args a) {
                t.setBorderStyle(argOr<BkTextBorderStyle>(a, 0, BkTextBorderStyle::NONE), argOr<uint32_t>(a, 1, 0),
                                 argOr<double>(a, 2, 1), argOr<double>(a, 3, 1));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("addFormat",
              [](T& t, rt::Args a) {
                t.addFormat(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)), argOr<int32_t>(a, 1, -1),
                            argOr<int32_t>(a, 2, -1));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("removeFormat",
              [](T& t, rt::Args a) {
                t.removeFormat(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)), optionalArg<int32_t>(a, 1),
                               optionalArg<int32_t>(a, 2));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("clearFormats", [](T& t, rt::Args) { return rt::Dynamic(rt::refOf(&t.clearFormats())); })
      .method("applyMarkup", [](T& t, rt::Args a) {
        t.applyMarkup(rt::fromDynamic<std::string>(arg(a, 0)), rulesArg(a, 1));
        return rt::Dynamic(rt::refOf(&t));
      })
      // The text's formats, dirty flag, border layer and rebuild steps.
      // Formats a script writes replace the text's own; a missing default
      // format is refused, since every rebuild starts from it.
      .accessor("_defaultFormat", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o)._defaultFormat); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(v);
                  if (!format) throw rt::Error("a text keeps a default format");
                  auto& text = static_cast<T&>(o);
                  text._defaultFormat = format;
                  text.updateDefaultFormat();
                })
      .field<&T::_formatAdjusted>("_formatAdjusted")
      .field<&T::_formatRanges>("_formatRanges")
      .field<&T::_regen>("_regen")
      .accessor("_borderPixels", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o)._borderPixels); }, nullptr)
      .field<&T::_hasBorderAlpha>("_hasBorderAlpha")
      .method("stampOnAtlas",
              [](T& t, rt::Args a) {
                auto atlas = rt::fromDynamic<rt::Ref<BkAtlas>>(arg(a, 0));
                return rt::Dynamic(atlas ? t.stampOnAtlas(*atlas) : false);
              })
      .method("updateDefaultFormat", [](T& t, rt::Args) { return t.updateDefaultFormat(), rt::Dynamic(); })
      .staticMethod("copyTextFormat",
                    [](rt::Args a) {
                      auto from = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 0));
                      auto to = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 1));
                      if (!from || !to) throw rt::Error("copyTextFormat copies one text format into another");
                      T::copyTextFormat(*from, *to, argOr<bool>(a, 2, true));
                      return rt::Dynamic();
                    })
      .method("dtfCopy",
              [](T& t, rt::Args) {
                if (!t.textField) return rt::Dynamic();
                const display::TextFormat& from = t.textField->defaultTextFormatInPlace();
                return rt::Dynamic(rt::make<display::TextFormat>(from.font, from.size, from.color, from.bold, from.italic,
                                                                 from.underline, from.url, from.target, from.align));
              })
      .method("drawTextFieldTo",
              [](T& t, rt::Args a) {
                const bool border = argOr<std::string>(a, 0, "graphic") == "border";
                t.drawTextFieldTo(border ? BkTextPaint::Layer::Border : BkTextPaint::Layer::Graphic);
                return rt::Dynamic();
              })
      .method("copyTextWithOffset",
              [](T& t, rt::Args a) { return t.copyTextWithOffset(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0)), rt::Dynamic(); })
      .method("regenGraphic", [](T& t, rt::Args) { return t.regenGraphic(), rt::Dynamic(); })
      .method("drawFrame", [](T& t, rt::Args a) { return t.drawFrame(argOr<bool>(a, 0, false)), rt::Dynamic(); })
      .method("updateColorTransform", [](T& t, rt::Args) { return t.updateColorTransform(), rt::Dynamic(); })
      .method("set_graphic",
              [](T& t, rt::Args a) { return rt::Dynamic(t.set_graphic(rt::fromDynamic<rt::Ref<BkGraphic>>(arg(a, 0)))); })
      .method("set_frames", [](T& t, rt::Args a) {
        return rt::Dynamic(t.set_frames(rt::fromDynamic<rt::Ref<BkFramesCollection>>(arg(a, 0))));
      });
}

}  // namespace brindlekit
