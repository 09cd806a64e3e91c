// Every toolkit class registers its class path with its members in
// declaration order: fields read and written, properties written through
// their setters, methods fetched as function values, creation by name with
// the constructor's arguments in order (missing ones take their defaults).
#include "brindlekit/addons/ui/BkUIReflection.h"

#include "brindlekit/addons/ui/BkInputText.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUILine.h"
#include "brindlekit/addons/ui/BkUITileTest.h"
#include "brindlekit/addons/ui/BkUITooltip.h"
#include "brindlekit/addons/ui/interfaces/IBkUIState.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/math/AccessorMethods.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUIList.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/addons/ui/BkUILayoutReflection.h"
#include "brindlekit/addons/ui/BkUIStyleReflection.h"
#include "brindlekit/addons/ui/BkUIWidgetReflection.h"
#include "brindlekit/addons/ui/CheckStyle.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/UReflection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkTimer.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Regex.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;

using ui_reflection::arg;
using ui_reflection::readOptional;
using ui_reflection::writeOptional;
using ui_reflection::argOr;
using ui_reflection::constant;
using ui_reflection::optionalText;
using ui_reflection::registered;

// Keeps an argument left out apart from a real value: null becomes nullopt, where argOr would put
// a default in its place. showThing uses it for its third argument, so that false and not given
// stay different.
template <class T>
std::optional<T> optionalArg(Args a, size_t i) {
  const Dynamic value = arg(a, i);
  if (value.isNull()) return std::nullopt;
  return rt::fromDynamic<T>(value);
}
// Wraps the object a method was called on, so that loadGraphic and loadFromScaledGraphic can
// return it for chained calls by name. The result refers to the existing object, it is not a copy.
Dynamic self(rt::Object& o) { return Dynamic(rt::refOf(&o)); }




// A list of texts from a value given by name. Null counts as an empty list, so the id and label
// lists of the radio group may be left out.
std::vector<std::string> strings(const Dynamic& value) {
  return value.isNull() ? std::vector<std::string>() : rt::fromDynamic<std::vector<std::string>>(value);
}

// Null gives an empty list; anything else is read as an array and its items are copied out.
// Callers that must tell null from an empty list have to test for null themselves, as the
// _slice9_assets setter and loadGraphicSlice9 do.
BkUITypedButton::Assets assetList(const Dynamic& value) {
  return value.isNull() ? BkUITypedButton::Assets() : value.asArray()->items;
}

// An input's state as a record of values: a copy, so holding it keeps
// nothing of the button alive and cannot outlive what it reads.
Dynamic inputSnapshot(const BkInput& input) {
  // The pressed and released answers are worked out at the moment of reading, so the record does
  // not follow the button: reading inputOver again gives a new record with the new state. The
  // current and last states go out as plain integers.
  auto record = rt::make<rt::AnonObject>();
  record->set("ID", Dynamic(input.ID));
  record->set("current", Dynamic(static_cast<int32_t>(input.current)));
  record->set("last", Dynamic(static_cast<int32_t>(input.last)));
  record->set("justPressed", Dynamic(input.get_justPressed()));
  record->set("pressed", Dynamic(input.get_pressed()));
  record->set("justReleased", Dynamic(input.get_justReleased()));
  record->set("released", Dynamic(input.get_released()));
  return Dynamic(record);
}

// A bitmap the frame operations cannot do without.
rt::Ref<display::BitmapData> bitmapArg(Args a, size_t i, const char* caller) {
  // Positions count from 0 in the code but from 1 in the message, so a missing first bitmap reads
  // "grabButtonFrame: a bitmap is expected as argument 1". Throwing here keeps a null bitmap from
  // reaching the frame operations and tells the caller which argument to look at.
  auto bitmap = rt::fromDynamic<rt::Ref<display::BitmapData>>(arg(a, i));
  if (!bitmap) throw rt::Error(std::string(caller) + ": a bitmap is expected as argument " + std::to_string(i + 1));
  return bitmap;
}

// Registers the group and then the container derived from it. The registered test skips a class
// that is already known, so its members are not added a second time. The lambdas here share one
// pattern: arguments are picked by index with a default, and a method without a result returns a
// null Dynamic.
void registerGroupAndContainer() {
  if (!registered<BkUIGroup>()) {
    using T = BkUIGroup;
    // The name is optional in C++, so it goes through readOptional and writeOptional rather than a
    // plain field; a group without a name reads as null.
    rt::ClassBuilder<T, BkSpriteGroup>("brindlekit.addons.ui.BkUIGroup")
        .factory([](Args a) -> rt::Ref<rt::Object> { return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0)); })
        .accessor("name", &ui_reflection::readOptional<&T::name>, &ui_reflection::writeOptional<&T::name>)
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .field<&T::autoBounds>("autoBounds")
        .method("add", [](T& t, Args a) { return Dynamic(t.add(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)))); })
        .method("remove",
                [](T& t, Args a) {
                  return Dynamic(t.remove(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)), argOr<bool>(a, 1, false)));
                })
        .method("setScrollFactor",
                [](T& t, Args a) {
                  t.setScrollFactor(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("hasThis", [](T& t, Args a) { return Dynamic(t.hasThis(arg(a, 0))); })
        .method("calcBounds",
                [](T& t, Args a) {
                  // The rectangle is passed as a plain pointer. The reference that fromDynamic
                  // returns is a temporary that lives to the end of the full statement, so the
                  // rectangle stays alive during the call; a null argument arrives as nullptr.
                  t.calcBounds(rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 0)).get());
                  return Dynamic();
                })
        .method("floorAll", [](T& t, Args) {
          t.floorAll();
          return Dynamic();
        });
  }
  if (!registered<BkUI>()) {
    // The builder is a named variable because this class is filled in two steps: the chain below,
    // then BkUILayoutReflection::registerMembers on the same builder. isRoot is given a getter
    // alone, so there is no setter behind it.
    rt::ClassBuilder<BkUI, BkUIGroup> builder("brindlekit.addons.ui.BkUI");
    builder.factory([](Args) -> rt::Ref<rt::Object> { return rt::make<BkUI>(); })
        .accessor<&BkUI::get_isRoot>("isRoot")
        .method("getEvent",
                [](BkUI& t, Args a) {
                  // Sender and data stay Dynamic and are passed on untouched; the name and the
                  // parameter list are converted. getEvent returns nothing, while getRequest below
                  // hands the container's answer back to the caller.
                  t.getEvent(argOr<std::string>(a, 0, ""), arg(a, 1), arg(a, 2),
                             rt::fromDynamic<BkUIParams>(arg(a, 3)));
                  return Dynamic();
                })
        .method("getRequest",
                [](BkUI& t, Args a) {
                  return t.getRequest(argOr<std::string>(a, 0, ""), arg(a, 1), arg(a, 2),
                                      rt::fromDynamic<BkUIParams>(arg(a, 3)));
                })
        // The layout side: flags, point factors, mode, variables and lookups.
        .field<&BkUI::do_safe_input_delay>("do_safe_input_delay")
        .field<&BkUI::safe_input_delay_time>("safe_input_delay_time")
        .field<&BkUI::failed>("failed")
        .field<&BkUI::failed_by>("failed_by")
        .field<&BkUI::liveFilePath>("liveFilePath")
        .field<&BkUI::_postLoaded>("_postLoaded")
        .field<&BkUI::_pointX>("_pointX")
        .field<&BkUI::_pointY>("_pointY")
        .accessor<&BkUI::get_currMode, &BkUI::set_currMode>("currMode")
        .method("setMode",
                [](BkUI& t, Args a) {
                  t.setMode(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, ""));
                  return Dynamic();
                })
        .method("setVariable",
                [](BkUI& t, Args a) {
                  t.setVariable(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, ""));
                  return Dynamic();
                })
        .method("getVariable",
                [](BkUI& t, Args a) {
                  auto value = t.getVariable(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, true));
                  // The C++ result is optional: nullopt becomes null by name, so a caller can tell
                  // no value from an empty text.
                  return value ? Dynamic(*value) : Dynamic();
                })
        .method("getAsset",
                [](BkUI& t, Args a) {
                  return Dynamic(t.getAsset(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, true)));
                })
        .method("getGroup",
                [](BkUI& t, Args a) {
                  return Dynamic(t.getGroup(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, true)));
                })
        .method("hasAsset",
                [](BkUI& t, Args a) { return Dynamic(t.hasAsset(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, true))); })
        .method("showThing",
                [](BkUI& t, Args a) {
                  t.showThing(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, true), optionalArg<bool>(a, 2));
                  return Dynamic();
                })
        .method("toggleShow", [](BkUI& t, Args a) { return Dynamic(t.toggleShow(argOr<std::string>(a, 0, ""))); })
        .method("getText",
                [](BkUI& t, Args a) {
                  return Dynamic(t.getText(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, "data"),
                                           argOr<bool>(a, 2, true), argOr<std::string>(a, 3, "")));
                })
        .method("cleanup", [](BkUI& t, Args) {
          t.cleanup();
          return Dynamic();
        });
    // More members of the same class, added through this builder before it goes out of scope. The
    // focus, state and currMode methods follow later, in registerFocusAndModes.
    BkUILayoutReflection::registerMembers(builder);
  }
}

// Covers the sprite and the text widget. Where a member has both a field and a setter, property
// reads the field and writes through the setter, so assigning resize_ratio or minimumHeight by
// name does the same work as the setter call in C++. These setters are also listed as methods, for
// callers that ask for set_resize_ratio itself.
void registerSpriteAndText() {
  if (!registered<BkUISprite>()) {
    using T = BkUISprite;
    rt::ClassBuilder<T, BkSprite>("brindlekit.addons.ui.BkUISprite")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // Only a text key is handed to the constructor. With a third argument of another kind,
          // or none, the two-argument form is used and the constructor's own default applies.
          const Dynamic graphic = arg(a, 2);
          return graphic.isString() ? rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), graphic.asString())
                                    : rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
        })
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .accessor("name", &ui_reflection::readOptional<&T::name>, &ui_reflection::writeOptional<&T::name>)
        .field<&T::ptr_owner>("ptr_owner")
        .field<&T::recycled>("recycled")
        .property<&T::resize_ratio, &T::set_resize_ratio>("resize_ratio")
        .field<&T::resize_ratio_axis>("resize_ratio_axis")
        .method("set_resize_ratio", [](T& t, Args a) { return Dynamic(t.set_resize_ratio(argOr<double>(a, 0, 0))); })
        .property<&T::resize_point, &T::set_resize_point>("resize_point")
        .method("set_resize_point",
                [](T& t, Args a) { return Dynamic(t.set_resize_point(rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0)))); })
        .method("recycle",
                [](T& t, Args a) {
                  t.recycle(arg(a, 0));
                  return Dynamic();
                })
        .method("resize",
                [](T& t, Args a) {
                  t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("loadGraphicAtScale",
                [](T& t, Args a) {
                  t.loadGraphicAtScale(argOr<std::string>(a, 0, ""), argOr<double>(a, 1, 0), argOr<double>(a, 2, 0));
                  return Dynamic();
                })
        .method("loadGraphic",
                [](T& t, Args a) {
                  t.loadGraphic(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, false), argOr<int32_t>(a, 2, 0),
                                argOr<int32_t>(a, 3, 0), argOr<bool>(a, 4, false), optionalArg<std::string>(a, 5));
                  // Returns the sprite itself, so calls by name can be chained. The sixth argument
                  // of the call stays optional: leaving it out is not the same as giving an empty
                  // text.
                  return self(t);
                })
        .method("destroy",
                [](T& t, Args) {
                  t.destroy();
                  return Dynamic();
                })
        .method("loadFromScaledGraphic",
                [](T& t, Args a) {
                  t.loadFromScaledGraphic(argOr<std::string>(a, 0, ""), argOr<bool>(a, 1, false),
                                          argOr<int32_t>(a, 2, 0), argOr<int32_t>(a, 3, 0), argOr<bool>(a, 4, false),
                                          optionalArg<std::string>(a, 5));
                  return self(t);
                })
        .field<&T::_originalKey>("_originalKey")
        .staticAccessor<&constant<&T::RESIZE_RATIO_X>>("RESIZE_RATIO_X")
        .staticAccessor<&constant<&T::RESIZE_RATIO_Y>>("RESIZE_RATIO_Y")
        .staticAccessor<&constant<&T::RESIZE_RATIO_UNKNOWN>>("RESIZE_RATIO_UNKNOWN");
  }
  if (!registered<BkUIText>()) {
    using T = BkUIText;
    rt::ClassBuilder<T, BkText>("brindlekit.addons.ui.BkUIText")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The text is optional and stays apart from an empty one; the fifth argument falls back
          // to 8 and the sixth to true. The factory passes all six arguments, so the defaults that
          // count for a call by name are the ones written here.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 0),
                             optionalArg<std::string>(a, 3), argOr<int32_t>(a, 4, 8), argOr<bool>(a, 5, true));
        })
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .accessor("name", &ui_reflection::readOptional<&T::name>, &ui_reflection::writeOptional<&T::name>)
        .property<&T::params, &T::set_params>("params")
        .property<&T::minimumHeight, &T::set_minimumHeight>("minimumHeight")
        .method("resize",
                [](T& t, Args a) {
                  t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("set_minimumHeight", [](T& t, Args a) { return Dynamic(t.set_minimumHeight(argOr<double>(a, 0, 0))); })
        .method("set_params",
                [](T& t, Args a) { return Dynamic(t.set_params(rt::fromDynamic<BkUIParams>(arg(a, 0)))); })
        .method("clone", [](T& t, Args) { return Dynamic(t.clone()); });
  }
}

// Registers the typed button, then the two classes built on it. BkUIButton lists the four state
// handlers again, and BkUISpriteButton resize and autoCenterLabel, each bound to its own type. The
// state colours are optional members that read as null when unset, while the visibility flags next
// to them are plain fields.
void registerButtons() {
  if (!registered<BkUITypedButton>()) {
    using T = BkUITypedButton;
    rt::ClassBuilder<T, BkTypedButton>("brindlekit.addons.ui.BkUITypedButton")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                             rt::fromDynamic<BkButtonEvent::Callback>(arg(a, 2)));
        })
        .accessor("name", &ui_reflection::readOptional<&T::name>, &ui_reflection::writeOptional<&T::name>)
        .field<&T::resize_ratio>("resize_ratio")
        .field<&T::resize_ratio_axis>("resize_ratio_axis")
        .field<&T::resize_point>("resize_point")
        .field<&T::tile>("tile")
        .field<&T::has_toggle>("has_toggle")
        .property<&T::toggled, &T::set_toggled>("toggled")
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .accessor("up_color", &ui_reflection::readOptional<&T::up_color>, &ui_reflection::writeOptional<&T::up_color>) .accessor("over_color", &ui_reflection::readOptional<&T::over_color>, &ui_reflection::writeOptional<&T::over_color>) .accessor("down_color", &ui_reflection::readOptional<&T::down_color>, &ui_reflection::writeOptional<&T::down_color>)
        .accessor("up_toggle_color", &ui_reflection::readOptional<&T::up_toggle_color>, &ui_reflection::writeOptional<&T::up_toggle_color>) .accessor("over_toggle_color", &ui_reflection::readOptional<&T::over_toggle_color>, &ui_reflection::writeOptional<&T::over_toggle_color>) .accessor("down_toggle_color", &ui_reflection::readOptional<&T::down_toggle_color>, &ui_reflection::writeOptional<&T::down_toggle_color>)
        .field<&T::up_visible>("up_visible")
        .field<&T::over_visible>("over_visible")
        .field<&T::down_visible>("down_visible")
        .field<&T::up_toggle_visible>("up_toggle_visible")
        .field<&T::over_toggle_visible>("over_toggle_visible")
        .field<&T::down_toggle_visible>("down_toggle_visible")
        .property<&T::toggle_label, &T::set_toggle_label>("toggle_label")
        .field<&T::round_labels>("round_labels")
        .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
        .property<&T::params, &T::set_params>("params")
        .field<&T::autoResizeLabel>("autoResizeLabel")
        .field<&T::_autoCleanup>("_autoCleanup")
        .accessor("_assetsToCleanup", &ui_reflection::readOptional<&T::_assetsToCleanup>, &ui_reflection::writeOptional<&T::_assetsToCleanup>)
        .field<&T::_no_graphic>("_no_graphic")
        .field<&T::_src_w>("_src_w")
        .field<&T::_src_h>("_src_h")
        .accessor("_frame_indeces", &ui_reflection::readOptional<&T::_frame_indeces>, &ui_reflection::writeOptional<&T::_frame_indeces>)
        .field<&T::_centerLabelOffset>("_centerLabelOffset")
        .accessor("inputOver", [](rt::Object& o) { return inputSnapshot(static_cast<T&>(o).inputOver); }, nullptr)
        .accessor("_slice9_arrays", &ui_reflection::readOptional<&T::_slice9_arrays>,
                  &ui_reflection::writeOptional<&T::_slice9_arrays>)
        .accessor("_slice9_assets",
                  [](rt::Object& o) {
                    // Reads as null when no assets were stored, so an unset list and an empty one
                    // look different from outside.
                    const auto& assets = static_cast<T&>(o)._slice9_assets;
                    return assets ? rt::toDynamic(*assets) : Dynamic();
                  },
                  [](rt::Object& o, const Dynamic& d) {
                    auto& assets = static_cast<T&>(o)._slice9_assets;
                    // Null has to be tested first: assetList would turn it into an empty list and
                    // leave the optional filled. Null clears it; an array replaces it with a copy
                    // of its items.
                    if (d.isNull()) {
                      assets.reset();
                    } else {
                      assets = assetList(d);
                    }
                  })
        .method("set_toggle_label",
                [](T& t, Args a) { return Dynamic(t.set_toggle_label(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)))); })
        .method<&T::get_justMousedOver>("get_justMousedOver")
        .method("fetchAndShowCorrectLabel",
                [](T& t, Args) {
                  // The method returns a plain pointer that may be null. refOf is called only on a
                  // real label, and a button without one answers null.
                  BkSprite* label = t.fetchAndShowCorrectLabel();
                  return label ? Dynamic(rt::refOf(label)) : Dynamic();
                })
        .method("doResize",
                [](T& t, Args a) {
                  t.doResize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<bool>(a, 2, true));
                  return Dynamic();
                })
        .method<&T::onUpHandler>("onUpHandler")
        .method<&T::onDownHandler>("onDownHandler")
        .method<&T::onOverHandler>("onOverHandler")
        .method<&T::onOutHandler>("onOutHandler")
        .accessor<&T::get_justMousedOver>("justMousedOver")
        .accessor<&T::get_mouseIsOver>("mouseIsOver")
        .accessor<&T::get_mouseIsOut>("mouseIsOut")
        .accessor<&T::get_justMousedOut>("justMousedOut")
        .method("set_toggled", [](T& t, Args a) { return Dynamic(t.set_toggled(argOr<bool>(a, 0, false))); })
        .method("setAllLabelOffsets",
                [](T& t, Args a) {
                  t.setAllLabelOffsets(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("setCenterLabelOffset",
                [](T& t, Args a) {
                  t.setCenterLabelOffset(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("getCenterLabelOffset", [](T& t, Args) { return Dynamic(t.getCenterLabelOffset()); })
        .method("autoCenterLabel",
                [](T& t, Args) {
                  t.autoCenterLabel();
                  return Dynamic();
                })
        .method("forceStateHandler",
                [](T& t, Args a) {
                  t.forceStateHandler(argOr<std::string>(a, 0, ""));
                  return Dynamic();
                })
        .method("resize",
                [](T& t, Args a) {
                  t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("copyStyle",
                [](T& t, Args a) {
                  // copyStyle takes a C++ reference, which cannot be null, so a null argument is
                  // dropped here and the call does nothing.
                  if (auto other = rt::fromDynamic<rt::Ref<T>>(arg(a, 0))) t.copyStyle(*other);
                  return Dynamic();
                })
        .method("loadGraphicSlice9",
                [](T& t, Args a) {
                  // loadGraphicSlice9 tells "not given" from "empty" by pointer, so three of its
                  // ten arguments need care: the assets, the slices and the frame indices. Each is
                  // read into a named local list, because the address of a temporary cannot be
                  // taken, and the call gets that address, or nullptr when the argument was null.
                  // The lists must stay alive until the call returns.
                  const Dynamic assets = arg(a, 0);
                  const BkUITypedButton::Assets list = assetList(assets);
                  const Dynamic slices = arg(a, 3);
                  const auto sliceList = slices.isNull() ? BkUITypedButton::Slices()
                                                         : rt::fromDynamic<BkUITypedButton::Slices>(slices);
                  const Dynamic indices = arg(a, 9);
                  const auto indexList = indices.isNull() ? std::vector<int32_t>()
                                                          : rt::fromDynamic<std::vector<int32_t>>(indices);
                  // With no arguments the call is (nullptr, 80, 20, nullptr, 0, -1, false, 0, 0,
                  // nullptr). An empty array in place of null passes a pointer to an empty list,
                  // which the method can tell from nullptr.
                  t.loadGraphicSlice9(assets.isNull() ? nullptr : &list, argOr<int32_t>(a, 1, 80),
                                      argOr<int32_t>(a, 2, 20), slices.isNull() ? nullptr : &sliceList,
                                      argOr<int32_t>(a, 4, 0), argOr<double>(a, 5, -1), argOr<bool>(a, 6, false),
                                      argOr<int32_t>(a, 7, 0), argOr<int32_t>(a, 8, 0),
                                      indices.isNull() ? nullptr : &indexList);
                  return Dynamic();
                })
        .method("loadGraphicsMultiple",
                [](T& t, Args a) {
                  t.loadGraphicsMultiple(assetList(arg(a, 0)), argOr<std::string>(a, 1, ""));
                  return Dynamic();
                })
        .method("loadGraphicsUpOverDown",
                [](T& t, Args a) {
                  t.loadGraphicsUpOverDown(arg(a, 0), argOr<bool>(a, 1, false), argOr<std::string>(a, 2, ""));
                  return Dynamic();
                })
        .method("addToCleanup",
                [](T& t, Args a) {
                  t.addToCleanup(argOr<std::string>(a, 0, ""));
                  return Dynamic();
                })
        .method("cleanup",
                [](T& t, Args) {
                  t.cleanup();
                  return Dynamic();
                })
        .method("copyGraphic",
                [](T& t, Args a) {
                  if (auto other = rt::fromDynamic<rt::Ref<T>>(arg(a, 0))) t.copyGraphic(*other);
                  return Dynamic();
                })
        .method("grabButtonFrame",
                [](T& t, Args a) {
                  // The bitmap is required, and bitmapArg throws without it. The rest may be left
                  // out: a call with the bitmap alone passes 0, false, 0, 0 and an empty text.
                  return Dynamic(t.grabButtonFrame(bitmapArg(a, 0, "grabButtonFrame"), argOr<int32_t>(a, 1, 0),
                                                   argOr<bool>(a, 2, false), argOr<int32_t>(a, 3, 0),
                                                   argOr<int32_t>(a, 4, 0), argOr<std::string>(a, 5, "")));
                })
        .method("assembleButtonFrames",
                [](T&, Args a) {
                  // A static C++ function registered as an instance method, so it can be called on
                  // a button by name; the instance is not used. Only the first bitmap is required:
                  // the other two may be null and are passed on as they are.
                  return Dynamic(T::assembleButtonFrames(bitmapArg(a, 0, "assembleButtonFrames"),
                                                         rt::fromDynamic<T::Bitmap>(arg(a, 1)),
                                                         rt::fromDynamic<T::Bitmap>(arg(a, 2))));
                })
        .method("combineToggleBitmaps",
                [](T&, Args a) {
                  // Both bitmaps are required here, and each is checked with its own position for
                  // the error message. C++ does not fix the order in which function arguments are
                  // evaluated, so with both missing either one may be reported.
                  return Dynamic(T::combineToggleBitmaps(bitmapArg(a, 0, "combineToggleBitmaps"),
                                                         bitmapArg(a, 1, "combineToggleBitmaps")));
                })
        .method("getBmp", [](T&, Args a) { return Dynamic(T::getBmp(arg(a, 0))); })
        .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT")
        .staticAccessor<&constant<&T::OVER_EVENT>>("OVER_EVENT")
        .staticAccessor<&constant<&T::DOWN_EVENT>>("DOWN_EVENT")
        .staticAccessor<&constant<&T::OUT_EVENT>>("OUT_EVENT");
  }
  if (!registered<BkUIButton>()) {
    using T = BkUIButton;
    rt::ClassBuilder<T, BkUITypedButton>("brindlekit.addons.ui.BkUIButton")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The text stays optional here as well. The fifth argument is true, the sixth false and
          // the seventh 0xFFFFFFFF unless given; that last default needs the unsigned type, since
          // it does not fit in an int32_t.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), optionalArg<std::string>(a, 2),
                             rt::fromDynamic<BkButtonEvent::Callback>(arg(a, 3)), argOr<bool>(a, 4, true),
                             argOr<bool>(a, 5, false), argOr<uint32_t>(a, 6, 0xFFFFFFFF));
        })
        .field<&T::_noIconGraphicsBkup>("_noIconGraphicsBkup")
        .field<&T::up_style>("up_style")
        .field<&T::over_style>("over_style")
        .field<&T::down_style>("down_style")
        .field<&T::up_toggle_style>("up_toggle_style")
        .field<&T::over_toggle_style>("over_toggle_style")
        .field<&T::down_toggle_style>("down_toggle_style")
        .method<&T::loadDefaultGraphic>("loadDefaultGraphic")
        .method<&T::resetHelpers>("resetHelpers")
        .method<&T::onUpHandler>("onUpHandler")
        .method<&T::onDownHandler>("onDownHandler")
        .method<&T::onOverHandler>("onOverHandler")
        .method<&T::onOutHandler>("onOutHandler")
        .method("getLabel", [](T& t, Args) { return Dynamic(t.getLabel()); })
        .method("setLabel",
                [](T& t, Args a) { return Dynamic(t.setLabel(rt::fromDynamic<rt::Ref<BkUIText>>(arg(a, 0)))); })
        .method("setLabelFormat",
                [](T& t, Args a) {
                  // The first, fourth and fifth arguments are optional, so a null leaves them
                  // unset in the call; the others have fixed defaults, 8 and 0xFFFFFFFF among
                  // them. The method returns a plain pointer that may be null, so it is wrapped
                  // only after a test.
                  BkText* text = t.setLabelFormat(optionalArg<std::string>(a, 0), argOr<int32_t>(a, 1, 8),
                                                  argOr<uint32_t>(a, 2, 0xFFFFFFFF), optionalArg<std::string>(a, 3),
                                                  optionalArg<BkTextBorderStyle>(a, 4), argOr<uint32_t>(a, 5, 0),
                                                  argOr<bool>(a, 6, true));
                  return text ? Dynamic(rt::refOf(text)) : Dynamic();
                })
        .method("addIcon",
                [](T& t, Args a) {
                  // addIcon takes a reference to the sprite, so the icon is checked first and a
                  // null one adds nothing. The two integers fall back to 0 and the last argument
                  // to true. Declaring icon in the condition keeps the sprite alive for the length
                  // of the call.
                  if (auto icon = rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0))) {
                    t.addIcon(*icon, argOr<int32_t>(a, 1, 0), argOr<int32_t>(a, 2, 0), argOr<bool>(a, 3, true));
                  }
                  return Dynamic();
                })
        .method("removeIcon",
                [](T& t, Args) {
                  t.removeIcon();
                  return Dynamic();
                })
        .method("changeIcon", [](T& t, Args a) {
          if (auto icon = rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0))) t.changeIcon(*icon);
          return Dynamic();
        });
  }
  if (!registered<BkUISpriteButton>()) {
    using T = BkUISpriteButton;
    rt::ClassBuilder<T, BkUITypedButton>("brindlekit.addons.ui.BkUISpriteButton")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                             rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 2)),
                             rt::fromDynamic<BkButtonEvent::Callback>(arg(a, 3)));
        })
        .method("resize",
                [](T& t, Args a) {
                  t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("autoCenterLabel", [](T& t, Args) {
          t.autoCenterLabel();
          return Dynamic();
        });
  }
}

// A style written by name: a check style, or none.
rt::Ref<CheckStyle> checkStyleOf(const Dynamic& value) {
  // isInstance is tested before asInstance is asked for. An object of another class fails the cast
  // and gives a null style, so assigning the wrong kind of object by name clears the style instead
  // of raising an error.
  return value.isInstance() ? rt::Ref<CheckStyle>(dynamic_cast<CheckStyle*>(value.asInstance().get())) : nullptr;
}

// The radio group's callback by name: a function of the chosen id (a text,
// or null); null clears it, anything else is refused.
BkUIRadioGroup::Callback radioCallbackFrom(const Dynamic& value) {
  if (value.isNull()) return nullptr;
  // Refused at the moment of assignment, with the value in the message; a failure at the first
  // click would no longer show where the value came from.
  if (!value.isFunction()) throw rt::Error("BkUIRadioGroup.callback: a function is expected, not " + value.toString());
  // The function is captured by value, so it stays available as long as the group keeps the
  // callback. The id travels as a one-element argument array on the stack, which has to last until
  // call returns. The function's result is not used.
  return [function = value.asFunction()](const std::optional<std::string>& id) {
    const Dynamic args[] = {optionalText(id)};
    function->call(Args(args, 1));
  };
}
// Turns the stored C++ callback back into a function value. The closure holds its own copy, so it
// still works after the group's callback is replaced. A new closure is made at each read, so two
// reads give two separate function objects.
Dynamic radioCallbackValue(const BkUIRadioGroup::Callback& callback) {
  if (!callback) return Dynamic();
  return Dynamic(rt::Function::closure([callback](Args a) {
    const Dynamic id = arg(a, 0);
    // A null id stays null, standing for no selection; any other value is turned into its text, so
    // the number 3 reaches the callback as "3".
    callback(id.isNull() ? std::nullopt : std::optional<std::string>(id.toString()));
    return Dynamic();
  }));
}

// Registers check box, list and radio group in that order, because the group is made of the other
// two: its _list field holds a BkUIList and its _list_radios field check boxes. With the parts
// first, those fields lead to classes that are already known by name.
void registerCheckBoxAndRadios() {
  if (!registered<BkUICheckBox>()) {
    using T = BkUICheckBox;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUICheckBox")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The third and fourth arguments stay Dynamic, the form in which BkUIRadioGroup also
          // hands over _box_asset and _dot_asset. A text left out is unset rather than empty, and
          // the sixth argument falls back to 100, the same number as the radio group's default
          // label width.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), arg(a, 2), arg(a, 3),
                             optionalArg<std::string>(a, 4), argOr<double>(a, 5, 100),
                             rt::fromDynamic<BkUIParams>(arg(a, 6)), rt::fromDynamic<T::Callback>(arg(a, 7)));
        })
        .field<&T::box>("box")
        .field<&T::mark>("mark")
        .field<&T::button>("button")
        .field<&T::max_width>("max_width")
        .property<&T::checked, &T::set_checked>("checked")
        .property<&T::params, &T::set_params>("params")
        .field<&T::textIsClickable>("textIsClickable")
        .field<&T::checkbox_dirty>("checkbox_dirty")
        .property<&T::textX, &T::set_textX>("textX")
        .property<&T::textY, &T::set_textY>("textY")
        .method<&T::set_textX>("set_textX")
        .method<&T::set_textY>("set_textY")
        .method<&T::set_skipButtonUpdate>("set_skipButtonUpdate")
        .method("anchorTime",
                [](T& t, Args a) {
                  t.anchorTime(ui_reflection::instanceArg<BkTimer>(a, 0));
                  return Dynamic();
                })
        .field<&T::box_space>("box_space")
        .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
        .field<&T::callback>("callback")
        .accessor<&T::get_text, &T::set_text>("text")
        .method("set_checked", [](T& t, Args a) { return Dynamic(t.set_checked(argOr<bool>(a, 0, false))); })
        .method("_clickCheck",
                [](T& t, Args) {
                  t._clickCheck();
                  return Dynamic();
                })
        .method("getLabel", [](T& t, Args) { return Dynamic(t.getLabel()); })
        .method("setLabel",
                [](T& t, Args a) { return Dynamic(t.setLabel(rt::fromDynamic<rt::Ref<BkUIText>>(arg(a, 0)))); })
        .method("anchorLabelX",
                [](T& t, Args) {
                  t.anchorLabelX();
                  return Dynamic();
                })
        .method("anchorLabelY", [](T& t, Args) {
          t.anchorLabelY();
          return Dynamic();
        })
        .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT");
  }
  if (!registered<BkUIList>()) {
    using T = BkUIList;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUIList")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // Twelve arguments in the constructor's order, the same order in which
          // BkUIRadioGroup::construct passes them. Stacking falls back to vertical and the sixth
          // argument to "<X> more...". Offsets and buttons left out arrive as null references.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                             rt::fromDynamic<std::vector<rt::Ref<BkSprite>>>(arg(a, 2)), argOr<double>(a, 3, 0),
                             argOr<double>(a, 4, 0), argOr<std::string>(a, 5, "<X> more..."),
                             argOr<int32_t>(a, 6, T::STACK_VERTICAL), argOr<double>(a, 7, 0),
                             rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 8)), rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 9)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 10)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 11)));
        })
        .property<&T::scrollIndex, &T::set_scrollIndex>("scrollIndex")
        .method<&T::set_scrollIndex>("set_scrollIndex")
        .property<&T::stacking, &T::set_stacking>("stacking")
        .property<&T::spacing, &T::set_spacing>("spacing")
        .field<&T::prevButtonOffset>("prevButtonOffset")
        .field<&T::nextButtonOffset>("nextButtonOffset")
        .field<&T::prevButton>("prevButton")
        .field<&T::nextButton>("nextButton")
        .property<&T::moreString, &T::set_moreString>("moreString")
        .field<&T::amountPrevious>("amountPrevious")
        .field<&T::amountNext>("amountNext")
        .method("setSize",
                [](T& t, Args a) {
                  t.setSize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                  return Dynamic();
                })
        .method("safeAdd",
                [](T& t, Args a) { return Dynamic(t.safeAdd(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)))); })
        .field<&T::_skipRefresh>("_skipRefresh")
        .method("getMoreString", [](T& t, Args a) { return Dynamic(t.getMoreString(argOr<int32_t>(a, 0, 0))); })
        .method("onClick",
                [](T& t, Args a) {
                  t.onClick(argOr<int32_t>(a, 0, 0));
                  return Dynamic();
                })
        .method("refreshList",
                [](T& t, Args) {
                  // Fields such as prevButtonOffset are written without a setter, so refreshList
                  // is there for a caller who wants the list laid out again after changing them.
                  t.refreshList();
                  return Dynamic();
                })
        .staticAccessor<&constant<&T::STACK_HORIZONTAL>>("STACK_HORIZONTAL")
        .staticAccessor<&constant<&T::STACK_VERTICAL>>("STACK_VERTICAL");
  }
  // The group's state can be reached in two ways. selectedIndex, selectedId and selectedLabel go
  // through setters that also move the check marks; _selected, _ids, _labels and the other
  // underscore names are plain fields, so writing _selected by name changes the number and leaves
  // the check marks as they are. After writing _labels that way, _refreshRadios puts the texts on
  // the radios; updateRadios stores both lists, refreshes, and also hides radios without an id.
  if (!registered<BkUIRadioGroup>()) {
    using T = BkUIRadioGroup;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUIRadioGroup")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The defaults repeat those of the C++ constructor (spacing 25, size 100 by 20, label
          // width 100) and have to be changed in both places. The callback goes through
          // radioCallbackFrom, so a value that is not a function throws before a group is made.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), strings(arg(a, 2)), strings(arg(a, 3)),
                             radioCallbackFrom(arg(a, 4)), argOr<double>(a, 5, 25), argOr<int32_t>(a, 6, 100), argOr<int32_t>(a, 7, 20),
                             argOr<int32_t>(a, 8, 100), argOr<std::string>(a, 9, "<X> more..."),
                             rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 10)), rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 11)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 12)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 13)));
        })
        .accessor("callback", [](rt::Object& o) { return radioCallbackValue(static_cast<T&>(o).callback); },
                  [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).callback = radioCallbackFrom(v); })
        .method("get_callback", [](T& t, Args) { return radioCallbackValue(t.callback); })
        .method("set_callback",
                [](T& t, Args a) {
                  t.callback = radioCallbackFrom(arg(a, 0));
                  return radioCallbackValue(t.callback);
                })
        .accessor("activeStyle", [](rt::Object& o) { return Dynamic(static_cast<T&>(o).activeStyle); },
                  [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).set_activeStyle(checkStyleOf(v)); })
        .method("set_activeStyle",
                [](T& t, Args a) { return Dynamic(t.set_activeStyle(checkStyleOf(arg(a, 0)))); })
        .accessor("inactiveStyle", [](rt::Object& o) { return Dynamic(static_cast<T&>(o).inactiveStyle); },
                  [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).set_inactiveStyle(checkStyleOf(v)); })
        .method("set_inactiveStyle",
                [](T& t, Args a) { return Dynamic(t.set_inactiveStyle(checkStyleOf(arg(a, 0)))); })
        .method("makeActiveStyle", [](T& t, Args) { return Dynamic(t.makeActiveStyle()); })
        .accessor<&T::get_numRadios>("numRadios")
        .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
        .property<&T::params, &T::set_params>("params")
        .field<&T::fixedSize>("fixedSize")
        .method("loadGraphics",
                [](T& t, Args a) {
                  // Null, or an argument left out, has a meaning here: loadGraphics puts the
                  // default radio picture or dot in its place. Calling it by name with no
                  // arguments thus brings the default look back.
                  t.loadGraphics(arg(a, 0), arg(a, 1));
                  return Dynamic();
                })
        .method("updateLabel",
                [](T& t, Args a) { return Dynamic(t.updateLabel(argOr<int32_t>(a, 0, 0), argOr<std::string>(a, 1, ""))); })
        .method("updateId",
                [](T& t, Args a) { return Dynamic(t.updateId(argOr<int32_t>(a, 0, 0), argOr<std::string>(a, 1, ""))); })
        .method("show",
                [](T& t, Args a) {
                  t.show(argOr<bool>(a, 0, true));
                  return Dynamic();
                })
        .method("updateRadios",
                [](T& t, Args a) {
                  // A missing label list is empty, and the radios then show their ids in angle
                  // brackets. A missing id list hides them all, since updateRadios hides first and
                  // shows again only those with an id.
                  t.updateRadios(strings(arg(a, 0)), strings(arg(a, 1)));
                  return Dynamic();
                })
        .method("getRadios", [](T& t, Args) { return rt::toDynamic(t.getRadios()); })
        .method("getLabel", [](T& t, Args a) { return optionalText(t.getLabel(argOr<int32_t>(a, 0, 0))); })
        .method("getId", [](T& t, Args a) { return optionalText(t.getId(argOr<int32_t>(a, 0, 0))); })
        .method("getIsVisible", [](T& t, Args a) { return Dynamic(t.getIsVisible(argOr<int32_t>(a, 0, 0))); })
        .accessor<&T::get_clickable, &T::set_clickable>("clickable")
        .accessor<&T::get_selectedIndex, &T::set_selectedIndex>("selectedIndex")
        .accessor("selectedLabel",
                  [](rt::Object& o) { return optionalText(static_cast<T&>(o).get_selectedLabel()); },
                  [](rt::Object& o, const Dynamic& v) {
                    // Null becomes nullopt and any other value its text, so a label written as the
                    // number 10 selects the radio labelled "10".
                    static_cast<T&>(o).set_selectedLabel(v.isNull() ? std::nullopt
                                                                    : std::optional<std::string>(v.toString()));
                  })
        .accessor("selectedId", [](rt::Object& o) { return optionalText(static_cast<T&>(o).get_selectedId()); },
                  [](rt::Object& o, const Dynamic& v) {
                    static_cast<T&>(o).set_selectedId(v.isNull() ? std::nullopt
                                                                 : std::optional<std::string>(v.toString()));
                  })
        .method("setLineScroll",
                [](T& t, Args a) { return Dynamic(t.setLineScroll(argOr<int32_t>(a, 0, 0), optionalArg<int32_t>(a, 1))); })
        .method("setRadioActive",
                [](T& t, Args a) {
                  // The flag defaults to true, so naming just an index enables that radio; with no
                  // arguments at all it is radio 0. An index outside the list changes no flag, but
                  // the styles are applied again.
                  t.setRadioActive(argOr<int32_t>(a, 0, 0), argOr<bool>(a, 1, true));
                  return Dynamic();
                })
        .field<&T::_list_active>("_list_active")
        .field<&T::_list>("_list")
        .field<&T::_box_asset>("_box_asset")
        .field<&T::_dot_asset>("_dot_asset")
        .field<&T::_labels>("_labels")
        .field<&T::_ids>("_ids")
        .field<&T::_label_width>("_label_width")
        .field<&T::_width>("_width")
        .field<&T::_height>("_height")
        .field<&T::_y_space>("_y_space")
        .field<&T::_selected>("_selected")
        .field<&T::_clickable>("_clickable")
        .field<&T::_list_radios>("_list_radios")
        .method<&T::set_clickable>("set_clickable")
        .method<&T::set_skipButtonUpdate>("set_skipButtonUpdate")
        .method<&T::set_selectedIndex>("set_selectedIndex")
        .method("set_selectedId",
                [](T& t, Args a) { return optionalText(t.set_selectedId(optionalArg<std::string>(a, 0))); })
        .method("set_selectedLabel",
                [](T& t, Args a) { return optionalText(t.set_selectedLabel(optionalArg<std::string>(a, 0))); })
        .method("_onCheckBoxEvent",
                [](T& t, Args a) {
                  // The check box travels as a plain pointer, which _onClick compares with the
                  // group's own radios by identity: a different check box with the same label is
                  // not a match.
                  t._onCheckBoxEvent(ui_reflection::instanceArg<BkUICheckBox>(a, 0));
                  return Dynamic();
                })
        .method("_onClick",
                [](T& t, Args a) {
                  // Reports by default. Passing false as the second argument selects the radio
                  // without running the callback or sending the event; the result is false when
                  // the group is not clickable.
                  return Dynamic(t._onClick(ui_reflection::instanceArg<BkUICheckBox>(a, 0), argOr<bool>(a, 1, true)));
                })
        .method("_refreshRadios",
                [](T& t, Args) {
                  t._refreshRadios();
                  return Dynamic();
                })
        .method("updateActives", [](T& t, Args) {
          t.updateActives();
          return Dynamic();
        })
        .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT");
  }
}

// The custom filter reads as its pattern text; a text written by name
// becomes a global pattern (every match removed), null clears it.
Dynamic readFilterPattern(rt::Object& o) {
  // Only the pattern text goes out, so reading it and writing it back builds a new Regex with the
  // flag "g", whatever flags the first one had.
  const auto& pattern = static_cast<BkInputText&>(o).customFilterPattern;
  return pattern ? Dynamic(pattern->source()) : Dynamic();
}
void writeFilterPattern(rt::Object& o, const Dynamic& value) {
  auto& field = static_cast<BkInputText&>(o);
  // Written through the setter, not into the member, so whatever the field does on a new filter
  // also happens for a change by name. Each write makes a Regex of its own; none is shared between
  // fields.
  field.set_customFilterPattern(value.isNull() ? nullptr : std::make_shared<rt::Regex>(value.toString(), "g"));
}

// Character boxes travel as rectangles (copies): the field keeps its own.
Dynamic readCharBoundaries(rt::Object& o) {
  // Moving a rectangle in the returned array changes nothing in the field; the changed list has to
  // be assigned back to _charBoundaries. The array has one entry per box in the same order, so an
  // index means the same on both sides.
  auto list = rt::make<rt::DynamicArray>();
  const BkCharBoxes& boxes = static_cast<BkInputText&>(o)._charBoundaries;
  for (size_t i = 0; i < boxes.size(); ++i) {
    list->items.push_back(Dynamic(BkRect::get(boxes[i].x, boxes[i].y, boxes[i].width, boxes[i].height)));
  }
  return Dynamic(list);
}
void writeCharBoundaries(rt::Object& o, const Dynamic& value) {
  auto& boxes = static_cast<BkInputText&>(o)._charBoundaries;
  boxes.clear();
  if (value.isNull()) return;
  for (const rt::Ref<BkRect>& rect : rt::fromDynamic<std::vector<rt::Ref<BkRect>>>(value)) {
    // A null entry is skipped, which moves the later ones down: three entries with the second null
    // give two boxes, the third entry at index 1. Callers that rely on indices have to fill each
    // slot.
    if (rect) boxes.push_back(display::Rectangle(rect->x, rect->y, rect->width, rect->height));
  }
}

// Covers the plain input field, the UI input field derived from it, and the numeric stepper, which
// holds a text field. Most settings of the input field are properties, so a change by name runs
// the setter; members listed as fields, such as background or focusGained, are stored directly.
// Many setters also appear as methods under their own names.
void registerTextEntry() {
  if (!registered<BkInputText>()) {
    using T = BkInputText;
    rt::ClassBuilder<T, BkText>("brindlekit.addons.ui.BkInputText")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The sixth and seventh arguments are read as uint32_t because their defaults,
          // 0xFF000000 and 0xFFFFFFFF, are larger than an int32_t can hold. The third argument
          // falls back to 150 and the fifth to 8; the fourth stays optional.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 150),
                             optionalArg<std::string>(a, 3), argOr<int32_t>(a, 4, 8),
                             argOr<uint32_t>(a, 5, 0xFF000000), argOr<uint32_t>(a, 6, 0xFFFFFFFF),
                             argOr<bool>(a, 7, true));
        })
        .method("set_customFilterPattern",
                [](T& t, Args a) {
                  // A pattern given by name is a global pattern (every match removed).
                  t.set_customFilterPattern(std::make_shared<rt::Regex>(argOr<std::string>(a, 0, ""), "g"));
                  return Dynamic();
                })
        .field<&T::callback>("callback")
        .field<&T::background>("background")
        .property<&T::caretColor, &T::set_caretColor>("caretColor")
        .property<&T::caretWidth, &T::set_caretWidth>("caretWidth")
        .property<&T::params, &T::set_params>("params")
        .property<&T::hasFocus, &T::set_hasFocus>("hasFocus")
        .property<&T::caretIndex, &T::set_caretIndex>("caretIndex")
        .field<&T::focusGained>("focusGained")
        .field<&T::focusLost>("focusLost")
        .property<&T::forceCase, &T::set_forceCase>("forceCase")
        .property<&T::maxLength, &T::set_maxLength>("maxLength")
        .property<&T::lines, &T::set_lines>("lines")
        .property<&T::filterMode, &T::set_filterMode>("filterMode")
        .property<&T::fieldBorderColor, &T::set_fieldBorderColor>("fieldBorderColor")
        .property<&T::fieldBorderThickness, &T::set_fieldBorderThickness>("fieldBorderThickness")
        .property<&T::backgroundColor, &T::set_backgroundColor>("backgroundColor")
        .field<&T::backgroundSprite>("backgroundSprite")
        .field<&T::_caretTimer>("_caretTimer")
        .field<&T::caret>("caret")
        .field<&T::fieldBorderSprite>("fieldBorderSprite")
        .field<&T::lastScroll>("lastScroll")
        .accessor("customFilterPattern", &readFilterPattern, &writeFilterPattern)
        .field<&T::_scrollBoundIndeces>("_scrollBoundIndeces")
        .accessor("_charBoundaries", &readCharBoundaries, &writeCharBoundaries)
        .method("getCharBoundaries",
                [](T& t, Args a) {
                  // The result is optional: an index without a box gives null, and a caller has to
                  // test for it. A box that is found is copied into a BkRect, so changing it does
                  // not move the character.
                  auto bounds = t.getCharBoundaries(argOr<int32_t>(a, 0, 0));
                  return bounds ? Dynamic(BkRect::get(bounds->x, bounds->y, bounds->width, bounds->height)) : Dynamic();
                })
        .method<&T::prepareCharBoundaries>("prepareCharBoundaries")
        .method<&T::onSetTextCheck>("onSetTextCheck")
        .method("calcFrame",
                [](T& t, Args a) {
                  t.calcFrame(argOr<bool>(a, 0, false));
                  return Dynamic();
                })
        .method("drawSprite",
                [](T& t, Args a) {
                  t.drawSprite(ui_reflection::instanceArg<BkSprite>(a, 0));
                  return Dynamic();
                })
        .method<&T::set_lines>("set_lines")
        .method<&T::set_caretColor>("set_caretColor")
        .method<&T::set_caretWidth>("set_caretWidth")
        .method<&T::set_hasFocus>("set_hasFocus")
        .method<&T::set_caretIndex>("set_caretIndex")
        .method<&T::set_forceCase>("set_forceCase")
        .method<&T::set_maxLength>("set_maxLength")
        .method<&T::set_filterMode>("set_filterMode")
        .method<&T::set_fieldBorderColor>("set_fieldBorderColor")
        .method<&T::set_fieldBorderThickness>("set_fieldBorderThickness")
        .method<&T::set_backgroundColor>("set_backgroundColor")
        .method<&T::get_passwordMode>("get_passwordMode")
        .method<&T::set_passwordMode>("set_passwordMode")
        .accessor<&T::get_passwordMode, &T::set_passwordMode>("passwordMode")
        .method("onChange",
                [](T& t, Args a) {
                  t.onChange(argOr<std::string>(a, 0, ""));
                  return Dynamic();
                })
        .method("onKeyDown",
                [](T& t, Args a) {
                  t.onKeyDown(argOr<uint32_t>(a, 0, 0), argOr<uint32_t>(a, 1, 0));
                  return Dynamic();
                })
        .method("insertSubstring",
                [](T&, Args a) {
                  return Dynamic(T::insertSubstring(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, ""),
                                                    argOr<int32_t>(a, 2, 0)));
                })
        .method("getCaretIndex", [](T& t, Args) { return Dynamic(t.getCaretIndex()); })
        .method("getCharIndexAtPoint",
                [](T& t, Args a) { return Dynamic(t.getCharIndexAtPoint(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0))); })
        .method("filter", [](T& t, Args a) { return Dynamic(t.filter(argOr<std::string>(a, 0, ""))); })
        .method("getAlignStr", [](T& t, Args) { return Dynamic(t.getAlignStr()); })
        .method("toggleCaret",
                [](T& t, Args) {
                  t.toggleCaret(nullptr);
                  return Dynamic();
                })
        .staticAccessor<&constant<&T::NO_FILTER>>("NO_FILTER")
        .staticAccessor<&constant<&T::ONLY_ALPHA>>("ONLY_ALPHA")
        .staticAccessor<&constant<&T::ONLY_NUMERIC>>("ONLY_NUMERIC")
        .staticAccessor<&constant<&T::ONLY_ALPHANUMERIC>>("ONLY_ALPHANUMERIC")
        .staticAccessor<&constant<&T::CUSTOM_FILTER>>("CUSTOM_FILTER")
        .staticAccessor<&constant<&T::ALL_CASES>>("ALL_CASES")
        .staticAccessor<&constant<&T::UPPER_CASE>>("UPPER_CASE")
        .staticAccessor<&constant<&T::LOWER_CASE>>("LOWER_CASE")
        .staticAccessor<&constant<&T::BACKSPACE_ACTION>>("BACKSPACE_ACTION")
        .staticAccessor<&constant<&T::DELETE_ACTION>>("DELETE_ACTION")
        .staticAccessor<&constant<&T::ENTER_ACTION>>("ENTER_ACTION")
        .staticAccessor<&constant<&T::INPUT_ACTION>>("INPUT_ACTION");
  }
  if (!registered<BkUIInputText>()) {
    using T = BkUIInputText;
    rt::ClassBuilder<T, BkInputText>("brindlekit.addons.ui.BkUIInputText")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // Repeats the eight arguments and defaults of the BkInputText factory, because a factory
          // names the class it makes. A default changed in one has to be changed in the other to
          // keep the two fields alike.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 150),
                             optionalArg<std::string>(a, 3), argOr<int32_t>(a, 4, 8),
                             argOr<uint32_t>(a, 5, 0xFF000000), argOr<uint32_t>(a, 6, 0xFFFFFFFF),
                             argOr<bool>(a, 7, true));
        })
        .accessor("name", &ui_reflection::readOptional<&T::name>, &ui_reflection::writeOptional<&T::name>)
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .method("resize", [](T& t, Args a) {
          t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
          return Dynamic();
        })
        .staticAccessor<&constant<&T::CHANGE_EVENT>>("CHANGE_EVENT")
        .staticAccessor<&constant<&T::ENTER_EVENT>>("ENTER_EVENT")
        .staticAccessor<&constant<&T::DELETE_EVENT>>("DELETE_EVENT")
        .staticAccessor<&constant<&T::INPUT_EVENT>>("INPUT_EVENT");
  }
  // Writing value, min, max, decimals, stack or isPercent by name runs the setter, while stepSize
  // is stored as it is. The two buttons and the text field are plain fields, so they can be
  // reached and styled by name.
  if (!registered<BkUINumericStepper>()) {
    using T = BkUINumericStepper;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUINumericStepper")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The defaults repeat those in the C++ constructor: step 1, value 0, range -999 to 999,
          // no decimals, horizontal. A change in the header has to be made here too. The text
          // field and the two buttons may be given; left out, they arrive as null references, as
          // with the header's own defaults.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 1),
                             argOr<double>(a, 3, 0), argOr<double>(a, 4, -999), argOr<double>(a, 5, 999),
                             argOr<int32_t>(a, 6, 0), argOr<int32_t>(a, 7, T::STACK_HORIZONTAL),
                             rt::fromDynamic<rt::Ref<BkText>>(arg(a, 8)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 9)),
                             rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 10)), argOr<bool>(a, 11, false));
        })
        .field<&T::button_plus>("button_plus")
        .field<&T::button_minus>("button_minus")
        .field<&T::text_field>("text_field")
        .field<&T::stepSize>("stepSize")
        .property<&T::decimals, &T::set_decimals>("decimals")
        .property<&T::min, &T::set_min>("min")
        .property<&T::max, &T::set_max>("max")
        .property<&T::value, &T::set_value>("value")
        .property<&T::stack, &T::set_stack>("stack")
        .property<&T::isPercent, &T::set_isPercent>("isPercent")
        .property<&T::params, &T::set_params>("params")
        .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
        .method("set_value", [](T& t, Args a) { return Dynamic(t.set_value(argOr<double>(a, 0, 0))); })
        .method<&T::set_min>("set_min")
        .method<&T::set_max>("set_max")
        .method<&T::set_decimals>("set_decimals")
        .method<&T::set_isPercent>("set_isPercent")
        .method<&T::set_stack>("set_stack")
        .method<&T::set_skipButtonUpdate>("set_skipButtonUpdate")
        .method<&T::set_color>("set_color")
        .method("decimalize",
                [](T&, Args a) { return Dynamic(T::decimalize(argOr<double>(a, 0, 0), argOr<int32_t>(a, 1, 0))); })
        .method("_onInputTextEvent",
                [](T& t, Args a) {
                  // A call by name hands over a whole entry, not a keystroke:
                  // it is taken at once, as ENTER would take it.
                  t._onInputTextEvent(ui_reflection::textArg(a, 0), argOr<std::string>(a, 1, ""));
                  // For an action other than ENTER the event alone would leave the entry waiting,
                  // so this call takes it. The order matters: the event has to hand over the text
                  // before there is an entry to take.
                  t.commitTyped();
                  return Dynamic();
                })
        .method("_onPlus",
                [](T& t, Args) {
                  t._onPlus();
                  return Dynamic();
                })
        .method("_onMinus",
                [](T& t, Args) {
                  t._onMinus();
                  return Dynamic();
                })
        .method("_doCallback",
                [](T& t, Args a) {
                  t._doCallback(argOr<std::string>(a, 0, ""));
                  return Dynamic();
                })
        .staticAccessor<&constant<&T::STACK_VERTICAL>>("STACK_VERTICAL")
        .staticAccessor<&constant<&T::STACK_HORIZONTAL>>("STACK_HORIZONTAL")
        .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT")
        .staticAccessor<&constant<&T::EDIT_EVENT>>("EDIT_EVENT")
        .staticAccessor<&constant<&T::CHANGE_EVENT>>("CHANGE_EVENT");
  }
}

// Registers the tab menu alone, so the guard returns early instead of wrapping the whole chain.
// The underscore members are fields and are stored directly, while selected_tab and
// selected_tab_id run their setters.
void registerTabMenu() {
  if (registered<BkUITabMenu>()) return;
  using T = BkUITabMenu;
  rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUITabMenu")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // Tab descriptions come as an array of records with a name and a label. A value that is
        // not an array gives no descriptions; the ready-made buttons of the second argument are
        // passed on either way.
        std::vector<T::TabDescription> descriptions;
        const Dynamic list = arg(a, 2);
        if (list.isArray()) {
          for (const Dynamic& item : list.asArray()->items) {
            // Entries that are not records are dropped, so there can be fewer descriptions than
            // array entries: a record, the number 5 and another record yield two.
            if (!item.isObject()) continue;
            const Dynamic name = item.asObject()->get("name");
            const Dynamic label = item.asObject()->get("label");
            descriptions.push_back({name.isNull() ? "" : name.toString(), label.isNull() ? "" : label.toString()});
          }
        }
        // Spacing and stacking are read in advance because each is tested and then converted. In
        // both, null has to stay apart from a real value: a spacing of 0 is a given number, a null
        // one is passed as nullopt. strings() alone would turn a null stacking into an empty list.
        const Dynamic spacing = arg(a, 5);
        const Dynamic stacking = arg(a, 6);
        return rt::make<T>(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)),
                           rt::fromDynamic<std::vector<rt::Ref<BkUITypedButton>>>(arg(a, 1)), descriptions,
                           rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 3)), argOr<bool>(a, 4, false),
                           spacing.isNull() ? std::nullopt : std::optional<double>(rt::fromDynamic<double>(spacing)),
                           stacking.isNull() ? std::nullopt
                                             : std::optional<std::vector<std::string>>(strings(stacking)));
      })
      .accessor<&T::get_numTabs>("numTabs")
      .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
      .method("resize",
              [](T& t, Args a) {
                t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0));
                return Dynamic();
              })
      .accessor<&T::get_selected_tab, &T::set_selected_tab>("selected_tab")
      .accessor<&T::get_selected_tab_id, &T::set_selected_tab_id>("selected_tab_id")
      .method("getTab",
              [](T& t, Args a) { return Dynamic(t.getTab(optionalArg<std::string>(a, 0), optionalArg<int32_t>(a, 1))); })
      .method("getTabGroup",
              [](T& t, Args a) {
                // A group can be asked for by text or by index; the argument left out or null
                // arrives as nullopt. getTab above follows the same pattern.
                return Dynamic(t.getTabGroup(optionalArg<std::string>(a, 0), optionalArg<int32_t>(a, 1)));
              })
      .method("getBack", [](T& t, Args) { return Dynamic(t.getBack()); })
      .method("replaceBack",
              [](T& t, Args a) {
                t.replaceBack(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)));
                return Dynamic();
              })
      .method("addGroup",
              [](T& t, Args a) {
                t.addGroup(rt::fromDynamic<rt::Ref<BkUIGroup>>(arg(a, 0)));
                return Dynamic();
              })
      .method("stackTabs",
              [](T& t, Args) {
                t.stackTabs();
                return Dynamic();
              })
      .method("showTabId",
              [](T& t, Args a) {
                t.showTabId(argOr<std::string>(a, 0, ""));
                return Dynamic();
              })
      .field<&T::_back>("_back")
      .field<&T::_tabs>("_tabs")
      .field<&T::_tab_groups>("_tab_groups")
      .field<&T::_stretch_tabs>("_stretch_tabs")
      .accessor("_tab_spacing", &readOptional<&T::_tab_spacing>, &writeOptional<&T::_tab_spacing>)
      .field<&T::_tab_stacking>("_tab_stacking")
      .field<&T::_tab_offset>("_tab_offset")
      .field<&T::_selected_tab_id>("_selected_tab_id")
      .field<&T::_selected_tab>("_selected_tab")
      .method("showTabInt",
              [](T& t, Args a) {
                t.showTabInt(argOr<int32_t>(a, 0, -1));
                return Dynamic();
              })
      .method("getFirstTab", [](T& t, Args) { return Dynamic(t.getFirstTab()); })
      .method("_onTabEvent",
              [](T& t, Args a) {
                t._onTabEvent(argOr<std::string>(a, 0, ""));
                return Dynamic();
              })
      .method("_showOnlyGroup",
              [](T& t, Args a) {
                t._showOnlyGroup(argOr<std::string>(a, 0, ""));
                return Dynamic();
              })
      .staticMethod("sortTabs",
                    [](Args a) {
                      // Registered as a static method, so it is called on the class rather than on
                      // a menu. It takes two tabs, the way the order function of a sort does, and
                      // its result is passed back as it is.
                      return Dynamic(T::sortTabs(rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 0)),
                                                 rt::fromDynamic<rt::Ref<BkUITypedButton>>(arg(a, 1))));
                    })
      .method("distributeTabs", [](T& t, Args a) {
        t.distributeTabs(argOr<double>(a, 0, -1));
        return Dynamic();
      })
      // The menu hears its tabs' events itself: others it ignores and answers none.
      .method("getEvent",
              [](T& t, Args a) {
                // Registered again for the menu, with three arguments: the parameter list that
                // BkUI's getEvent reads as a fourth is not taken here.
                t.getEvent(ui_reflection::textArg(a, 0), arg(a, 1), arg(a, 2));
                return Dynamic();
              })
      .method("getRequest", [](T& t, Args a) { return t.getRequest(ui_reflection::textArg(a, 0), arg(a, 1), arg(a, 2)); })
      .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT")
      .staticAccessor<&constant<&T::STACK_FRONT>>("STACK_FRONT")
      .staticAccessor<&constant<&T::STACK_BACK>>("STACK_BACK");
}

// A widget argument: any object of the toolkit that is a widget, else null.
IBkUIWidget* widgetArg(Args a, size_t i) {
  // The cast goes from the object to an interface it may implement, so it has to be a run-time
  // cast. The pointer is not owned: it stays valid during the call because the caller's arguments
  // still hold the object.
  const Dynamic value = arg(a, i);
  return value.isInstance() ? dynamic_cast<IBkUIWidget*>(value.asInstance().get()) : nullptr;
}
// The way back from an interface pointer to a value: the cast finds the rt::Object behind it, and
// the caller gets a reference to that object. dynamic_cast of a null pointer is null, so a lookup
// that found nothing gives null without a separate test.
template <class I>
Dynamic objectOf(I* pointer) {
  auto* object = dynamic_cast<rt::Object*>(pointer);
  return object ? Dynamic(rt::refOf(object)) : Dynamic();
}

// The container's focus and state lookups, its current mode through its
// accessors, and the element utility the loader uses.
void registerFocusAndModes() {
  // Opens the class a second time to add members to the path registerGroupAndContainer has already
  // registered, so there is no registered test: it would be true and skip the whole step. This
  // function must therefore run after that one.
  rt::ClassBuilder<BkUI> builder("brindlekit.addons.ui.BkUI");
  builder.staticMethod("getLeafUIState", [](Args) { return objectOf(BkUI::getLeafUIState()); })
      .staticMethod("forceFocus",
                    [](Args a) {
                      // With no arguments this passes false and a null widget. The widget is also
                      // null when the argument is an object that is no widget, so a wrong object
                      // is treated like none.
                      BkUI::forceFocus(argOr<bool>(a, 0, false), widgetArg(a, 1));
                      return Dynamic();
                    })
      .staticMethod("__getTongue", [](Args) { return objectOf(BkUI::__getTongue()); })
      .method("onFocus",
              [](BkUI& t, Args a) {
                t.onFocus(widgetArg(a, 0));
                return Dynamic();
              })
      .method("onFocusLost",
              [](BkUI& t, Args a) {
                t.onFocusLost(widgetArg(a, 0));
                return Dynamic();
              })
      // An element given by name is its text, which belongs to no other
      // element: it comes back as it was, as with U.unparentXML.
      .method("unparentXML", [](BkUI&, Args a) { return arg(a, 0); });
  // The two lists name properties to be offered as get_ methods and as set_ methods, in that
  // order; currMode stands in both, so get_currMode and set_currMode can be called as well as the
  // property used.
  reflection_args::accessorMethodsOf<BkUI>("brindlekit.addons.ui.BkUI", {"currMode"}, {"currMode"});
}

// Accessors the widget Parts list as methods of their own, beside the
// properties they read and write.
void registerAccessorMethods() {
  using reflection_args::accessorMethodsOf;
  // Each call names a class, its registered path, the getters and the setters to add. The template
  // type and the path must belong together, and the path must be spelled as in the ClassBuilder.
  // The radio group needs just set_params here: set_clickable, set_callback and its other setters
  // were listed when it was registered.
  accessorMethodsOf<BkUIRadioGroup>("brindlekit.addons.ui.BkUIRadioGroup", {}, {"params"});
  accessorMethodsOf<BkUINumericStepper>("brindlekit.addons.ui.BkUINumericStepper", {}, {"params"});
  accessorMethodsOf<BkUITabMenu>("brindlekit.addons.ui.BkUITabMenu", {"width"}, {});
  accessorMethodsOf<BkUIList>("brindlekit.addons.ui.BkUIList", {},
                              {"stacking", "spacing", "moreString", "width", "height"});
  accessorMethodsOf<BkInputText>("brindlekit.addons.ui.BkInputText", {}, {"text", "params", "x", "y", "size"});
  // get_justMousedOver is not in the getter list, because registerButtons lists it directly;
  // set_toggled and set_toggle_label are left out of the setters for the same reason.
  accessorMethodsOf<BkUITypedButton>("brindlekit.addons.ui.BkUITypedButton",
                                     {"mouseIsOver", "mouseIsOut", "justMousedOut"},
                                     {"params", "skipButtonUpdate", "x", "y"});
  accessorMethodsOf<BkUICheckBox>("brindlekit.addons.ui.BkUICheckBox", {"text"}, {"text", "params"});
  // The five classes from here on get no ClassBuilder in the functions above, so they have to be
  // known before this function runs; BkUIWidgetReflection::registerClasses comes earlier in
  // registerClasses.
  accessorMethodsOf<BkUIDropDownMenu>("brindlekit.addons.ui.BkUIDropDownMenu", {}, {"params"});
  accessorMethodsOf<BkUIBar>("brindlekit.addons.ui.BkUIBar", {}, {"params"});
  accessorMethodsOf<BkUILine>("brindlekit.addons.ui.BkUILine", {}, {"length", "thickness"});
  accessorMethodsOf<BkUITileTest>("brindlekit.addons.ui.BkUITileTest", {"heightInTiles"}, {});
  accessorMethodsOf<BkUITooltip>("brindlekit.addons.ui.BkUITooltip", {"height"}, {});
}

}  // namespace

// The order is the rule to keep. The sprite group, text and typed button come first, as base
// classes of what follows; then the styles, then the widgets, then the two steps that add members
// to classes registered earlier. A new widget's register function belongs before
// registerFocusAndModes, so that registerAccessorMethods can still extend it.
void BkUIReflection::registerClasses() {
  BkSpriteGroup::registerClass();
  BkText::registerClass();
  BkTypedButton::registerClass();
  BkUIStyleReflection::registerClasses();
  UReflection::registerClass();
  registerGroupAndContainer();
  registerSpriteAndText();
  registerButtons();
  registerCheckBoxAndRadios();
  registerTextEntry();
  registerTabMenu();
  BkUIWidgetReflection::registerClasses();
  registerFocusAndModes();
  registerAccessorMethods();
}

}  // namespace brindlekit
