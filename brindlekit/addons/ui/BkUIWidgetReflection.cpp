/*
 * Makes the toolkit's widgets, their helper classes and their enums known to the runtime's class
 * registry, so that code holding just a name can build them, reach their members and call their
 * methods. A call arrives as a list of Dynamic arguments; a lambda converts them by position,
 * fills in a default where one is given, calls the C++ class and wraps the result, with null
 * standing for no result. The converters near the top serve several groups, while registerClasses
 * at the end runs one function per group. The registry is the shared state: a class or enum is
 * looked up before it is added, so a repeated run leaves existing entries alone. The quoted names
 * and the argument positions are what callers depend on, so changing either breaks them even
 * though the C++ still compiles.
 */
#include "brindlekit/addons/ui/BkUIWidgetReflection.h"

#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUICursorReflection.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUILine.h"
#include "brindlekit/addons/ui/BkUIMouse.h"
#include "brindlekit/addons/ui/BkUIRegion.h"
#include "brindlekit/addons/ui/BkUITileTest.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/addons/ui/BkUITooltipEntry.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/addons/ui/ToolkitEnumValue.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/AnonObject.h"
#include "runtime/StringMap.h"
#include "display/BitmapData.h"
#include "brindlekit/math/BkRect.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;

using ui_reflection::arg;
using ui_reflection::argOr;
using ui_reflection::constant;
using ui_reflection::optionalText;
using ui_reflection::registered;

using ui_reflection::optionalTextArg;
// Null becomes an empty optional, which stays distinct from an empty string: null gives nullopt,
// "" gives a present but empty text. Any other value goes through toString, so a setter that
// expects text also accepts values that are not strings.
std::optional<std::string> textOf(const Dynamic& value) {
  return value.isNull() ? std::nullopt : std::optional<std::string>(value.toString());
}
// Adapts a call without a result to the method signature the builder expects, which must return a
// Dynamic. The body runs at once, so capturing locals by reference in the lambda passed here is
// fine; the caller receives null.
template <class F>
Dynamic run(F&& body) {
  body();
  return Dynamic();
}

// The array length is deduced from the argument, so the loop bound follows the list when a name is
// added or removed. The position in the list becomes the stored index, so the list must keep the
// order of the C++ enum.
template <size_t N>
void registerEnum(const char* name, const char* const (&values)[N]) {
  // An enum that already exists keeps its value objects; adding it again would make a second set
  // of them under the same name.
  if (rt::ClassRegistry::instance().findEnum(name)) return;
  // Held by reference so that the values added below land in the registry's own entry and not in a
  // local copy.
  auto& info = rt::ClassRegistry::instance().addEnum(name);
  for (size_t i = 0; i < N; ++i) {
    // With the list Automatic, Down, Up the loop stores 0, 1 and 2. The converters below cast such
    // an index straight to the C++ enum, so a swapped pair of names would silently select the
    // wrong value.
    info.value(values[i], Dynamic(rt::make<ToolkitEnumValue>(name, values[i], static_cast<int32_t>(i))));
  }
}

// These three names are used both when an enum is registered and when a value is turned to or from
// its index, so both sides must keep using the same constant.
constexpr const char* kDropDirection = "brindlekit.addons.ui.BkUIDropDownMenuDropDirection";
constexpr const char* kLineAxis = "brindlekit.addons.ui.LineAxis";
constexpr const char* kSortMethod = "brindlekit.addons.ui.SortMethod";

// The way back from a named value to the C++ enum: the index found under the enum's name is cast
// without a range check here. A value registered at index 2, "Up", therefore becomes the
// enumerator with the number 2.
BkUIDropDownMenuDropDirection dropDirectionOf(const Dynamic& value) {
  return static_cast<BkUIDropDownMenuDropDirection>(ToolkitEnumValue::indexOf(value, kDropDirection));
}
// Works like dropDirectionOf, but has no fallback for null. Callers for which the axis may be left
// out test for null first, as the line factory does.
LineAxis lineAxisOf(const Dynamic& value) {
  return static_cast<LineAxis>(ToolkitEnumValue::indexOf(value, kLineAxis));
}

// A graphic can be given in three forms: a string, a bitmap or a ready graphic. The forms are
// tried in turn and anything else, null included, yields an asset built from nullptr, so a widget
// can be created without a graphic.
BkGraphicAsset graphicOf(const Dynamic& value) {
  if (value.isString()) return BkGraphicAsset(value.asString());
  // The instance test comes before asInstance because numbers, strings and null reach this point
  // too.
  if (value.isInstance()) {
    // The cast gives an empty reference when the object is of another type, so control falls
    // through to the next form instead of failing.
    if (auto bitmap = rt::dynamicCast<display::BitmapData>(value.asInstance())) return BkGraphicAsset(bitmap);
    if (auto graphic = rt::dynamicCast<BkGraphic>(value.asInstance())) return BkGraphicAsset(graphic);
  }
  return nullptr;
}

// Gives the display rectangle by value, so the widget that receives it shares no state with the
// caller's object. It never fails for a missing argument: whatever is not an instance becomes a
// default rectangle.
display::Rectangle rectangleOf(const Dynamic& value) {
  if (!value.isInstance()) return display::Rectangle();
  // A toolkit rectangle is read through its C++ fields, which avoids four lookups by name. One at
  // 2, 3 with size 10 by 4 gives Rectangle(2, 3, 10, 4).
  if (auto rect = rt::dynamicCast<BkRect>(value.asInstance())) {
    return display::Rectangle(rect->x, rect->y, rect->width, rect->height);
  }
  // Other instances are accepted by shape: whatever carries x, y, width and height can serve as a
  // rectangle, without having to derive from BkRect.
  return display::Rectangle(rt::Reflect::field(value, "x").toFloat(), rt::Reflect::field(value, "y").toFloat(),
                            rt::Reflect::field(value, "width").toFloat(), rt::Reflect::field(value, "height").toFloat());
}

// The section and use caches read as maps; they change only by painting,
// so that the use counts always match the sprites that hold the sections.
Dynamic sectionCacheValue() {
  // The cache is held by pointer and may not exist; that case reads as null, so a caller can tell
  // it from a cache that exists but holds no sections.
  const auto* cache = BkUI9SliceSprite::sectionCache;
  if (!cache) return Dynamic();
  // A new map is built for each read. Adding or removing keys in it does not reach the cache, and
  // a map read earlier does not show sections painted later.
  auto map = rt::make<rt::StringMap>();
  for (const auto& [key, bitmap] : *cache) map->set(key, Dynamic(bitmap));
  return Dynamic(map);
}
// Mirrors sectionCacheValue for the use counts, with one record for each key. As the records are
// built here too, writing a new useCount into one leaves the real counter as it was.
Dynamic cacheCounterValue() {
  const auto* counter = BkUI9SliceSprite::cacheCounter;
  if (!counter) return Dynamic();
  auto map = rt::make<rt::StringMap>();
  for (const auto& [key, use] : *counter) {
    auto record = rt::make<rt::AnonObject>();
    // A section used by two sprites, for example, reads as a record whose useCount is 2, next to
    // the list of its sub keys.
    record->set("useCount", Dynamic(use.useCount));
    record->set("subKeys", rt::toDynamic(use.subKeys));
    map->set(key, Dynamic(record));
  }
  return Dynamic(map);
}

// Copies: the painter reuses its rectangles for every paint.
Dynamic paintRectsValue() {
  // The painter's table may be absent, and the pointer is tested before the loop dereferences it.
  const auto* rects = BkUI9SliceSprite::paintRects();
  if (!rects) return Dynamic();
  auto map = rt::make<rt::StringMap>();
  for (const auto& [name, rect] : *rects) {
    // An empty slot keeps its name and maps to null. Leaving it out would make a rectangle that is
    // not set look like a name that does not exist.
    map->set(name, rect ? Dynamic(BkRect::get(rect->x, rect->y, rect->width, rect->height)) : Dynamic());
  }
  return Dynamic(map);
}

// Builds a display value in its default state and wraps it for the caller. One template serves the
// point, rectangle and matrix accessors, and since nothing is stored, two reads give separate
// values and a write to one is not seen by the next.
template <class V>
Dynamic scratchValue() {
  return reflection_args::displayValueObject(V());
}
// Plays the same part as scratchValue for BkRect, which is a runtime object and so is created with
// rt::make instead of going through the display value wrapper.
Dynamic scratchBkRect() { return Dynamic(rt::make<BkRect>()); }

// Besides the sprite's constructor and fields, this exposes its static painting functions. Those
// take the target bitmap by reference, so their lambdas check the needed arguments first and throw
// an rt::Error that names the function, before any pointer or rectangle is dereferenced.
void registerNineSlice() {
  // Returning here skips the whole chain below. That is enough because this function registers a
  // single class.
  if (registered<BkUI9SliceSprite>()) return;
  using T = BkUI9SliceSprite;
  // The second template argument names the parent class. purgeSections is called on an instance by
  // name, yet its lambda ignores that instance and runs the static function, so it acts on the
  // shared cache and not on one sprite.
  rt::ClassBuilder<T, BkUISprite>("brindlekit.addons.ui.BkUI9SliceSprite")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // Arguments are matched by position, so the order and the defaults must stay in step with
        // the constructor. Passing just 10 and 20 places the sprite there with no graphic, a
        // default rectangle, no slices, TILE_NONE, an empty text, -1 and RESIZE_RATIO_Y.
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), graphicOf(arg(a, 2)),
                           rectangleOf(arg(a, 3)), argOr<T::Slices>(a, 4, {}), argOr<int32_t>(a, 5, T::TILE_NONE),
                           argOr<bool>(a, 6, false), argOr<std::string>(a, 7, ""), argOr<double>(a, 8, -1),
                           rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 9)), argOr<int32_t>(a, 10, T::RESIZE_RATIO_Y),
                           argOr<bool>(a, 11, false), argOr<uint32_t>(a, 12, 0xFFFFFFFF));
      })
      .field<&T::paintScale9_id>("paintScale9_id")
      .field<&T::_slice9>("_slice9")
      .field<&T::_tile>("_tile")
      .field<&T::_smooth>("_smooth")
      .field<&T::_asset_id>("_asset_id")
      .field<&T::_raw_pixels>("_raw_pixels")
      .method("noLongerUsingCachedID",
              [](T& t, Args a) { return run([&] { t.noLongerUsingCachedID(argOr<std::string>(a, 0, "")); }); })
      .method("purgeSections", [](T&, Args a) { return run([&] { T::purgeSections(argOr<std::string>(a, 0, "")); }); })
      .staticField<&T::bitmapsCreated>("bitmapsCreated")
      .staticField<&T::useSectionCache>("useSectionCache")
      .staticAccessor<&sectionCacheValue>("sectionCache")
      .staticAccessor<&cacheCounterValue>("cacheCounter")
      .staticAccessor<&paintRectsValue>("_staticRects")
      // The painter's scratch values live in each paint's own locals; by
      // name each reads as a new value at its resting state.
      .staticAccessor<&scratchValue<display::Point>>("_staticPoint")
      .staticAccessor<&scratchValue<display::Point>>("_staticPointZero")
      .staticAccessor<&scratchValue<display::Rectangle>>("_staticRect")
      .staticAccessor<&scratchValue<display::Rectangle>>("_staticRect2")
      .staticAccessor<&scratchValue<display::Matrix>>("_staticMatrix")
      .staticAccessor<&scratchBkRect>("_staticBkRect")
      .staticAccessor<&scratchBkRect>("_staticBkRect2")
      .staticMethod("makePaintScale9Id",
                    [](Args a) {
                      // The reference stays in a local while the call runs, so the rectangle
                      // dereferenced below is still alive when the id is made.
                      const auto rect = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 2));
                      if (!rect) throw rt::Error("makePaintScale9Id needs a rectangle");
                      return Dynamic(T::makePaintScale9Id(argOr<std::string>(a, 0, ""), argOr<T::Slices>(a, 1, {}), *rect));
                    })
      .staticMethod("paintScale9",
                    [](Args a) {
                      // The target is the bitmap that gets painted, so it is passed on as the
                      // caller's own object; a copy would take the painted pixels with it when the
                      // call ends.
                      auto* target = ui_reflection::instanceArg<display::BitmapData>(a, 0);
                      const auto rect = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 3));
                      if (!target || !rect) throw rt::Error("paintScale9 needs a target bitmap and a rectangle");
                      const Dynamic slices = arg(a, 2);
                      // The list needs a named local because a pointer to it is handed over below.
                      // For a null argument it is an empty placeholder that is not passed on.
                      const T::Slices list = slices.isNull() ? T::Slices() : rt::fromDynamic<T::Slices>(slices);
                      // Null slices become a null pointer and an empty list becomes a pointer to
                      // an empty list, so paintScale9 can tell "no slices given" from "a list
                      // without entries". The pointer is valid just for the length of this call.
                      return Dynamic(T::paintScale9(*target, argOr<std::string>(a, 1, ""), slices.isNull() ? nullptr : &list,
                                                    *rect, argOr<int32_t>(a, 4, 0), argOr<bool>(a, 5, false),
                                                    rt::fromDynamic<T::Bitmap>(arg(a, 6))));
                    })
      .staticMethod("paintCompoundBitmap",
                    [](Args a) {
                      auto* target = ui_reflection::instanceArg<display::BitmapData>(a, 0);
                      const auto rect = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 3));
                      if (!target || !rect) throw rt::Error("paintCompoundBitmap needs a target bitmap and a rectangle");
                      // Starts empty and stays so when the argument is not a map; unlike a missing
                      // target or rectangle, that is not an error here.
                      T::SectionRects sections;
                      if (arg(a, 2).isMap()) {
                        // Entries are copied one by one because the caller's map holds Dynamic
                        // values while the painter wants typed rectangles. The keys are kept as
                        // they are, since they name the sections.
                        for (const auto& [key, value] : arg(a, 2).asMap()->entries)
                          sections[key] = rt::fromDynamic<rt::Ref<BkRect>>(value);
                      }
                      T::paintCompoundBitmap(*target, argOr<std::string>(a, 1, ""), sections, *rect, argOr<int32_t>(a, 4, 0),
                                             argOr<bool>(a, 5, false), rt::fromDynamic<T::Bitmap>(arg(a, 6)));
                      // The painting result is in the target bitmap, so there is nothing else to
                      // hand back.
                      return Dynamic();
                    })
      .staticMethod("paintBitmapSection",
                    [](Args a) {
                      auto* target = ui_reflection::instanceArg<display::BitmapData>(a, 0);
                      const auto source = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 2));
                      const auto destination = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 3));
                      // Three arguments are required, not two: the source says which part is read
                      // and the destination where it goes, and both are dereferenced in the call.
                      // The bitmaps at positions 4 and 7 are not checked here.
                      if (!target || !source || !destination)
                        throw rt::Error("paintBitmapSection needs a target bitmap and two rectangles");
                      T::paintBitmapSection(*target, argOr<std::string>(a, 1, ""), *source, *destination,
                                            rt::fromDynamic<T::Bitmap>(arg(a, 4)), argOr<int32_t>(a, 5, 0),
                                            argOr<bool>(a, 6, false), rt::fromDynamic<T::Bitmap>(arg(a, 7)));
                      return Dynamic();
                    })
      .staticMethod("bitmapFillRect",
                    [](Args a) {
                      auto* target = ui_reflection::instanceArg<display::BitmapData>(a, 0);
                      auto* fill = ui_reflection::instanceArg<display::BitmapData>(a, 2);
                      // Here the fill bitmap is needed as well as the target, but the rectangle is
                      // not tested, because rectangleOf supplies a default one when none is
                      // passed.
                      if (!target || !fill) throw rt::Error("bitmapFillRect needs a target and a fill bitmap");
                      T::bitmapFillRect(*target, rectangleOf(arg(a, 1)), *fill, argOr<int32_t>(a, 3, 0),
                                        argOr<bool>(a, 4, false));
                      return Dynamic();
                    })
      .staticAccessor<&constant<&T::TILE_NONE>>("TILE_NONE")
      .staticAccessor<&constant<&T::TILE_H>>("TILE_H")
      .staticAccessor<&constant<&T::TILE_V>>("TILE_V")
      .staticAccessor<&constant<&T::TILE_BOTH>>("TILE_BOTH")
      .staticMethod("getRectIntsFromString",
                    [](Args a) {
                      const auto values = T::getRectIntsFromString(argOr<std::string>(a, 0, ""));
                      // The function returns an optional list. Its empty state becomes null, so a
                      // caller must test the result before indexing it.
                      return values ? rt::toDynamic(*values) : Dynamic();
                    })
      .staticMethod("getRectFromString", [](Args a) {
        const auto rect = T::getRectFromString(argOr<std::string>(a, 0, ""));
        // The parsed value is turned into a toolkit rectangle, the type the painting functions
        // above accept, so a caller can pass this result straight on to paintScale9. A string that
        // gives no rectangle yields null.
        return rect ? Dynamic(BkRect::get(rect->x, rect->y, rect->width, rect->height)) : Dynamic();
      });
}

// Registers the direction enum and three classes. The two helper classes have their own tests, so
// finding one of them already present does not stop the others; the menu comes last and can
// therefore use a plain early return.
void registerDropDown() {
  // The order gives the indices 0, 1 and 2 that dropDirectionOf casts back, so a new direction
  // belongs at the same position here and in the C++ enum.
  static const char* const directions[] = {"Automatic", "Down", "Up"};
  registerEnum(kDropDirection, directions);
  if (!registered<StrNameLabel>()) {
    using T = StrNameLabel;
    // A plain data class with no parent named. The two sort functions are static and take both
    // entries as arguments, which lets them be handed to a sort as comparison functions.
    rt::ClassBuilder<T>("brindlekit.addons.ui.StrNameLabel")
        .factory([](Args a) -> rt::Ref<rt::Object> { return rt::make<T>(optionalTextArg(a, 0), optionalTextArg(a, 1)); })
        .field<&T::name>("name")
        .field<&T::label>("label")
        .method("copy", [](T& t, Args) { return Dynamic(t.copy()); })
        .method("toString", [](T& t, Args) { return Dynamic(t.toString()); })
        .staticMethod("sortByName",
                      [](Args a) {
                        return Dynamic(T::sortByName(*rt::fromDynamic<rt::Ref<T>>(arg(a, 0)),
                                                     *rt::fromDynamic<rt::Ref<T>>(arg(a, 1))));
                      })
        .staticMethod("sortByLabel", [](Args a) {
          return Dynamic(
              T::sortByLabel(*rt::fromDynamic<rt::Ref<T>>(arg(a, 0)), *rt::fromDynamic<rt::Ref<T>>(arg(a, 1))));
        });
  }
  if (!registered<BkUIDropDownHeader>()) {
    using T = BkUIDropDownHeader;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUIDropDownHeader")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The width defaults to 120. The background, text and button are passed by reference, so
          // a caller can supply its own parts, and the finished header exposes them again as
          // fields.
          return rt::make<T>(argOr<int32_t>(a, 0, 120), rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 1)),
                             rt::fromDynamic<rt::Ref<BkUIText>>(arg(a, 2)),
                             rt::fromDynamic<rt::Ref<BkUISpriteButton>>(arg(a, 3)));
        })
        .field<&T::background>("background")
        .field<&T::text>("text")
        .field<&T::button>("button");
  }
  if (registered<BkUIDropDownMenu>()) return;
  using T = BkUIDropDownMenu;
  // The selection can be reached in two ways. The names with an underscore write the stored text
  // directly, while selectedId and selectedLabel go through the setters. All four read the same
  // two fields, so use the underscore names just where the setter's work is not wanted.
  rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUIDropDownMenu")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // The position defaults to 0, 0 and the entry and button lists to empty ones. The header
        // and the panel sprite are typed references, so a caller builds those objects first and
        // then passes them in.
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<T::Entries>(a, 2, {}),
                           rt::fromDynamic<T::Callback>(arg(a, 3)),
                           rt::fromDynamic<rt::Ref<BkUIDropDownHeader>>(arg(a, 4)),
                           rt::fromDynamic<rt::Ref<BkUI9SliceSprite>>(arg(a, 5)), argOr<T::Buttons>(a, 6, {}));
      })
      .property<&T::skipButtonUpdate, &T::set_skipButtonUpdate>("skipButtonUpdate")
      .accessor("_selectedId", [](rt::Object& o) { return optionalText(static_cast<T&>(o)._selectedId); },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o)._selectedId = textOf(d); })
      .accessor("_selectedLabel", [](rt::Object& o) { return optionalText(static_cast<T&>(o)._selectedLabel); },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o)._selectedLabel = textOf(d); })
      .accessor("selectedId", [](rt::Object& o) { return optionalText(static_cast<T&>(o)._selectedId); },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).set_selectedId(textOf(d)); })
      .accessor("selectedLabel", [](rt::Object& o) { return optionalText(static_cast<T&>(o)._selectedLabel); },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).set_selectedLabel(textOf(d)); })
      .field<&T::header>("header")
      .field<&T::list>("list")
      .field<&T::dropPanel>("dropPanel")
      .property<&T::params, &T::set_params>("params")
      .accessor("dropDirection",
                [](rt::Object& o) {
                  // The enum leaves as the registered value object and not as a number, so a
                  // caller compares it with values of the named enum. The cast to int32_t gives
                  // the index under which registerEnum stored it.
                  return ToolkitEnumValue::of(kDropDirection, static_cast<int32_t>(static_cast<T&>(o).dropDirection));
                },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).set_dropDirection(dropDirectionOf(d)); })
      .field<&T::callback>("callback")
      .method("set_selectedId", [](T& t, Args a) { return optionalText(t.set_selectedId(textOf(arg(a, 0)))); })
      .method("set_selectedLabel", [](T& t, Args a) { return optionalText(t.set_selectedLabel(textOf(arg(a, 0)))); })
      .method("set_dropDirection",
              [](T& t, Args a) {
                // Returns what the setter returns, not the argument, so the caller sees the
                // direction the menu really took over.
                return ToolkitEnumValue::of(kDropDirection,
                                            static_cast<int32_t>(t.set_dropDirection(dropDirectionOf(arg(a, 0)))));
              })
      .method<&T::set_skipButtonUpdate>("set_skipButtonUpdate")
      .method("makeListButton",
              [](T& t, Args a) {
                // A missing index is passed as 0 and missing texts as empty ones; the new button
                // is handed back to the caller.
                return Dynamic(t.makeListButton(argOr<int32_t>(a, 0, 0), argOr<std::string>(a, 1, ""),
                                                argOr<std::string>(a, 2, "")));
              })
      .staticAccessor<&constant<&T::CLICK_EVENT>>("CLICK_EVENT")
      .staticMethod("makeStrIdLabelArray",
                    [](Args a) {
                      // The flag defaults to false when just the list of strings is passed, and a
                      // missing list gives an empty result list to work from.
                      return rt::toDynamic(T::makeStrIdLabelArray(argOr<std::vector<std::string>>(a, 0, {}),
                                                                  argOr<bool>(a, 1, false)));
                    })
      .method("setData",
              [](T& t, Args a) {
                return run([&] {
                  // Null is passed on as a null pointer, which setData can tell from an empty
                  // entry list. The return ends the lambda early; the call has no result, so both
                  // paths agree on the return type.
                  if (arg(a, 0).isNull()) return t.setData(nullptr);
                  // The converted entries live in this local until the lambda ends. The pointer
                  // given to setData is therefore good for the length of that call and must not be
                  // stored.
                  const T::Entries entries = rt::fromDynamic<T::Entries>(arg(a, 0));
                  t.setData(&entries);
                });
              })
      .method("selectSomething",
              [](T& t, Args a) {
                // Either text may be left out and then arrives as an empty string, so a caller can
                // select by id alone or, with an empty id, by label alone.
                return run([&] { t.selectSomething(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, "")); });
              })
      .method("updateButtonPositions", [](T& t, Args) { return run([&] { t.updateButtonPositions(); }); })
      .method("dropsUp", [](T& t, Args) { return Dynamic(t.dropsUp()); })
      .method("exceedsHeight", [](T& t, Args) { return Dynamic(t.exceedsHeight()); })
      .method("getPanelHeight", [](T& t, Args) { return Dynamic(t.getPanelHeight()); })
      .method("showList", [](T& t, Args a) { return run([&] { t.showList(argOr<bool>(a, 0, false)); }); })
      .method("onDropdown", [](T& t, Args) { return run([&] { t.onDropdown(); }); })
      .method("onClickItem", [](T& t, Args a) { return run([&] { t.onClickItem(argOr<int32_t>(a, 0, 0)); }); })
      .method("getBtnById", [](T& t, Args a) { return Dynamic(t.getBtnById(argOr<std::string>(a, 0, ""))); })
      .method("getBtnByIndex", [](T& t, Args a) { return Dynamic(t.getBtnByIndex(argOr<int32_t>(a, 0, -1))); })
      .method("changeLabelById",
              [](T& t, Args a) {
                return run([&] { t.changeLabelById(argOr<std::string>(a, 0, ""), argOr<std::string>(a, 1, "")); });
              })
      .method("changeLabelByIndex", [](T& t, Args a) {
        // The default of -1 matches getBtnByIndex above: it is not an index into the list, so
        // forgetting the argument does not relabel the first entry. In onClickItem the default is
        // 0 instead.
        return run([&] { t.changeLabelByIndex(argOr<int32_t>(a, 0, -1), argOr<std::string>(a, 1, "")); });
      });
}

// Groups three independent widgets and the axis enum. Each class has its own test and its own
// block, so one that is already registered does not keep the later ones from being added.
void registerSmallWidgets() {
  // HORIZONTAL is index 0 and VERTICAL index 1; lineAxisOf relies on this order.
  static const char* const axes[] = {"HORIZONTAL", "VERTICAL"};
  registerEnum(kLineAxis, axes);
  if (!registered<BkUILine>()) {
    using T = BkUILine;
    // The fallback to HORIZONTAL applies to construction alone. The axis accessor and set_axis
    // call lineAxisOf directly, so they need a real axis value.
    auto axisOf = [](const Dynamic& d) { return d.isNull() ? LineAxis::HORIZONTAL : lineAxisOf(d); };
    rt::ClassBuilder<T, BkUISprite>("brindlekit.addons.ui.BkUILine")
        .factory([axisOf](Args a) -> rt::Ref<rt::Object> {
          // With no arguments the line is horizontal at 0, 0, 10 long and 1 thick. Note that
          // length comes before thickness, whatever the axis.
          return rt::make<T>(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), axisOf(arg(a, 2)),
                             argOr<double>(a, 3, 10), argOr<double>(a, 4, 1), argOr<uint32_t>(a, 5, 0xFFFFFFFF));
        })
        .accessor("axis",
                  [](rt::Object& o) { return ToolkitEnumValue::of(kLineAxis, static_cast<int32_t>(static_cast<T&>(o).axis)); },
                  [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).set_axis(lineAxisOf(d)); })
        .method("set_axis",
                [](T& t, Args a) {
                  // The setter's own result is converted back to the enum object, so an assignment
                  // used as an expression gives the axis that is now set.
                  return ToolkitEnumValue::of(kLineAxis, static_cast<int32_t>(t.set_axis(lineAxisOf(arg(a, 0)))));
                })
        .property<&T::length, &T::set_length>("length")
        .property<&T::thickness, &T::set_thickness>("thickness")
        .method("refresh", [](T& t, Args) { return run([&] { t.refresh(); }); });
  }
  if (!registered<BkUITileTest>()) {
    using T = BkUITileTest;
    rt::ClassBuilder<T, BkUISprite>("brindlekit.addons.ui.BkUITileTest")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The position comes first as floating point, then four whole numbers: a tile is 8 by 8
          // and the pattern 2 by 2 unless told otherwise, which makes 16 by 16 in total. The
          // colours and the even rounding flag follow.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<int32_t>(a, 2, 8),
                             argOr<int32_t>(a, 3, 8), argOr<int32_t>(a, 4, 2), argOr<int32_t>(a, 5, 2),
                             argOr<uint32_t>(a, 6, 0x00808080), argOr<uint32_t>(a, 7, 0x00C4C4C4),
                             argOr<bool>(a, 8, false));
        })
        .field<&T::tileWidth>("tileWidth")
        .field<&T::tileHeight>("tileHeight")
        .field<&T::_tilesWide>("_tilesWide")
        .field<&T::_tilesTall>("_tilesTall")
        .field<&T::_color1>("_color1")
        .field<&T::_color2>("_color2")
        .field<&T::floorToEven>("floorToEven")
        .field<&T::baseTileSize>("baseTileSize")
        .accessor<&T::get_widthInTiles>("widthInTiles")
        .method<&T::get_widthInTiles>("get_widthInTiles")
        .accessor<&T::get_heightInTiles>("heightInTiles")
        .method("makeTiles",
                [](T& t, Args a) {
                  return run([&] {
                    // The four sizes default to 0 here and not to the constructor's 8 and 2, so a
                    // caller must pass them to get a pattern.
                    t.makeTiles(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), argOr<int32_t>(a, 2, 0),
                                argOr<int32_t>(a, 3, 0), argOr<uint32_t>(a, 4, 0xFF808080),
                                argOr<uint32_t>(a, 5, 0xFFC4C4C4));
                  });
                })
        .method("constrain", [](T& t, Args a) {
          // Both sizes are passed as floating point values and the result is wrapped and returned,
          // so a caller can ask for the adjusted size without resizing anything through this
          // lambda.
          return Dynamic(t.constrain(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0)));
        });
  }
  if (!registered<BkUIRegion>()) {
    using T = BkUIRegion;
    rt::ClassBuilder<T, BkSprite>("brindlekit.addons.ui.BkUIRegion")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // A region is 16 by 16 at 0, 0 by default. Its name is an optional text, so an unnamed
          // region reads as null and writing null removes the name again.
          return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), argOr<double>(a, 2, 16),
                             argOr<double>(a, 3, 16));
        })
        .field<&T::broadcastToBkUI>("broadcastToBkUI")
        .accessor("name", [](rt::Object& o) { return optionalText(static_cast<T&>(o).name); },
                  [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).name = textOf(d); })
        .method("resize", [](T& t, Args a) {
          return run([&] { t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0)); });
        });
  }
}

void registerBar() {
  if (registered<BkUIBar>()) return;
  using T = BkUIBar;
  rt::ClassBuilder<T, BkBar>("brindlekit.addons.ui.BkUIBar")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // Kept in a local because it is examined twice below: once for null and once for its
        // number.
        const Dynamic direction = arg(a, 2);
        // A direction left out stays an empty optional, so the constructor can tell it from an
        // explicit choice. Unlike the dropdown's direction it travels as a plain integer and not
        // as a named enum value. The other defaults give a bar of 100 by 10 with a range from 0 to
        // 100.
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0),
                           direction.isNull() ? std::nullopt
                                              : std::optional<BkBarFillDirection>(
                                                    static_cast<BkBarFillDirection>(direction.toInt())),
                           argOr<int32_t>(a, 3, 100), argOr<int32_t>(a, 4, 10),
                           rt::fromDynamic<rt::Ref<rt::Object>>(arg(a, 5)), argOr<std::string>(a, 6, ""),
                           argOr<double>(a, 7, 0), argOr<double>(a, 8, 100), argOr<bool>(a, 9, false));
      })
      .accessor("name", [](rt::Object& o) { return optionalText(static_cast<T&>(o).name); },
                [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).name = textOf(d); })
      .property<&T::style, &T::set_style>("style")
      .property<&T::params, &T::set_params>("params")
      .field<&T::broadcastToBkUI>("broadcastToBkUI")
      .method<&T::set_style>("set_style")
      .method("resize",
              [](T& t, Args a) { return run([&] { t.resize(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0)); }); })
      .method("clone", [](T& t, Args) { return Dynamic(t.clone()); });
  // The style is a plain data object whose factory ignores its arguments, so a caller creates it
  // empty and then sets the wanted fields by name. The bar takes the finished style through its
  // style property or set_style.
  if (!registered<BkUIBarStyle>()) {
    using S = BkUIBarStyle;
    // Every style field may be left unset (null), so a layout's bar keeps
    // the toolkit's default for it.
    rt::ClassBuilder<S>("brindlekit.addons.ui.BkUIBarStyle")
        .factory([](Args) -> rt::Ref<rt::Object> { return rt::make<S>(); })
        .accessor("emptyColor", &ui_reflection::readOptional<&S::emptyColor>, &ui_reflection::writeOptional<&S::emptyColor>)
        .accessor("filledColor", &ui_reflection::readOptional<&S::filledColor>, &ui_reflection::writeOptional<&S::filledColor>)
        .accessor("borderColor", &ui_reflection::readOptional<&S::borderColor>, &ui_reflection::writeOptional<&S::borderColor>)
        .accessor("emptyColors", &ui_reflection::readOptional<&S::emptyColors>, &ui_reflection::writeOptional<&S::emptyColors>)
        .accessor("filledColors", &ui_reflection::readOptional<&S::filledColors>, &ui_reflection::writeOptional<&S::filledColors>)
        .accessor("chunkSize", &ui_reflection::readOptional<&S::chunkSize>, &ui_reflection::writeOptional<&S::chunkSize>)
        .accessor("gradRotation", &ui_reflection::readOptional<&S::gradRotation>, &ui_reflection::writeOptional<&S::gradRotation>)
        .accessor("emptyImgSrc", &ui_reflection::readOptional<&S::emptyImgSrc>, &ui_reflection::writeOptional<&S::emptyImgSrc>)
        .accessor("filledImgSrc", &ui_reflection::readOptional<&S::filledImgSrc>, &ui_reflection::writeOptional<&S::filledImgSrc>);
  }
}

// Registers the point and the anchor as two separate classes. Sides are plain optional texts here
// and not enum values, which is why the anchor offers LEFT, RIGHT, TOP, BOTTOM, CENTER and UNKNOWN
// as read constants to pass in.
void registerAnchors() {
  if (!registered<AnchorPoint>()) {
    using T = AnchorPoint;
    rt::ClassBuilder<T>("brindlekit.addons.ui.AnchorPoint")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // The offset defaults to 0 while the side and the flush may stay unset; the accessors
          // below then read them as null.
          return rt::make<T>(argOr<double>(a, 0, 0), optionalTextArg(a, 1), optionalTextArg(a, 2));
        })
        .field<&T::offset>("offset")
        .accessor("side", [](rt::Object& o) { return optionalText(static_cast<T&>(o).side); },
                  [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).side = textOf(d); })
        .accessor("flush", [](rt::Object& o) { return optionalText(static_cast<T&>(o).flush); },
                  [](rt::Object& o, const Dynamic& d) { static_cast<T&>(o).flush = textOf(d); });
  }
  if (registered<Anchor>()) return;
  using T = Anchor;
  // flipAnchorSide is called on an instance by name, but its lambda leaves the instance unused and
  // calls the static function, so it depends on the given side alone.
  rt::ClassBuilder<T>("brindlekit.addons.ui.Anchor")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // Two offsets are followed by four texts in a fixed order. The texts all have the same
        // type, so swapping two of them still compiles and would quietly anchor to the wrong
        // sides.
        return rt::make<T>(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0), optionalTextArg(a, 2), optionalTextArg(a, 3),
                           optionalTextArg(a, 4), optionalTextArg(a, 5));
      })
      .field<&T::x>("x")
      .field<&T::y>("y")
      .staticAccessor<&constant<&T::LEFT>>("LEFT")
      .staticAccessor<&constant<&T::RIGHT>>("RIGHT")
      .staticAccessor<&constant<&T::TOP>>("TOP")
      .staticAccessor<&constant<&T::BOTTOM>>("BOTTOM")
      .staticAccessor<&constant<&T::CENTER>>("CENTER")
      .staticAccessor<&constant<&T::UNKNOWN>>("UNKNOWN")
      .method("anchorThing",
              [](T& t, Args a) {
                return run([&] {
                  // Both arguments are passed as references to the caller's own objects, so a
                  // position changed by the call is visible to the caller; nothing is returned.
                  t.anchorThing(*rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)),
                                *rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 1)));
                });
              })
      .method("getFlipped",
              [](T& t, Args a) {
                // Both flip flags default to false, so a caller has to ask for a flip in each
                // direction separately. The third argument lets it supply an anchor object of its
                // own.
                return Dynamic(t.getFlipped(argOr<bool>(a, 0, false), argOr<bool>(a, 1, false),
                                            rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 2))));
              })
      .method("flipAnchorSide", [](T&, Args a) { return optionalText(T::flipAnchorSide(optionalTextArg(a, 0))); })
      .method("clone", [](T& t, Args) { return Dynamic(t.clone()); })
      .method("destroy", [](T& t, Args) { return run([&] { t.destroy(); }); });
}

// Finds the widget interface of an object. The interface is reached with dynamic_cast, which works
// across the inheritance tree, and a null result covers both a value that is no instance and an
// instance that is no widget. The pointer holds no reference, so the caller's value must outlive
// its use.
IBkUIWidget* widgetOf(const Dynamic& value) {
  return value.isInstance() ? dynamic_cast<IBkUIWidget*>(value.asInstance().get()) : nullptr;
}
// The counterpart of widgetOf for game objects, used by the tooltip methods. It also returns null
// for a wrong type and holds no reference of its own.
BkObject* objectOf(const Dynamic& value) {
  return value.isInstance() ? dynamic_cast<BkObject*>(value.asInstance().get()) : nullptr;
}

// Part of the cursor's registration lives in BkUICursorReflection, and this function fixes when
// those parts run relative to the tests for existing classes.
void registerCursor() {
  // XY is index 0 and ID index 1. sortWidgets uses 0 when no method is passed, so the first name
  // in this list is also the default order.
  static const char* const sorts[] = {"XY", "ID"};
  registerEnum(kSortMethod, sorts);
  // Placed ahead of the tests below, so it runs even when the cursor class is already registered.
  BkUICursorReflection::registerAutoConnectPreference();
  if (!registered<BkUIMouse>()) {
    rt::ClassBuilder<BkUIMouse, BkMouse>("brindlekit.addons.ui.BkUIMouse")
        .field<&BkUIMouse::updateGlobalScreenPosition>("updateGlobalScreenPosition");
  }
  // The early return must stay below the mouse class; higher up, a cursor registered earlier would
  // keep the mouse from being registered.
  if (registered<BkUICursor>()) return;
  // Reached just when the cursor itself is about to be registered, and placed ahead of its
  // builder.
  BkUICursorReflection::registerInputs();
  using T = BkUICursor;
  // The builder is a named variable here, not a temporary as in the other functions, because a
  // helper has to add members to it before the chain below continues.
  rt::ClassBuilder<T, BkUISprite> cursor("brindlekit.addons.ui.BkUICursor");
  BkUICursorReflection::addCursorMembers(cursor);
  cursor.factory([](Args a) -> rt::Ref<rt::Object> {
        // The callback argument is unpacked by hand because the C++ side reports a widget pointer,
        // which a runtime function cannot take as it is.
        const Dynamic report = arg(a, 0);
        // Stays empty when the argument is not a function, so a cursor can be made without a
        // listener.
        T::Callback callback;
        if (report.isFunction()) {
          // The function is captured by value: the closure outlives this factory call, and a
          // reference to the local would dangle by the time the cursor reports an event.
          callback = [function = report.asFunction()](const std::string& name, IBkUIWidget* widget) {
            // The name goes first and the widget second. The widget is replaced by its sprite,
            // since that is a runtime object while the interface is not; an event without a widget
            // passes null in its place.
            const Dynamic args[] = {Dynamic(name),
                                    widget ? Dynamic(rt::refOf(&widget->widgetSprite())) : Dynamic()};
            // The count must match the size of the array above, which lives on the stack until the
            // call returns.
            function->call(rt::Args(args, 2));
          };
        }
        // The callback is moved because it is not used here again. Without further arguments the
        // cursor takes keyboard input with the KEYS_TAB set; both are integers, and a caller
        // passes its own from the KEYS and INPUT constants registered below.
        return rt::make<T>(std::move(callback), argOr<int32_t>(a, 1, T::INPUT_KEYS), argOr<int32_t>(a, 2, T::KEYS_TAB),
                           optionalTextArg(a, 3));
      })
      .field<&T::wrap>("wrap")
      .property<&T::location, &T::set_location>("location")
      .property<&T::listIndex, &T::set_listIndex>("listIndex")
      .field<&T::ignoreNextInput>("ignoreNextInput")
      .field<&T::anchor>("anchor")
      .field<&T::dispatchEvents>("dispatchEvents")
      .field<&T::inputMethod>("inputMethod")
      .field<&T::lastMouseX>("lastMouseX")
      .field<&T::lastMouseY>("lastMouseY")
      .field<&T::_clickPressed>("_clickPressed")
      .field<&T::_defaultCode>("_defaultCode")
      .field<&T::_clickTime>("_clickTime")
      .field<&T::_newMouse>("_newMouse")
      .staticAccessor<&constant<&T::KEYS_TAB>>("KEYS_TAB")
      .staticAccessor<&constant<&T::KEYS_WASD>>("KEYS_WASD")
      .staticAccessor<&constant<&T::KEYS_ARROWS>>("KEYS_ARROWS")
      .staticAccessor<&constant<&T::KEYS_NUMPAD>>("KEYS_NUMPAD")
      .staticAccessor<&constant<&T::GAMEPAD_DPAD>>("GAMEPAD_DPAD")
      .staticAccessor<&constant<&T::GAMEPAD_LEFT_STICK>>("GAMEPAD_LEFT_STICK")
      .staticAccessor<&constant<&T::GAMEPAD_RIGHT_STICK>>("GAMEPAD_RIGHT_STICK")
      .staticAccessor<&constant<&T::GAMEPAD_SHOULDER_BUTTONS>>("GAMEPAD_SHOULDER_BUTTONS")
      .staticAccessor<&constant<&T::INPUT_NONE>>("INPUT_NONE")
      .staticAccessor<&constant<&T::INPUT_KEYS>>("INPUT_KEYS")
      .staticAccessor<&constant<&T::INPUT_GAMEPAD>>("INPUT_GAMEPAD")
      .method("addWidget", [](T& t, Args a) { return run([&] { t.addWidget(widgetOf(arg(a, 0))); }); })
      .method("removeWidget", [](T& t, Args a) { return Dynamic(t.removeWidget(widgetOf(arg(a, 0)))); })
      .method("clearWidgets", [](T& t, Args) { return run([&] { t.clearWidgets(); }); })
      .method("sortWidgets",
              [](T& t, Args a) { return run([&] { t.sortWidgets(static_cast<SortMethod>(
                                                    arg(a, 0).isNull() ? 0 : ToolkitEnumValue::indexOf(arg(a, 0), kSortMethod))); }); })
      .method("setDefaultKeys", [](T& t, Args a) { return run([&] { t.setDefaultKeys(argOr<int32_t>(a, 0, 0)); }); })
      .method("getCurrentWidget",
              [](T& t, Args) {
                // Held in a local because it is tested and then used; calling twice could ask for
                // the widget a second time. The caller gets the sprite, the same form in which the
                // callback reports a widget.
                IBkUIWidget* widget = t.getCurrentWidget();
                return widget ? Dynamic(rt::refOf(&widget->widgetSprite())) : Dynamic();
              })
      .method("jumpTo", [](T& t, Args a) { return Dynamic(t.jumpTo(widgetOf(arg(a, 0)))); })
      .method("jumpToXY",
              [](T& t, Args a) { return Dynamic(t.jumpToXY(argOr<double>(a, 0, 0), argOr<double>(a, 1, 0))); })
      .method("findVisibleLocation",
              [](T& t, Args a) {
                return run([&] {
                  // The starting index is 0 and both flags are on by default, so a caller that
                  // wants less must pass false.
                  t.findVisibleLocation(argOr<int32_t>(a, 0, 0), argOr<bool>(a, 1, true), argOr<bool>(a, 2, true));
                });
              })
      .method("_doInput",
              [](T& t, Args a) {
                // The three numbers default to 0. The call acts on this cursor, in contrast to
                // _wrapX below.
                return run([&] { t._doInput(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), argOr<int32_t>(a, 2, 0)); });
              })
      .method("_wrapX",
              [](T&, Args a) {
                // A static function offered as a method: the result depends on the three numbers
                // alone and not on the cursor's state.
                return Dynamic(T::_wrapX(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), argOr<int32_t>(a, 2, 0)));
              })
      .method("_updateCursor", [](T& t, Args) { return run([&] { t._updateCursor(); }); })
      .method("_checkKeys", [](T& t, Args) { return run([&] { t._checkKeys(); }); })
      .method("_doPress", [](T& t, Args) { return run([&] { t._doPress(); }); })
      .method("_doMouseMove", [](T& t, Args) { return run([&] { t._doMouseMove(); }); })
      .method("_doRelease", [](T& t, Args) { return run([&] { t._doRelease(); }); })
      .method("_clickKeysJustPressed", [](T& t, Args) { return Dynamic(t._clickKeysJustPressed()); })
      .method("_clickKeysPressed", [](T& t, Args) { return Dynamic(t._clickKeysPressed()); });
}

// The fixed position travels as a record {object, anchor}; null for none.
Dynamic readFixedPosition(rt::Object& o) {
  // Bound by reference to avoid a copy; the record below is built before anything can change it.
  const auto& fixed = static_cast<BkUITooltipManager&>(o).fixedPosition;
  if (!fixed) return Dynamic();
  auto record = rt::make<rt::AnonObject>();
  // The record is new, but it refers to the same object and anchor the manager holds. Putting
  // another object into the record has no effect on the manager until the record is written back.
  record->set("object", Dynamic(fixed->object));
  record->set("anchor", Dynamic(fixed->anchor));
  return Dynamic(record);
}
// Both the accessor and the set_fixedPosition method come through here, so the conversion from a
// record exists once. It goes through the manager's setter and not to the field, which keeps the
// setter's work in the path.
void writeFixedPosition(rt::Object& o, const Dynamic& value) {
  auto& manager = static_cast<BkUITooltipManager&>(o);
  // Handled before the fields are read, since null has no object or anchor to look up. It clears
  // the fixed position.
  if (value.isNull()) {
    manager.set_fixedPosition(std::nullopt);
    return;
  }
  // The two parts are read by name, so any value with an object and an anchor field is accepted,
  // including the record that readFixedPosition returns.
  manager.set_fixedPosition(BkUITooltipManager::FixedPosition{
      rt::fromDynamic<rt::Ref<BkObject>>(rt::Reflect::field(value, "object")),
      rt::fromDynamic<rt::Ref<Anchor>>(rt::Reflect::field(value, "anchor"))});
}
// No list reads as null, while a list without cameras reads as an empty array. camerasFrom keeps
// the same distinction in the other direction.
Dynamic camerasValue(const BkCameraListRef& list) { return list ? rt::toDynamic(*list) : Dynamic(); }
BkCameraListRef camerasFrom(const Dynamic& value) {
  if (value.isNull()) return nullptr;
  // A list of its own is allocated, filled from the caller's array. Later changes to that array
  // therefore do not reach the manager; the caller has to assign the cameras again.
  return std::make_shared<BkCameraList>(rt::fromDynamic<BkCameraList>(value));
}
// The owning screen; by name it is only read (the manager does not keep it alive).
Dynamic ownerValue(rt::Object* screen) { return screen ? Dynamic(rt::refOf(screen)) : Dynamic(); }

// Kept apart from registerTooltips so that its early return ends just this class and not the
// registration of the tooltip and the manager.
void registerTooltipEntry() {
  if (registered<BkUITooltipEntry>()) return;
  using T = BkUITooltipEntry;
  rt::ClassBuilder<T>("brindlekit.addons.ui._BkUITooltipManager.BkUITooltipEntry")
      .factory([](Args a) -> rt::Ref<rt::Object> {
        // Looked up first because it needs a type test before it can be converted.
        const Dynamic data = arg(a, 1);
        return rt::make<T>(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)),
                           data.isObject() ? data.asObject() : rt::Ref<rt::AnonObject>(),
                           rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 2)));
      })
      .field<&T::obj>("obj")
      .field<&T::btn>("btn")
      .field<&T::count>("count")
      .field<&T::data>("data")
      .field<&T::enabled>("enabled")
      .field<&T::sticky>("sticky")
      .method("destroy", [](T& t, Args) { return run([&] { t.destroy(); }); });
}

// Registers the entry, then the tooltip, then the manager. The tooltip has its own block because
// the manager follows it; an early return there would leave the manager out.
void registerTooltips() {
  registerTooltipEntry();
  if (!registered<BkUITooltip>()) {
    using T = BkUITooltip;
    rt::ClassBuilder<T, BkUIGroup>("brindlekit.addons.ui.BkUITooltip")
        .factory([](Args a) -> rt::Ref<rt::Object> {
          // A tooltip is 100 by 50 unless told otherwise. The style is converted to a
          // TooltipStyle, the same conversion the other style arguments of this class go through.
          return rt::make<T>(argOr<int32_t>(a, 0, 100), argOr<int32_t>(a, 1, 50),
                             rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 2)), rt::fromDynamic<TooltipStyle>(arg(a, 3)));
        })
        .property<&T::style, &T::set_style>("style")
        .property<&T::anchor, &T::set_anchor>("anchor")
        .field<&T::title>("title")
        .field<&T::body>("body")
        .field<&T::_bkg>("_bkg")
        .field<&T::_titleText>("_titleText")
        .field<&T::_bodyText>("_bodyText")
        .field<&T::_arrow>("_arrow")
        .field<&T::_arrowBkg>("_arrowBkg")
        .field<&T::_anchorArrow>("_anchorArrow")
        .method("refreshBkg",
                [](T& t, Args a) {
                  return run([&] {
                    // Width and height default to 0, not to the constructor's 100 and 50.
                    t.refreshBkg(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), rt::fromDynamic<TooltipStyle>(arg(a, 2)));
                  });
                })
        .staticMethod("getStyleKey",
                      [](Args a) {
                        // Static, so the key depends on the size and the style passed in and can
                        // be asked for without a tooltip at hand.
                        return Dynamic(T::getStyleKey(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0),
                                                      rt::fromDynamic<TooltipStyle>(arg(a, 2))));
                      })
        .method("makeArrowBkg",
                [](T& t, Args a) { return Dynamic(t.makeArrowBkg(rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 0)))); })
        .method("getArrowAnchor",
                [](T& t, Args a) {
                  return Dynamic(t.getArrowAnchor(rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 0)),
                                                  rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 1))));
                })
        .method<&T::set_anchor>("set_anchor")
        .method<&T::set_style>("set_style")
        .staticMethod("fillFontDefNulls",
                      [](Args a) {
                        // The arguments are handed over as Dynamic values without conversion and
                        // null is returned, so the effect of the call has to show in the objects
                        // the caller passed.
                        T::fillFontDefNulls(arg(a, 0), arg(a, 1));
                        return Dynamic();
                      })
        .staticMethod("fillFormatNulls",
                      [](Args a) {
                        // Follows the pattern of fillFontDefNulls: unconverted arguments in, null
                        // out.
                        T::fillFormatNulls(arg(a, 0), arg(a, 1));
                        return Dynamic();
                      })
        .method("show",
                [](T& t, Args a) {
                  return run([&] {
                    // The title and the body are optional texts, and the three flags after them
                    // are on by default. The object is passed by reference, so it has to be a real
                    // BkObject.
                    t.show(*objectOf(arg(a, 0)), optionalTextArg(a, 1), optionalTextArg(a, 2), argOr<bool>(a, 3, true),
                           argOr<bool>(a, 4, true), argOr<bool>(a, 5, true));
                  });
                })
        .method("hide", [](T& t, Args) { return run([&] { t.hide(); }); })
        .method("refresh",
                [](T& t, Args a) {
                  return run([&] {
                    t.refresh(argOr<int32_t>(a, 0, 0), argOr<int32_t>(a, 1, 0), ui_reflection::textArg(a, 2),
                              ui_reflection::textArg(a, 3), rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 4)),
                              rt::fromDynamic<TooltipStyle>(arg(a, 5)));
                  });
                })
        .staticMethod("styleFix",
                      [](Args a) {
                        // Both styles are typed values here, unlike in the two null filling
                        // functions above, so the caller must use the returned style.
                        return Dynamic(T::styleFix(rt::fromDynamic<TooltipStyle>(arg(a, 0)),
                                                   rt::fromDynamic<TooltipStyle>(arg(a, 1))));
                      })
        .staticMethod("cloneStyle",
                      [](Args a) { return Dynamic(T::cloneStyle(rt::fromDynamic<TooltipStyle>(arg(a, 0)))); });
  }
  // The entry and the tooltip are dealt with by now, so an existing manager can end the function.
  if (registered<BkUITooltipManager>()) return;
  using T = BkUITooltipManager;
  // For show and hide a missing index is passed as -1, a number that is no position in the list,
  // so leaving it out does not address the first entry. state and subState have no setter by name.
  rt::ClassBuilder<T>("brindlekit.addons.ui.BkUITooltipManager")
      .factory([](Args) -> rt::Ref<rt::Object> { return rt::make<T>(); })
      .field<&T::autoFlipAnchor>("autoFlipAnchor")
      .field<&T::defaultAnchor>("defaultAnchor")
      .field<&T::defaultStyle>("defaultStyle")
      .field<&T::showOnClick>("showOnClick")
      .field<&T::delay>("delay")
      .property<&T::showTooltipArrow, &T::set_showTooltipArrow>("showTooltipArrow")
      .field<&T::_init>("_init")
      .field<&T::tooltip>("tooltip")
      .field<&T::current>("current")
      .field<&T::lastPosition>("lastPosition")
      .field<&T::list>("list")
      .accessor("fixedPosition", &readFixedPosition, &writeFixedPosition)
      .method("set_fixedPosition",
              [](T& t, Args a) {
                // Writing and then reading back returns a record of what the manager holds after
                // its setter ran, not the argument that came in.
                writeFixedPosition(t, arg(a, 0));
                return readFixedPosition(t);
              })
      .accessor("cameras", [](rt::Object& o) { return camerasValue(static_cast<T&>(o).cameras); },
                [](rt::Object& o, const Dynamic& v) { static_cast<T&>(o).set_cameras(camerasFrom(v)); })
      .method("set_cameras", [](T& t, Args a) { return camerasValue(t.set_cameras(camerasFrom(arg(a, 0)))); })
      .method<&T::set_showTooltipArrow>("set_showTooltipArrow")
      .accessor("state", [](rt::Object& o) { return ownerValue(static_cast<T&>(o).state); }, nullptr)
      .accessor("subState", [](rt::Object& o) { return ownerValue(static_cast<T&>(o).subState); }, nullptr)
      .method("checkAutoFlip",
              [](T& t, Args a) {
                // The tooltip is passed by reference below, so a missing one or an object of
                // another class is turned into an error that names the method.
                auto* widget = ui_reflection::instanceArg<BkUITooltip>(a, 0);
                if (!widget) throw rt::Error("checkAutoFlip needs a tooltip");
                return Dynamic(t.checkAutoFlip(*widget, rt::fromDynamic<rt::Ref<Anchor>>(arg(a, 1))));
              })
      .method("init", [](T& t, Args) { return run([&] { t.init(); }); })
      .method("add",
              [](T& t, Args a) {
                // The object is passed as a pointer that may be null when the argument is no game
                // object; the lambda leaves that case to the manager. The details are converted to
                // a typed TooltipInfo first.
                return run([&] { t.add(objectOf(arg(a, 0)), rt::fromDynamic<T::TooltipInfo>(arg(a, 1))); });
              })
      .method("remove", [](T& t, Args a) { return run([&] { t.remove(objectOf(arg(a, 0))); }); })
      .method("clear", [](T& t, Args) { return run([&] { t.clear(); }); })
      .method("update", [](T& t, Args a) { return run([&] { t.update(argOr<double>(a, 0, 0)); }); })
      .method("show", [](T& t, Args a) { return run([&] { t.show(argOr<int32_t>(a, 0, -1)); }); })
      .method("hide", [](T& t, Args a) { return run([&] { t.hide(argOr<int32_t>(a, 0, -1)); }); })
      .method("hideCurrent", [](T& t, Args) { return run([&] { t.hideCurrent(); }); })
      .method("isVisible", [](T& t, Args) { return Dynamic(t.isVisible()); })
      .method("enableTooltipFor",
              [](T& t, Args a) { return Dynamic(t.enableTooltipFor(objectOf(arg(a, 0)), argOr<bool>(a, 1, true))); })
      .method("stickyTooltipFor",
              [](T& t, Args a) { return run([&] { t.stickyTooltipFor(objectOf(arg(a, 0)), argOr<bool>(a, 1, true)); }); })
      .method("showTooltipFor",
              [](T& t, Args a) { return run([&] { t.showTooltipFor(objectOf(arg(a, 0)), argOr<bool>(a, 1, true)); }); })
      .method("doesCurrentTooltipBelongTo",
              [](T& t, Args a) {
                // The flag defaults to true, as in enableTooltipFor, stickyTooltipFor and
                // showTooltipFor, so a call with just the object behaves alike across these
                // methods.
                return Dynamic(t.doesCurrentTooltipBelongTo(objectOf(arg(a, 0)), argOr<bool>(a, 1, true)));
              })
      .method("findBtn", [](T& t, Args a) { return Dynamic(t.findBtn(objectOf(arg(a, 0)))); })
      .method("findObj", [](T& t, Args a) { return Dynamic(t.findObj(objectOf(arg(a, 0)))); })
      .method("findThing", [](T& t, Args a) { return Dynamic(t.findThing(objectOf(arg(a, 0)))); })
      .method("destroy", [](T& t, Args) { return run([&] { t.destroy(); }); });
}

}  // namespace

// The single entry point; call it before any of these classes is looked up by name. A new group of
// widgets needs its own function above and a call here, or its names stay unknown to the registry
// without any compile error.
void BkUIWidgetReflection::registerClasses() {
  registerNineSlice();
  registerDropDown();
  registerSmallWidgets();
  registerBar();
  registerAnchors();
  registerCursor();
  registerTooltips();
}

}  // namespace brindlekit
