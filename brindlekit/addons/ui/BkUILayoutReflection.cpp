/*
 * Exposes the container's layout engine by name: building widgets from element text, reading
 * attributes, merging and testing elements, placing sprites, and the asset registry. A typical
 * binding turns one argument into an element through UXmlArgument, reads the others with defaults,
 * calls the BkUI member and wraps the answer as a Dynamic, with elements going back as text.
 * registerMembers sends one builder through five add functions, then on to BkUIIndexReflection,
 * which adds the internal state to the same class.
 */
#include "brindlekit/addons/ui/BkUILayoutReflection.h"

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIIndexReflection.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/ToolkitEnumValue.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/UXmlArgument.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;
using ui_reflection::arg;
using ui_reflection::argOr;

using ui_reflection::numberArg;
using ui_reflection::textArg;

using ui_reflection::instanceArg;

using Loader = rt::Ref<BkSprite> (BkUI::*)(pugi::xml_node);
using Builder = rt::ClassBuilder<BkUI, BkUIGroup>;

// The widget loaders: (element text) -> widget.
void addLoaders(Builder& b) {
  // Loaders that take an element and nothing else, so one lambda can serve them. A new loader of
  // this signature needs just a row here; those with further arguments, such as the button or the
  // numeric stepper, are bound one by one below.
  static const std::pair<const char*, Loader> kLoaders[] = {
      {"_loadCheckBox", &BkUI::_loadCheckBox},   {"_loadRadioGroup", &BkUI::_loadRadioGroup},
      {"_loadInputText", &BkUI::_loadInputText}, {"_loadBox", &BkUI::_loadBox},
      {"_loadTabMenu", &BkUI::_loadTabMenu},     {"_loadSprite", &BkUI::_loadSprite},
      {"_loadText", &BkUI::_loadText},
      {"_loadRegion", &BkUI::_loadRegion},       {"_loadDropDownMenu", &BkUI::_loadDropDownMenu},
      {"_loadBar", &BkUI::_loadBar},             {"_loadLine", &BkUI::_loadLine},
      {"_loadTileTest", &BkUI::_loadTileTest}};
  for (const auto& [name, loader] : kLoaders) {
    // The init-capture copies the member pointer into the lambda, so a call made after
    // registration does not depend on the loop's bindings.
    b.method(name, [loader = loader](BkUI& ui, Args a) {
      UXmlArgument data(arg(a, 0));
      // The parentheses are required, since a call binds tighter than the member-pointer operator.
      // For the row "_loadBar" this runs ui._loadBar on the element.
      return Dynamic((ui.*loader)(data.node()));
    });
  }
  // These take more than the element, so they do not fit the Loader type of the table.
  // _loadBitmapRect takes two texts and no element.
  b.method("_loadNumericStepper",
           [](BkUI& ui, Args a) {
             UXmlArgument data(arg(a, 0));
             return Dynamic(ui._loadNumericStepper(data.node(), argOr<bool>(a, 1, true)));
           })
      .method("_load9SliceSprite",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                return Dynamic(ui._load9SliceSprite(data.node(), textArg(a, 1)));
              })
      .method("_loadTileRule", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadTileRule>())
      .method("_loadBitmapRect",
              [](BkUI& ui, Args a) { return Dynamic(ui._loadBitmapRect(textArg(a, 0), textArg(a, 1))); });
  b.method("_loadButton",
           [](BkUI& ui, Args a) {
             UXmlArgument data(arg(a, 0));
             // With the element alone, the two flags are passed as true and false. The text comes
             // last, so giving it by position means giving both flags as well.
             return Dynamic(ui._loadButton(data.node(), argOr<bool>(a, 1, true), argOr<bool>(a, 2, false), textArg(a, 3)));
           })
      .method("_loadThing",
              [](BkUI& ui, Args a) {
                // The type text comes first and the element second, unlike the single-widget
                // loaders. loadThing below takes the same order.
                UXmlArgument data(arg(a, 1));
                return Dynamic(ui._loadThing(textArg(a, 0), data.node()));
              })
      .method("loadThing", [](BkUI& ui, Args a) {
        UXmlArgument data(arg(a, 1));
        return Dynamic(ui.loadThing(textArg(a, 0), data.node()));
      });
}

// The value language and the attribute readers: (element text, ...) -> value.
void addReaders(Builder& b) {
  // Where a reader has a fallback number, it follows the element; the attribute name comes after
  // it. The defaults are repeated in these lambdas, because a call by name cannot use C++ default
  // arguments.
  b.method("_loadX",
           [](BkUI& ui, Args a) {
             UXmlArgument data(arg(a, 0));
             return Dynamic(ui._loadX(data.node(), numberArg(a, 1, 0)));
           })
      .method("_loadY",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                return Dynamic(ui._loadY(data.node(), numberArg(a, 1, 0)));
              })
      .method("_loadWidth",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                // Lets the same reader serve other attributes. A call with just the element passes
                // 10 and "width"; a call with 25 and "min_width" passes those instead.
                const std::string attribute = textArg(a, 2, "width");
                return Dynamic(ui._loadWidth(data.node(), numberArg(a, 1, 10), attribute.c_str(), textArg(a, 3)));
              })
      .method("_loadHeight",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                // Mirrors _loadWidth, with the same fallback of 10 and "height" as the attribute
                // name.
                const std::string attribute = textArg(a, 2, "height");
                return Dynamic(ui._loadHeight(data.node(), numberArg(a, 1, 10), attribute.c_str(), textArg(a, 3)));
              })
      .method("_loadColor",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                const std::string attribute = textArg(a, 1, "color");
                // Read as unsigned because the default 0xFFFFFFFF does not fit a signed 32-bit
                // integer. Here the attribute name comes before the fallback, the other way round
                // from _loadWidth.
                return Dynamic(ui._loadColor(data.node(), attribute.c_str(), argOr<uint32_t>(a, 2, 0xFFFFFFFFu)));
              })
      .method("_loadBorder", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadBorder>())
      .method("_loadFontDef", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadFontDef>())
      .method("_loadFontFace",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                return ui_reflection::optionalText(ui._loadFontFace(data.node()));
              })
      .method("_loadString",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                // No default attribute is given here, unlike in the width, height and color
                // readers, so the caller is expected to name one.
                const std::string attribute = textArg(a, 1);
                return Dynamic(ui._loadString(data.node(), attribute.c_str()));
              })
      .method("getParams", ui_reflection::xmlElementMethod<BkUI, &BkUI::getParams>())
      .method("loadScaledSrc",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                // Two attribute names are in play, "src" and "scale" unless given, followed by two
                // whole numbers that default to 1.
                const std::string attribute = textArg(a, 1, "src");
                const std::string rule = textArg(a, 2, "scale");
                return ui_reflection::optionalText(ui.loadScaledSrc(data.node(), attribute.c_str(), rule.c_str(),
                                                                    argOr<int32_t>(a, 3, 1), argOr<int32_t>(a, 4, 1)));
              })
      .method("loadSmooth",
              [](BkUI&, Args a) {
                // loadSmooth is a static function but is bound as an instance method, so by name
                // it is called on a container that it does not use. _loadCompass, getResizeRatio,
                // getRound and doRound below are bound the same way.
                UXmlArgument data(arg(a, 0));
                return Dynamic(BkUI::loadSmooth(data.node(), argOr<bool>(a, 1, true)));
              })
      .staticMethod("font",
                    [](Args a) { return Dynamic(BkUI::font(textArg(a, 0), textArg(a, 1), textArg(a, 2, ".ttf"))); })
      .staticMethod("fontSize",
                    [](Args a) { return Dynamic(BkUI::fontSize(textArg(a, 0), argOr<int32_t>(a, 1, 8))); })
      .staticMethod("fontStr", [](Args a) { return Dynamic(BkUI::fontStr(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("formatFromCode", [](Args a) { return Dynamic(BkUI::formatFromCode(textArg(a, 0), textArg(a, 1))); });
}

// The structural and placing steps: (element text, ...).
void addStructure(Builder& b) {
  // Steps that yield an element return it as text, so the caller has to go on with the returned
  // value.
  b.staticMethod("consolidateData",
                 [](Args a) {
                   UXmlArgument data(arg(a, 0));
                   UXmlArgument definition(arg(a, 1));
                   // Gives the merge a document to build in. It is destroyed when the lambda
                   // returns, so the resulting node has to be turned into text before that;
                   // returning the node itself would leave a handle into freed memory.
                   pugi::xml_document merged;
                   // The third argument of the call by name is the flag, false unless given; the
                   // document in between is supplied here and is not visible to callers.
                   return UXmlArgument::textOf(
                       BkUI::consolidateData(data.node(), definition.node(), merged, argOr<bool>(a, 2, false)));
                 })
      .method("applyNodeConditionals",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                return UXmlArgument::textOf(ui.applyNodeConditionals(data.node()));
              })
      .method("applyNodeChanges",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                return UXmlArgument::textOf(ui.applyNodeChanges(data.node(), textArg(a, 1)));
              })
      .method("_loadTest", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadTest>())
      .method("_loadTestSub", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadTestSub>())
      .method("_checkFailure", ui_reflection::xmlElementMethod<BkUI, &BkUI::_checkFailure>())
      .method("_loadPosition", ui_reflection::xmlElementIntoMethod<BkUI, BkSprite, &BkUI::_loadPosition>())
      .method("_loadGlobals", ui_reflection::xmlElementIntoMethod<BkUI, BkSprite, &BkUI::_loadGlobals>())
      .method("_alignThing", ui_reflection::xmlElementMethod<BkUI, &BkUI::_alignThing>())
      .method("_changeThing", ui_reflection::xmlElementMethod<BkUI, &BkUI::_changeThing>())
      .method("_loadScale",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 0));
                // The same shape as the width reader: the fallback number, 1 by default, comes
                // before the attribute name.
                const std::string attribute = textArg(a, 2, "scale");
                return Dynamic(ui._loadScale(data.node(), numberArg(a, 1, 1), attribute.c_str()));
              })
      .method("_loadCompass",
              [](BkUI&, Args a) {
                UXmlArgument data(arg(a, 0));
                const std::string attribute = textArg(a, 1, "resize_point");
                return Dynamic(BkUI::_loadCompass(data.node(), attribute.c_str()));
              })
      .method("getResizeRatio",
              [](BkUI&, Args a) {
                UXmlArgument data(arg(a, 0));
                // The second argument is a whole number and is passed as 1 when it is left out.
                return Dynamic(BkUI::getResizeRatio(data.node(), argOr<int32_t>(a, 1, 1)));
              })
      .method("getRound",
              [](BkUI&, Args a) {
                UXmlArgument data(arg(a, 0));
                // The C++ enum crosses as a named enum value built from its number, and doRound
                // turns it back with indexOf. Both directions rest on the order of the constants
                // in Rounding matching the registered enum.
                return ToolkitEnumValue::of("brindlekit.addons.ui.Rounding",
                                            static_cast<int32_t>(BkUI::getRound(data.node(), textArg(a, 1))));
              })
      .method("doRound", [](BkUI&, Args a) {
        // A null rounding is passed as index 3, so reordering the constants of Rounding would
        // change what a call without a second argument does. Other values must belong to the named
        // enum for indexOf to look them up.
        return Dynamic(BkUI::doRound(numberArg(a, 0), static_cast<Rounding>(
                                           arg(a, 1).isNull() ? 3 : ToolkitEnumValue::indexOf(arg(a, 1), "brindlekit.addons.ui.Rounding"))));
      });
}

// getDefinition and getMode answer with element text, the form in which the other bindings take
// elements. A definition fetched here can therefore be passed straight to consolidateData.
void addLoadingAndTooltips(Builder& b) {
  b.method("load",
           [](BkUI& ui, Args a) {
             UXmlArgument data(arg(a, 0));
             ui.load(data.node(), textArg(a, 1));
             return Dynamic();
           })
      .method("getDefinition",
              [](BkUI& ui, Args a) { return UXmlArgument::textOf(ui.getDefinition(textArg(a, 0), argOr<bool>(a, 1, true))); })
      .method("getMode", [](BkUI& ui, Args a) { return UXmlArgument::textOf(ui.getMode(textArg(a, 0), argOr<bool>(a, 1, true))); })
      .method("checkVariable",
              [](BkUI& ui, Args a) {
                // With three texts alone, the comparison is "==" and the final flag true. The
                // operator is the fourth argument, so another comparison is chosen by adding one
                // more text.
                return Dynamic(ui.checkVariable(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3, "=="),
                                                argOr<bool>(a, 4, true)));
              })
      .method("_loadTooltip",
              [](BkUI& ui, Args a) {
                UXmlArgument data(arg(a, 1));
                // The sprite comes first and the element second, so the element is taken from
                // index 1 above.
                ui._loadTooltip(instanceArg<BkSprite>(a, 0), data.node());
                return Dynamic();
              })
      .method("_loadTooltipData", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadTooltipData>())
      .method("_loadAnchor", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadAnchor>());
}

// The focused widget, written through set_focus; a value that is no widget clears it.
Dynamic readFocus(rt::Object& o) {
  // The focus is held as a widget interface, so it is cast across to rt::Object to be returned.
  // With no focus the cast gives null and the property reads as null.
  auto* widget = dynamic_cast<rt::Object*>(static_cast<BkUI&>(o).focus);
  return widget ? Dynamic(rt::refOf(widget)) : Dynamic();
}
void writeFocus(rt::Object& o, const Dynamic& value) {
  // isInstance is tested first because asInstance applies to object values only; null, numbers and
  // text lead straight to a null widget.
  IBkUIWidget* widget = value.isInstance() ? dynamic_cast<IBkUIWidget*>(value.asInstance().get()) : nullptr;
  // Uses the setter and not the field, so an assignment by name does the same work as a call of
  // set_focus.
  static_cast<BkUI&>(o).set_focus(widget);
}

// Adds, finds, replaces and shows assets under their names. _data has a null writer: it can be
// read as element text, but there is no write path for it here.
void addRegistry(Builder& b) {
  b.accessor("focus", &readFocus, &writeFocus)
      .accessor("_data", [](rt::Object& o) { return UXmlArgument::textOf(static_cast<BkUI&>(o)._data); }, nullptr);
  b.method("addAsset",
           [](BkUI& ui, Args a) {
             // The sprite is converted to a Ref, which holds it for the length of the call. The
             // last flag is false unless given, so a caller has to ask for the other behaviour.
             return Dynamic(ui.addAsset(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)), textArg(a, 1), textArg(a, 2),
                                        argOr<bool>(a, 3, false)));
           })
      .method("removeAsset",
              [](BkUI& ui, Args a) { return Dynamic(ui.removeAsset(textArg(a, 0), argOr<bool>(a, 1, true))); })
      .method("replaceAsset",
              [](BkUI& ui, Args a) {
                // The three flags default to true, so a call with a name and a sprite alone turns
                // all of them on. To switch off the last one, the two before it must be given too.
                return Dynamic(ui.replaceAsset(textArg(a, 0), rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 1)),
                                               argOr<bool>(a, 2, true), argOr<bool>(a, 3, true),
                                               argOr<bool>(a, 4, true)));
              })
      .method("getAssetKeys", [](BkUI& ui, Args) { return rt::toDynamic(ui.getAssetKeys()); })
      .method("getAllAssets", [](BkUI& ui, Args) { return rt::toDynamic(ui.getAllAssets()); })
      .method("getAssetsWithTag",
              [](BkUI& ui, Args a) {
                // The result is optional: null means the lookup returned no list, which callers
                // must handle before they go through it.
                auto found = ui.getAssetsWithTag(textArg(a, 0));
                return found ? rt::toDynamic(*found) : Dynamic();
              })
      .method("sendToBack",
              [](BkUI& ui, Args a) {
                // The flag is true when left out, as for sendToFront, whereas in showAsset and
                // showGroup the missing second argument counts as false.
                ui.sendToBack(textArg(a, 0), argOr<bool>(a, 1, true));
                return Dynamic();
              })
      .method("sendToFront",
              [](BkUI& ui, Args a) {
                ui.sendToFront(textArg(a, 0), argOr<bool>(a, 1, true));
                return Dynamic();
              })
      .method("showAsset",
              [](BkUI& ui, Args a) {
                ui.showAsset(textArg(a, 0), argOr<bool>(a, 1, false));
                return Dynamic();
              })
      .method("showGroup",
              [](BkUI& ui, Args a) {
                ui.showGroup(textArg(a, 0), argOr<bool>(a, 1, false));
                return Dynamic();
              })
      .method("addToCleanup",
              [](BkUI& ui, Args a) {
                ui.addToCleanup(textArg(a, 0));
                return Dynamic();
              })
      .method("addToScaledAssets",
              [](BkUI& ui, Args a) {
                ui.addToScaledAssets(textArg(a, 0));
                return Dynamic();
              })
      .method("setVariable",
              [](BkUI& ui, Args a) {
                // Both arguments are read as text, as the variable index stores text.
                ui.setVariable(textArg(a, 0), textArg(a, 1));
                return Dynamic();
              })
      .staticMethod("event",
                    [](Args a) {
                      // A static function, called on the class without a container. The sender may
                      // be any runtime object, and the data goes through unconverted.
                      BkUI::event(textArg(a, 0), instanceArg<rt::Object>(a, 1), arg(a, 2),
                                  rt::fromDynamic<BkUIParams>(arg(a, 3)));
                      return Dynamic();
                    })
      .staticMethod("request", [](Args a) {
        // Takes the same four arguments as event but returns the answer of the request, where
        // event returns null in any case.
        return BkUI::request(textArg(a, 0), instanceArg<rt::Object>(a, 1), arg(a, 2), rt::fromDynamic<BkUIParams>(arg(a, 3)));
      });
}

}  // namespace

// The one entry point for both sets of bindings: the call on the last line adds the members of
// BkUIIndexReflection, so a caller need not register them separately.
void BkUILayoutReflection::registerMembers(rt::ClassBuilder<BkUI, BkUIGroup>& builder) {
  addLoaders(builder);
  addReaders(builder);
  addStructure(builder);
  addLoadingAndTooltips(builder);
  addRegistry(builder);
  BkUIIndexReflection::registerMembers(builder);
}

}  // namespace brindlekit
