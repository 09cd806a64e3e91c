// Registration of the text sprite and its records for access by name (scripts,
// tweens and UI layouts address texts that way).
#include <iterator>
#include <optional>
#include <string>

#include "brindlekit/text/BkText.h"
#include "display/text/TextField.h"
#include "brindlekit/util/BkUtilReflection.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "brindlekit/graphics/atlas/BkAtlas.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "display/BitmapData.h"
#include "display/text/TextFormat.h"
#include "brindlekit/text/BkTextAlign.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

// A missing argument reads as null, so the helpers built on this treat an argument left off and an
// explicit null alike.
rt::Dynamic arg(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
template <class T>
std::optional<T> optionalArg(rt::Args a, size_t i) {
  // Null is caught before the conversion so that false and 0 still count as given: bold passed as
  // false gives a set optional holding false, while null leaves it unset.
  const rt::Dynamic value = arg(a, i);
  if (value.isNull()) return std::nullopt;
  return rt::fromDynamic<T>(value);
}
// The fallback replaces a missing or null argument but not a zero: a size passed as 0 stays 0 even
// where the fallback is 8.
template <class T>
T argOr(rt::Args a, size_t i, T fallback) {
  return optionalArg<T>(a, i).value_or(fallback);
}
// There is no fallback here: a missing list goes into the conversion as null.
std::vector<rt::Ref<BkTextFormatMarkerPair>> rulesArg(rt::Args a, size_t i) {
  return rt::fromDynamic<std::vector<rt::Ref<BkTextFormatMarkerPair>>>(arg(a, i));
}

// The display layer's alignments by name, in its order.
constexpr const char* kDisplayAlignNames[] = {"left", "center", "right", "justify", "start", "end"};

// The index of the matching name is cast straight to the enum, so the name list must keep the
// enum's order: "right" is found at index 2 and becomes the enumerator with value 2. Names match
// exactly, and a value that is no string or no known name gives null, which fromOpenFL then turns
// into "left".
std::optional<display::TextFormatAlign> displayAlignFrom(const rt::Dynamic& value) {
  if (!value.isString()) return std::nullopt;
  for (size_t i = 0; i < std::size(kDisplayAlignNames); ++i) {
    if (value.asString() == kDisplayAlignNames[i]) return static_cast<display::TextFormatAlign>(i);
  }
  return std::nullopt;
}

// Marker class: the alignment's constants and conversions have no instances.
class BkTextAlignClass : public rt::Object {};

// Each constant gets a function of its own because staticAccessor takes a function as its template
// argument. No setters are registered beside them, so scripts can read the constants but have no
// way to assign them here.
std::string leftText() { return BkTextAlign::LEFT; }
std::string centerText() { return BkTextAlign::CENTER; }
std::string rightText() { return BkTextAlign::RIGHT; }
std::string justifyText() { return BkTextAlign::JUSTIFY; }

// Registered through the marker class because BkTextAlign has a deleted constructor and does not
// derive from rt::Object.
void registerAlign() {
  rt::ClassBuilder<BkTextAlignClass>("brindlekit.text.BkTextAlign")
      .staticAccessor<&leftText>("LEFT")
      .staticAccessor<&centerText>("CENTER")
      .staticAccessor<&rightText>("RIGHT")
      .staticAccessor<&justifyText>("JUSTIFY")
      // (display alignment by its name, or null): the layout string.
      .staticMethod("fromOpenFL",
                    [](rt::Args a) { return rt::Dynamic(BkTextAlign::fromOpenFL(displayAlignFrom(a.empty() ? rt::Dynamic() : a[0]))); })
      // (layout string or null): the display alignment's name.
      .staticMethod("toOpenFL", [](rt::Args a) {
        // A value that is not null is turned into a string first, so a number is accepted too and
        // ends up as "left", matching none of the constants.
        const std::optional<std::string> align =
            a.empty() || a[0].isNull() ? std::nullopt : std::optional<std::string>(a[0].toString());
        // The enum's value indexes the name list, the reverse of displayAlignFrom. toOpenFL
        // returns just four of the six alignments, so "start" and "end" do not come out: passing
        // "end" gives "left".
        return rt::Dynamic(std::string(kDisplayAlignNames[static_cast<size_t>(BkTextAlign::toOpenFL(align))]));
      });
}

// The platform text field a text draws with, as far as texts and scripts use
// it by name: its text, its default format (read as a copy) and formats
// applied over a range of characters.
void registerTextField() {
  using F = display::TextField;
  // The text field is a display layer class that may have been registered elsewhere already; an
  // existing registration is left as it is.
  if (rt::ClassRegistry::instance().classOf<F>()) return;
  rt::ClassBuilder<F>("openfl.text.TextField")
      .accessor("text", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).text()); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<F&>(o).setText(v.isNull() ? "" : v.toString()); })
      .accessor("defaultTextFormat", [](rt::Object& o) { return rt::Dynamic(static_cast<F&>(o).defaultTextFormat()); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(v);
                  // Tested before the dereference, so assigning null raises an error for the
                  // script and leaves the field's current default format in place.
                  if (!format) throw rt::Error("a text field keeps a default format");
                  static_cast<F&>(o).setDefaultTextFormat(*format);
                })
      .method("setTextFormat",
              [](F& f, rt::Args a) {
                auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 0));
                if (!format) throw rt::Error("setTextFormat applies a text format");
                // Bounds left off or null are passed on as -1 and 0 is kept as a real index, which
                // is why the fallback cannot be 0.
                f.setTextFormat(*format, argOr<int32_t>(a, 1, -1), argOr<int32_t>(a, 2, -1));
                return rt::Dynamic();
              })
      .method("getTextFormat", [](F& f, rt::Args a) { return rt::Dynamic(f.getTextFormat(argOr<int32_t>(a, 0, -1))); });
}

// Registers the classes that a text's members take and return. The three record classes are built
// without asking whether they exist already, so this relies on the guard in BkText::registerClass
// to run once.
void registerRecords() {
  BkUtilReflection::registerRange();
  registerTextField();
  rt::ClassBuilder<BkTextFormat>("brindlekit.text.BkTextFormat")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // All four arguments may be left off. They stay optional up to the constructor, which
        // keeps a null colour, bold or italic unset in the format.
        return rt::make<BkTextFormat>(optionalArg<uint32_t>(a, 0), optionalArg<bool>(a, 1), optionalArg<bool>(a, 2),
                                      optionalArg<uint32_t>(a, 3));
      })
      .field<&BkTextFormat::borderColor>("borderColor")
      .field<&BkTextFormat::format>("format");
  rt::ClassBuilder<BkTextFormatRange>("brindlekit.text.BkTextFormatRange")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Unlike addFormat, which falls back to -1, the bounds have no default here: a missing
        // start or end is handed to the conversion as null.
        return rt::make<BkTextFormatRange>(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)),
                                           rt::fromDynamic<int32_t>(arg(a, 1)), rt::fromDynamic<int32_t>(arg(a, 2)));
      })
      .field<&BkTextFormatRange::format>("format")
      .accessor(
          "range", [](rt::Object& o) { return rt::Dynamic(static_cast<BkTextFormatRange&>(o).range); },
          [](rt::Object& o, const rt::Dynamic& v) {
            // The text reads the range at every rebuild: it is never left without one.
            auto range = rt::fromDynamic<rt::Ref<BkRange<int32_t>>>(v);
            // The test comes before the assignment, so a refused write leaves the old range in
            // place and keeps the rule that range is never null.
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
  // These numbers repeat the values of BkTextBorderStyle by hand, so a style added or renumbered
  // there has to be changed here as well.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.text.BkTextBorderStyle")
      .value("NONE", rt::Dynamic(0))
      .value("SHADOW", rt::Dynamic(1))
      .value("OUTLINE", rt::Dynamic(2))
      .value("OUTLINE_FAST", rt::Dynamic(3));
  registerAlign();
}

}  // namespace

// Later calls return at once, because the class is then found in the registry. The order matters
// on the first call: BkSprite goes in ahead of the class that names it as its base, and the
// records ahead of the text members that use them.
void BkText::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkText>() != nullptr) return;
  BkSprite::registerClass();
  registerRecords();
  using T = BkText;
  // Members registered as a property are read directly but written through their setter, so a
  // script or tween changing borderSize takes the same path as C++ code. Those registered as a
  // field, such as textField, have no setter in between and can therefore be set to null by name.
  rt::ClassBuilder<T, BkSprite>("brindlekit.text.BkText")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Arguments left off become 0, 0, 0, null, 8 and true. The fourth stays optional, so the
        // constructor can tell null from an empty string.
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 0),
                           optionalArg<std::string>(a, 3), argOr<int32_t>(a, 4, 8), argOr<bool>(a, 5, true));
      })
      .property<&T::text, &T::set_text>("text")
      // The rebuild's own state: read-only, apart from asking for a rebuild.
      .accessor("_defaultFormat", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o).defaultFormat()); })
      .accessor("_formatAdjusted", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o).adjustedFormat()); })
      .accessor("_formatRanges", [](rt::Object& o) { return rt::toDynamic(static_cast<T&>(o).formatRanges()); })
      .accessor("_borderPixels", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o).borderPixels()); })
      .accessor("_hasBorderAlpha", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o).hasBorderAlpha()); })
      .accessor("_borderColorTransform",
                [](rt::Object& o) {
                  // The transform may be unset; a script then reads null, and the dereference is
                  // skipped.
                  const auto& transform = static_cast<T&>(o).borderColorTransform();
                  return transform ? reflection_args::displayValueObject(*transform) : rt::Dynamic();
                })
      .accessor("_regen", [](rt::Object& o) { return rt::Dynamic(static_cast<T&>(o).regenRequested()); },
                [](rt::Object& o, const rt::Dynamic& v) {
                  // Only a true boolean has an effect. Writing false is ignored, so a rebuild
                  // already asked for cannot be withdrawn this way.
                  if (v.isBool() && v.asBool()) static_cast<T&>(o).requestRegen();
                })
      .method("regenGraphic", [](T& t, rt::Args) { t.regenGraphic(); return rt::Dynamic(); })
      .method("updateDefaultFormat", [](T& t, rt::Args) { t.updateDefaultFormat(); return rt::Dynamic(); })
      .method("calcFrame", [](T& t, rt::Args a) { t.calcFrame(!a.empty() && a[0].isBool() && a[0].asBool()); return rt::Dynamic(); })
      .method("drawFrame", [](T& t, rt::Args a) { t.drawFrame(!a.empty() && a[0].isBool() && a[0].asBool()); return rt::Dynamic(); })
      .method<&T::set_graphic>("set_graphic")
      .method<&T::set_frames>("set_frames")
      .method("stampOnAtlas", [](T& t, rt::Args a) {
        // The argument is tested for being an instance before it is cast. A missing argument, a
        // plain value or an object of another class leaves the atlas null, and the method returns
        // false without calling stampOnAtlas.
        auto atlas = a.empty() || !a[0].isInstance() ? rt::Ref<BkAtlas>() : rt::dynamicCast<BkAtlas>(a[0].asInstance());
        return rt::Dynamic(atlas && t.stampOnAtlas(*atlas));
      })
      .property<&T::borderStyle, &T::set_borderStyle>("borderStyle")
      .property<&T::borderColor, &T::set_borderColor>("borderColor")
      .property<&T::borderSize, &T::set_borderSize>("borderSize")
      .property<&T::borderQuality, &T::set_borderQuality>("borderQuality")
      .field<&T::textField>("textField")
      .field<&T::shadowOffset>("shadowOffset")
      .accessor<&T::get_size, &T::set_size>("size")
      .accessor<&T::get_font, &T::set_fontByName>("font")
      // The resolved family `font` stores: written through `font`, which resolves it.
      .accessor<&T::get_font>("_font")
      .method<&T::get_width>("get_width")
      .method<&T::get_height>("get_height")
      .method<&T::set_color>("set_color")
      .method<&T::applyBorderStyle>("applyBorderStyle")
      .method<&T::applyBorderTransparency>("applyBorderTransparency")
      .method("applyFormats", [](T& t, rt::Args a) {
        auto format = rt::fromDynamic<rt::Ref<display::TextFormat>>(a.empty() ? rt::Dynamic() : a[0]);
        // The format is both input and result: applyFormats receives the caller's own object by
        // reference, so there is nothing to work on without one.
        if (!format) throw rt::Error("applyFormats takes the text format to fill");
        // The flag is false when the second argument is left off. The size test keeps a[1] from
        // being read past the end of the arguments.
        t.applyFormats(*format, a.size() > 1 && rt::fromDynamic<bool>(a[1]));
        return rt::Dynamic();
      })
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
                // Size, colour, border colour and the last flag fall back to 8, 0xFFFFFFFF, 0 and
                // true. The font, the fourth argument and the border style stay optional instead,
                // so null reaches setFormat as "not given" rather than as a default picked here.
                t.setFormat(optionalArg<std::string>(a, 0), argOr<int32_t>(a, 1, 8), argOr<uint32_t>(a, 2, 0xFFFFFFFF),
                            optionalArg<std::string>(a, 3), optionalArg<BkTextBorderStyle>(a, 4),
                            argOr<uint32_t>(a, 5, 0), argOr<bool>(a, 6, true));
                // Hands back the same text, not a copy, so that scripts can chain calls; the other
                // methods that return refOf do likewise.
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("setBorderStyle",
              [](T& t, rt::Args a) {
                // Called without arguments this passes NONE, colour 0 and 1 for both numbers, so
                // an empty call sets the style that has no border.
                t.setBorderStyle(argOr<BkTextBorderStyle>(a, 0, BkTextBorderStyle::NONE), argOr<uint32_t>(a, 1, 0),
                                 argOr<double>(a, 2, 1), argOr<double>(a, 3, 1));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("addFormat",
              [](T& t, rt::Args a) {
                // Bounds left off or null become -1, so addFormat(format) and addFormat(format,
                // -1, -1) are the same call.
                t.addFormat(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)), argOr<int32_t>(a, 1, -1),
                            argOr<int32_t>(a, 2, -1));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("removeFormat",
              [](T& t, rt::Args a) {
                // Bounds left off stay null here instead of turning into -1 as in addFormat, so
                // removeFormat can tell a bound that was not given from a number.
                t.removeFormat(rt::fromDynamic<rt::Ref<BkTextFormat>>(arg(a, 0)), optionalArg<int32_t>(a, 1),
                               optionalArg<int32_t>(a, 2));
                return rt::Dynamic(rt::refOf(&t));
              })
      .method("clearFormats", [](T& t, rt::Args) { return rt::Dynamic(rt::refOf(&t.clearFormats())); })
      .method("applyMarkup",
              [](T& t, rt::Args a) {
                // Both arguments are converted without a fallback, so a call that leaves one off
                // depends on how the conversion treats null.
                t.applyMarkup(rt::fromDynamic<std::string>(arg(a, 0)), rulesArg(a, 1));
                return rt::Dynamic(rt::refOf(&t));
              })
      // The copy steps of a rebuild add copies only while a rebuild records
      // its paint; called by name at any other time they change nothing.
      .method("drawTextFieldTo",
              [](T& t, rt::Args a) {
                // Only the exact string "border" picks the border layer; a missing argument or
                // another name, "Border" included, means the graphic.
                const bool border = argOr<std::string>(a, 0, "graphic") == "border";
                t.drawTextFieldTo(border ? BkTextPaint::Layer::Border : BkTextPaint::Layer::Graphic);
                return rt::Dynamic();
              })
      .method("copyTextWithOffset",
              [](T& t, rt::Args a) {
                // Offsets left off count as 0, so a call may give just the first one.
                t.copyTextWithOffset(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                return rt::Dynamic();
              })
      .method("dtfCopy",
              [](T& t, rt::Args) {
                // textField can be set to null by name, so it is tested before use, and the method
                // then returns null.
                if (!t.textField) return rt::Dynamic();
                const display::TextFormat& from = t.textField->defaultTextFormatInPlace();
                // Builds a new format from nine properties of the field's default one, so a script
                // can change the result without altering the field.
                return rt::Dynamic(rt::make<display::TextFormat>(from.font, from.size, from.color, from.bold, from.italic,
                                                                 from.underline, from.url, from.target, from.align));
              })
      .staticMethod("copyTextFormat", [](rt::Args a) {
        auto from = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 0));
        auto to = rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 1));
        // Both formats are dereferenced below, the second as the target written into, so neither
        // may be null.
        if (!from || !to) throw rt::Error("copyTextFormat copies one text format into another");
        // The third argument counts as true when left off or null; passing false is the one way to
        // turn it off.
        T::copyTextFormat(*from, *to, argOr<bool>(a, 2, true));
        return rt::Dynamic();
      });
}

}  // namespace brindlekit
