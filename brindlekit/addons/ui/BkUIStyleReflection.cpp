/*
 * Makes the toolkit's text style classes constructible, readable and callable by name through the
 * runtime's class builder. Registration runs once per class, and from then on calls reach lambdas
 * that unpack dynamic arguments, supply fallbacks and forward to the real C++ methods. Optional
 * values keep "not set" as null on the dynamic side, in constructors as well as in accessors.
 * Object arguments are mostly looked up by type, and a missing or mismatched one turns the call
 * into a no-op that returns null.
 */
#include "brindlekit/addons/ui/BkUIStyleReflection.h"

#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/ButtonLabelStyle.h"
#include "brindlekit/addons/ui/CheckStyle.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/FontFixer.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/UXmlArgument.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextAlign.h"
#include "display/text/TextField.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;
using ui_reflection::arg;
using ui_reflection::argOr;
using ui_reflection::registered;

// Presents one value as an argument list of length one, so the lookup written for call arguments
// also serves accessor values. Callers test the pointer for null before using it or store it as an
// empty reference.
template <class T>
T* instanceOf(const Dynamic& value) {
  return ui_reflection::instanceArg<T>(rt::Args(&value, 1), 0);
}

// The alignment as the words the platform uses ("center", …), null when unset.
Dynamic readAlign(rt::Object& o) {
  // Alignment has its own reader and writer because the field stores the platform's value while
  // callers by name see a word. The other accessors of the text format go through the generic
  // optional helpers.
  const auto& format = static_cast<display::TextFormat&>(o);
  return format.align ? Dynamic(BkTextAlign::fromOpenFL(format.align)) : Dynamic();
}
void writeAlign(rt::Object& o, const Dynamic& d) {
  auto& format = static_cast<display::TextFormat&>(o);
  // Null has to be caught before the conversion, since it means "unset" and not a word to
  // translate. Other values are turned into a string first and then mapped.
  if (d.isNull()) {
    format.align.reset();
  } else {
    format.align = BkTextAlign::toOpenFL(d.toString());
  }
}

void registerTextFormat() {
  // An already registered class is left as it is, so calling this again does not build it a second
  // time. The other registration functions begin with the same check.
  if (registered<display::TextFormat>()) return;
  using T = display::TextFormat;
  rt::ClassBuilder<T>("openfl.text.TextFormat")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        auto format = rt::make<T>();
        // A null argument leaves its field as the new format has it, which keeps "not given"
        // distinct from false or 0. For example, ("Arial", null, 0xFF0000) sets the font and
        // colour and leaves size, bold, italic and underline alone. Only these six can be given at
        // construction; the rest are set through the accessors.
        if (!arg(a, 0).isNull()) format->font = arg(a, 0).toString();
        if (!arg(a, 1).isNull()) format->size = arg(a, 1).toFloat();
        if (!arg(a, 2).isNull()) format->color = rt::fromDynamic<uint32_t>(arg(a, 2));
        if (!arg(a, 3).isNull()) format->bold = rt::fromDynamic<bool>(arg(a, 3));
        if (!arg(a, 4).isNull()) format->italic = rt::fromDynamic<bool>(arg(a, 4));
        if (!arg(a, 5).isNull()) format->underline = rt::fromDynamic<bool>(arg(a, 5));
        return format;
      })
      .accessor("align", &readAlign, &writeAlign)
      .accessor("bold", &ui_reflection::readOptional<&T::bold>, &ui_reflection::writeOptional<&T::bold>)
      .accessor("color", &ui_reflection::readOptional<&T::color>, &ui_reflection::writeOptional<&T::color>)
      .accessor("font", &ui_reflection::readOptional<&T::font>, &ui_reflection::writeOptional<&T::font>)
      .accessor("indent", &ui_reflection::readOptional<&T::indent>, &ui_reflection::writeOptional<&T::indent>)
      .accessor("italic", &ui_reflection::readOptional<&T::italic>, &ui_reflection::writeOptional<&T::italic>)
      .accessor("leading", &ui_reflection::readOptional<&T::leading>, &ui_reflection::writeOptional<&T::leading>)
      .accessor("leftMargin", &ui_reflection::readOptional<&T::leftMargin>, &ui_reflection::writeOptional<&T::leftMargin>)
      .accessor("letterSpacing", &ui_reflection::readOptional<&T::letterSpacing>, &ui_reflection::writeOptional<&T::letterSpacing>)
      .accessor("rightMargin", &ui_reflection::readOptional<&T::rightMargin>, &ui_reflection::writeOptional<&T::rightMargin>)
      .accessor("size", &ui_reflection::readOptional<&T::size>, &ui_reflection::writeOptional<&T::size>)
      .accessor("target", &ui_reflection::readOptional<&T::target>, &ui_reflection::writeOptional<&T::target>)
      .accessor("underline", &ui_reflection::readOptional<&T::underline>, &ui_reflection::writeOptional<&T::underline>)
      .accessor("url", &ui_reflection::readOptional<&T::url>, &ui_reflection::writeOptional<&T::url>);
}

void registerBorderDef() {
  if (registered<BorderDef>()) return;
  using T = BorderDef;
  rt::ClassBuilder<T>("brindlekit.addons.ui.BorderDef")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // The fallbacks describe a border that is off: style NONE, colour 0, size 1 and quality 1.
        return rt::make<T>(argOr<BkTextBorderStyle>(a, 0, BkTextBorderStyle::NONE), argOr<uint32_t>(a, 1, 0u),
                           argOr<double>(a, 2, 1), argOr<double>(a, 3, 1));
      })
      .field<&T::style>("style")
      .field<&T::color>("color")
      .field<&T::size>("size")
      .field<&T::quality>("quality")
      .method("clone", [](T& t, Args) { return Dynamic(t.clone()); })
      .method("apply",
              [](T& t, Args a) -> Dynamic {
                BkText* text = instanceOf<BkText>(arg(a, 0));
                // Without an engine text there is nothing to apply to, so the call ends with null.
                // Otherwise the caller gets a reference to the very object that apply returned,
                // not a copy of it.
                if (!text) return Dynamic();
                return Dynamic(rt::refOf(&t.apply(*text)));
              })
      .staticMethod("fromXML", [](Args a) {
        UXmlArgument xml(arg(a, 0));
        return Dynamic(T::fromXML(xml.node()));
      });
}

// `apply` takes a platform text field and an engine text, either left out;
// an engine text passed first is taken as the engine text.
Dynamic applyFont(FontDef& font, Args a) {
  if (BkText* first = instanceOf<BkText>(arg(a, 0))) {
    // The second argument is not looked at in this form.
    font.apply(nullptr, first);
    return Dynamic();
  }
  // Either lookup may give null, and both results are passed on as they are, so FontDef::apply has
  // to accept a null for either target. The dynamic call returns null in both forms, unlike
  // applyTxt and applyBk, which hand back an object.
  font.apply(instanceOf<display::TextField>(arg(a, 0)), instanceOf<BkText>(arg(a, 1)));
  return Dynamic();
}

// The size is reachable under two names: "size" goes through get_size and set_size, while "_size"
// touches the stored field directly and skips the setter. stripFontExtensions, getFontExtension
// and getFontStyle are static in C++ but registered as instance methods, so they are called on a
// font object whose contents they ignore.
void registerFontDef() {
  if (registered<FontDef>()) return;
  using T = FontDef;
  rt::ClassBuilder<T>("brindlekit.addons.ui.FontDef")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // The arguments are name, extension, file, format and border, in that order. Only the
        // extension has a fallback that is not empty.
        return rt::make<T>(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, ".ttf"),
                           argOr<std::string>(a, 2, ""), rt::fromDynamic<rt::Ref<display::TextFormat>>(arg(a, 3)),
                           rt::fromDynamic<rt::Ref<BorderDef>>(arg(a, 4)));
      })
      .field<&T::name>("name")
      .property<&T::_size, &T::set_size, &T::get_size>("size")
      .field<&T::extension>("extension")
      .field<&T::file>("file")
      .field<&T::format>("format")
      .field<&T::border>("border")
      .field<&T::_size>("_size")
      .method("get_size", [](T& t, Args) { return Dynamic(t.get_size()); })
      .method("set_size", [](T& t, Args a) { return Dynamic(t.set_size(argOr<int32_t>(a, 0, 0))); })
      .method("clone", [](T& t, Args) { return Dynamic(t.clone()); })
      .method("applyTxt",
              [](T& t, Args a) -> Dynamic {
                // A value that is not a platform text field yields null and leaves the font
                // unused; applyBk does the same for engine texts.
                auto* field = instanceOf<display::TextField>(arg(a, 0));
                return field ? Dynamic(rt::refOf(&t.applyTxt(*field))) : Dynamic();
              })
      .method("applyBk",
              [](T& t, Args a) -> Dynamic {
                BkText* text = instanceOf<BkText>(arg(a, 0));
                return text ? Dynamic(rt::refOf(&t.applyBk(*text))) : Dynamic();
              })
      .method("apply", &applyFont)
      .method("fromStr",
              [](T& t, Args a) {
                // The native method's result is not passed on, so callers by name always get null
                // here, as they do from fixFontName and setFontStyle.
                t.fromStr(argOr<std::string>(a, 0, ""), argOr<int32_t>(a, 1, 0));
                return Dynamic();
              })
      .method("stripFontExtensions",
              [](T&, Args a) { return Dynamic(T::stripFontExtensions(argOr<std::string>(a, 0, ""))); })
      .method("getFontExtension",
              [](T&, Args a) { return Dynamic(T::getFontExtension(argOr<std::string>(a, 0, ""))); })
      .method("fixFontName",
              [](T& t, Args) {
                t.fixFontName();
                return Dynamic();
              })
      .method("getFontStyle", [](T&, Args a) { return Dynamic(T::getFontStyle(argOr<std::string>(a, 0, ""))); })
      .method("setFontStyle",
              [](T& t, Args a) {
                t.setFontStyle(argOr<std::string>(a, 0, ""));
                return Dynamic();
              })
      .method("toString", [](T& t, Args) { return Dynamic(t.toString()); })
      .staticField<&T::EXTENSIONS>("EXTENSIONS")
      .staticMethod("copyFromTextField",
                    [](Args a) -> Dynamic {
                      // Null here tells the caller that no font could be read, because the
                      // argument was not a text field. copyFromBkText follows the same rule.
                      auto* field = instanceOf<display::TextField>(arg(a, 0));
                      return field ? Dynamic(T::copyFromTextField(*field)) : Dynamic();
                    })
      .staticMethod("copyFromBkText",
                    [](Args a) -> Dynamic {
                      BkText* text = instanceOf<BkText>(arg(a, 0));
                      return text ? Dynamic(T::copyFromBkText(*text)) : Dynamic();
                    })
      .staticMethod("fromXML", [](Args a) {
        UXmlArgument xml(arg(a, 0));
        return Dynamic(T::fromXML(xml.node()));
      });
}

Dynamic nameTable() {
  // The table is reached through a pointer that is dereferenced two lines below, so initialisation
  // has to come first.
  FontFixer::init();
  auto map = rt::make<rt::StringMap>();
  // Entries are copied into a new map on each read. Changing the returned map therefore does not
  // alter the fixer's own table; new names go in through "add".
  for (const auto& [name, file] : *FontFixer::name2File) map->set(name, Dynamic(file));
  return Dynamic(map);
}

void registerFontFixer() {
  if (registered<FontFixer>()) return;
  using T = FontFixer;
  // No factory is given, as everything registered here is static. "name2File" is an accessor and
  // not a field, so the table is built when it is read and not at registration.
  rt::ClassBuilder<T>("brindlekit.addons.ui.FontFixer")
      .staticAccessor<&nameTable>("name2File")
      .staticMethod("init",
                    [](Args) {
                      T::init();
                      return Dynamic();
                    })
      .staticMethod("fix", [](Args a) { return Dynamic(T::fix(argOr<std::string>(a, 0, ""))); })
      .staticMethod("add", [](Args a) {
        return Dynamic(T::add(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, "")));
      });
}

// A label style keeps a font only when it is a font definition and a border
// only when it is a border definition; anything else clears it.
template <class T, class Builder>
void addLabelStyleMembers(Builder& builder) {
  builder
        .accessor("font", [](rt::Object& o) { return Dynamic(static_cast<T&>(o).font); },
                  [](rt::Object& o, const Dynamic& d) {
                    static_cast<T&>(o).font = rt::Ref<FontDef>(instanceOf<FontDef>(d));
                  })
        .accessor("border", [](rt::Object& o) { return Dynamic(static_cast<T&>(o).border); },
                  [](rt::Object& o, const Dynamic& d) {
                    static_cast<T&>(o).border = rt::Ref<BorderDef>(instanceOf<BorderDef>(d));
                  })
        .accessor("color", &ui_reflection::readOptional<&T::color>, &ui_reflection::writeOptional<&T::color>)
        .accessor("align", &ui_reflection::readOptional<&T::align>, &ui_reflection::writeOptional<&T::align>)
        .method("apply", [](T& t, Args a) {
          // Anything but an engine text is ignored, and the result is null in either case.
          if (BkText* text = instanceOf<BkText>(arg(a, 0))) t.apply(*text);
          return Dynamic();
        });
}

// Keeps an absent colour apart from black: null gives an empty optional, while 0 gives an optional
// that holds 0.
std::optional<uint32_t> optionalColour(Args a, size_t i) {
  return arg(a, i).isNull() ? std::nullopt : std::optional<uint32_t>(rt::fromDynamic<uint32_t>(arg(a, i)));
}
// A value that is not null is converted to a string, so only null counts as absent.
std::optional<std::string> optionalWord(Args a, size_t i) {
  return arg(a, i).isNull() ? std::nullopt : std::optional<std::string>(arg(a, i).toString());
}

void registerLabelStyles() {
  if (!registered<ButtonLabelStyle>()) {
    using T = ButtonLabelStyle;
    rt::ClassBuilder<T> builder("brindlekit.addons.ui.ButtonLabelStyle");
    builder.factory([](Args a) -> rt::Ref<rt::Object> {
      // Font and border are looked up by type, so a wrong object at either place becomes an empty
      // reference, just as in the accessors.
      return rt::make<T>(rt::Ref<FontDef>(instanceOf<FontDef>(arg(a, 0))), optionalWord(a, 1), optionalColour(a, 2),
                         rt::Ref<BorderDef>(instanceOf<BorderDef>(arg(a, 3))));
    });
    addLabelStyleMembers<T>(builder);
  }
  if (registered<CheckStyle>()) return;
  using T = CheckStyle;
  rt::ClassBuilder<T, ButtonLabelStyle> builder("brindlekit.addons.ui.CheckStyle");
  builder
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // The check colour comes first and pushes the base style's arguments one place along: font
        // at 1, word at 2, colour at 3 and border at 4.
        return rt::make<T>(optionalColour(a, 0), rt::Ref<FontDef>(instanceOf<FontDef>(arg(a, 1))), optionalWord(a, 2),
                           optionalColour(a, 3), rt::Ref<BorderDef>(instanceOf<BorderDef>(arg(a, 4))));
      })
      .accessor("checkColor", &ui_reflection::readOptional<&T::checkColor>, &ui_reflection::writeOptional<&T::checkColor>);
  builder.method("applyToCheck", [](T& t, Args a) {
    // Only a check box can take this style; other arguments leave everything unchanged.
    if (auto* check = instanceOf<BkUICheckBox>(arg(a, 0))) t.applyToCheck(*check);
    return Dynamic();
  });
}

}  // namespace

// Each step checks its own classes, so repeated calls are harmless. The text format and border
// definition are registered before the font and label classes whose factories accept them.
void BkUIStyleReflection::registerClasses() {
  registerTextFormat();
  registerBorderDef();
  registerFontDef();
  registerFontFixer();
  registerLabelStyles();
}

}  // namespace brindlekit
