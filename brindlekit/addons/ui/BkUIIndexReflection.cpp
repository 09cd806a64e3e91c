/*
 * Binds a container's internal state and helper methods to names, so that code holding plain
 * runtime values can read, write and call them. One class builder passes through five add
 * functions, which hand it small lambdas that unpack arguments, call the BkUI member and wrap the
 * answer as a Dynamic. Maps, lists and optionals cross through the converters near the top, where
 * a missing C++ value and a null Dynamic stand for each other. Links to objects owned elsewhere
 * can be read, but writing them throws, apart from clearing the tongue and setting an outer
 * container that really holds this one.
 */
#include "brindlekit/addons/ui/BkUIIndexReflection.h"

#include <map>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/ButtonLabelStyle.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/UXmlArgument.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IEventGetter.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/text/BkText.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;
using ui_reflection::arg;
using ui_reflection::argOr;
using ui_reflection::instanceArg;
using ui_reflection::numberArg;
using ui_reflection::optionalTextArg;
using ui_reflection::textArg;
using Builder = rt::ClassBuilder<BkUI, BkUIGroup>;

// static_cast makes no check at run time, so the object must really be a BkUI. That holds as long
// as the accessors built on this helper are registered on the BkUI builder alone.
BkUI& ui(rt::Object& o) { return static_cast<BkUI&>(o); }

// The link comes in twice, as stored and as its rt::Object side. The answer is null both when the
// link is unset and when the linked thing is no rt::Object, so a reader cannot tell these cases
// apart.
Dynamic objectOrNull(const void* pointer, rt::Object* object) {
  return pointer && object ? Dynamic(rt::refOf(object)) : Dynamic();
}

// Throws with the member's name in front of the message. Because it does not return, writeTongue
// needs no else: its clearing line is reached with a null value only.
[[noreturn]] void refuseLink(const char* name) {
  throw rt::Error(std::string(name) +
                  " is a link the container does not own; it is set by the screen or the container that owns it");
}

// ---- maps and lists as values ----

template <class Value, class Convert>
Dynamic mapOf(const std::map<std::string, Value>* map, Convert convert) {
  // An index with no map behind it reads as null, while an allocated but empty one reads as an
  // empty map.
  if (!map) return Dynamic();
  auto result = rt::make<rt::StringMap>();
  // The entries go into a fresh map, so setting a key in the result leaves the container's index
  // as it was. To change an index by name, the whole map has to be written back.
  for (const auto& [key, value] : *map) result->set(key, convert(value));
  return Dynamic(result);
}

// The inverse of mapOf: builds a complete new map for the accessor to put in place of the old one.
// Null gives a null pointer, which drops the index.
template <class Value, class Convert>
std::unique_ptr<std::map<std::string, Value>> mapFrom(const Dynamic& value, Convert convert) {
  if (value.isNull()) return nullptr;
  // This throw, like one from convert below, comes before the accessor assigns, so a refused write
  // leaves the old index in place.
  if (!value.isMap()) throw rt::Error("a map of names is expected");
  auto map = std::make_unique<std::map<std::string, Value>>();
  for (const auto& [key, entry] : value.asMap()->entries) map->emplace(key, convert(entry));
  return map;
}

// A function with a deduced parameter cannot be passed to mapOf by its bare name, which is why the
// accessors wrap it in a lambda. nodeText has a fixed type and is passed directly.
Dynamic same(const auto& value) { return rt::toDynamic(value); }
Dynamic nodeText(const pugi::xml_node& node) { return UXmlArgument::textOf(node); }

// Keeps a list that does not exist (null) apart from one that exists and is empty.
Dynamic stringList(const std::unique_ptr<std::vector<std::string>>& list) {
  return list ? rt::toDynamic(*list) : Dynamic();
}
// Writing null to _assetsToCleanUp or _scaledAssets therefore removes the list object itself and
// does not leave an empty list behind.
std::unique_ptr<std::vector<std::string>> stringListFrom(const Dynamic& value) {
  if (value.isNull()) return nullptr;
  return std::make_unique<std::vector<std::string>>(rt::fromDynamic<std::vector<std::string>>(value));
}

// A list of sprite lists. It has its own reader and writer because stringList and stringListFrom
// handle flat lists of text.
Dynamic readCursorLists(rt::Object& o) {
  const auto& lists = ui(o).cursorLists;
  return lists ? rt::toDynamic(*lists) : Dynamic();
}
void writeCursorLists(rt::Object& o, const Dynamic& value) {
  if (value.isNull()) {
    ui(o).cursorLists.reset();
    return;
  }
  // The nested lists are converted in full before the old pointer is replaced, so a value that
  // fails to convert leaves the previous lists untouched. The Refs keep the sprites alive for as
  // long as the lists hold them.
  ui(o).cursorLists = std::make_unique<std::vector<std::vector<rt::Ref<BkSprite>>>>(
      rt::fromDynamic<std::vector<std::vector<rt::Ref<BkSprite>>>>(value));
}

// The element maps hold elements of the container's own documents; by name
// they read as element text and are filled by loading a layout.
Dynamic readDefinitions(rt::Object& o) { return mapOf(ui(o)._definition_index.get(), nodeText); }
Dynamic readModes(rt::Object& o) { return mapOf(ui(o)._mode_index.get(), nodeText); }
// The checks are a plain sequence without names, so they read as an array in stored order and not
// as a map.
Dynamic readFailureChecks(rt::Object& o) {
  const auto& checks = ui(o)._failure_checks;
  if (!checks) return Dynamic();
  auto list = rt::make<rt::DynamicArray>();
  // Each element is turned into text of its own. The array is a snapshot: changing it does not
  // reach the container's elements.
  for (const pugi::xml_node& node : *checks) list->items.push_back(nodeText(node));
  return Dynamic(list);
}

// Writing an index replaces it whole and does not merge: writing a map with only "a" over one with
// "a" and "b" leaves just "a". The writers assign the index and do nothing more, so they neither
// add sprites to the container nor take them out. The three element stores get a null writer and
// have no write path here.
void addIndexes(Builder& b) {
  b.accessor(
       "_group_index", [](rt::Object& o) { return mapOf(ui(o)._group_index.get(), [](const auto& v) { return same(v); }); },
       [](rt::Object& o, const Dynamic& v) {
         ui(o)._group_index = mapFrom<rt::Ref<BkUIGroup>>(v, [](const Dynamic& e) { return rt::fromDynamic<rt::Ref<BkUIGroup>>(e); });
       })
      .accessor(
          "_asset_index", [](rt::Object& o) { return mapOf(ui(o)._asset_index.get(), [](const auto& v) { return same(v); }); },
          [](rt::Object& o, const Dynamic& v) {
            ui(o)._asset_index = mapFrom<rt::Ref<BkSprite>>(v, [](const Dynamic& e) { return rt::fromDynamic<rt::Ref<BkSprite>>(e); });
          })
      .accessor(
          "_tag_index", [](rt::Object& o) { return mapOf(ui(o)._tag_index.get(), [](const auto& v) { return same(v); }); },
          [](rt::Object& o, const Dynamic& v) {
            // Each tag maps to a list of asset names, so every entry must convert to a list of
            // strings. One bad entry makes the whole write fail.
            ui(o)._tag_index = mapFrom<std::vector<std::string>>(
                v, [](const Dynamic& e) { return rt::fromDynamic<std::vector<std::string>>(e); });
          })
      .accessor(
          "_variable_index", [](rt::Object& o) { return mapOf(ui(o)._variable_index.get(), [](const auto& v) { return same(v); }); },
          [](rt::Object& o, const Dynamic& v) {
            // Variables are stored as text, so any entry is accepted through toString; a number or
            // a boolean becomes its text.
            ui(o)._variable_index = mapFrom<std::string>(v, [](const Dynamic& e) { return e.toString(); });
          })
      .accessor("_definition_index", &readDefinitions, nullptr)
      .accessor("_mode_index", &readModes, nullptr)
      .accessor("_failure_checks", &readFailureChecks, nullptr)
      .field<&BkUI::_curr_mode>("_curr_mode")
      .field<&BkUI::_safe_input_delay_elapsed>("_safe_input_delay_elapsed")
      .accessor(
          "_assetsToCleanUp", [](rt::Object& o) { return stringList(ui(o)._assetsToCleanUp); },
          [](rt::Object& o, const Dynamic& v) { ui(o)._assetsToCleanUp = stringListFrom(v); })
      .accessor(
          "_scaledAssets", [](rt::Object& o) { return stringList(ui(o)._scaledAssets); },
          [](rt::Object& o, const Dynamic& v) { ui(o)._scaledAssets = stringListFrom(v); })
      .accessor("cursorLists", &readCursorLists, &writeCursorLists)
      .field<&BkUI::getTextFallback>("getTextFallback");
}

// ---- links the container does not own ----

Dynamic readOwner(rt::Object& o) { return objectOrNull(ui(o)._ptr, dynamic_cast<rt::Object*>(ui(o)._ptr)); }
// The outer container converts to rt::Object by itself, so the same pointer serves as both
// arguments. _ptr and _ptr_tongue need a dynamic_cast to reach their object.
Dynamic readOuter(rt::Object& o) { return objectOrNull(ui(o)._superIndexUI, ui(o)._superIndexUI); }
Dynamic readTongue(rt::Object& o) {
  // dynamic_cast of a null pointer gives null, so an unset tongue needs no check of its own.
  return objectOrNull(ui(o)._ptr_tongue, dynamic_cast<rt::Object*>(ui(o)._ptr_tongue));
}
// No class reachable by name provides texts, so by name a tongue can only be
// cleared; clearing passes on to the nested containers as the setter does.
void writeTongue(rt::Object& o, const Dynamic& value) {
  if (!value.isNull()) refuseLink("tongue");
  ui(o).set_tongue(nullptr);
}

// Whether `inner` is a member of `outer` at some depth: the nesting a load
// makes, which the outer container's destroy undoes before it is freed.
bool nestedIn(const BkUIGroup& outer, const BkUI& inner, int32_t depth = 0) {
  // Depth 0 looks at the direct members of outer, and member lists down to depth 64 are searched.
  // The limit ends the recursion if groups contain each other in a ring; anything nested deeper
  // counts as not nested.
  if (depth > 64 || !outer.memberSlots()) return false;
  for (const auto& member : *outer.memberSlots()) {
    // Compares identity, not name or content. The starting container itself is not tested, so a
    // container does not count as nested in itself.
    if (member.get() == &inner) return true;
    // A member that is no group, or an empty slot, gives a null cast and is passed over. The
    // search goes into a group before it looks at the next member.
    if (auto* group = dynamic_cast<BkUIGroup*>(member.get()); group && nestedIn(*group, inner, depth + 1)) return true;
  }
  return false;
}

// _ptr, _superIndexUI and _ptr_tongue refuse any write, null included. "tongue" reads the same
// pointer as _ptr_tongue but has a writer that accepts null. The outer container can still be set
// through setSuperIndex, which checks the nesting first.
void addLinks(Builder& b) {
  b.accessor("_ptr", &readOwner, [](rt::Object&, const Dynamic&) { refuseLink("_ptr"); })
      .accessor("_superIndexUI", &readOuter, [](rt::Object&, const Dynamic&) { refuseLink("_superIndexUI"); })
      .accessor("_ptr_tongue", &readTongue, [](rt::Object&, const Dynamic&) { refuseLink("_ptr_tongue"); })
      .accessor("tongue", &readTongue, &writeTongue)
      .method("get_tongue", [](BkUI& t, Args) { return readTongue(t); })
      .method("set_tongue",
              [](BkUI& t, Args a) {
                // Goes through the accessor's writer so that the method and the property follow
                // one rule: null clears, anything else throws.
                writeTongue(t, arg(a, 0));
                return Dynamic();
              })
      .method("setSuperIndex",
              [](BkUI& t, Args a) {
                // Null here can mean either a null argument or a value that is no BkUI, so the
                // next check looks at the argument again.
                BkUI* outer = instanceArg<BkUI>(a, 0);
                // Null passes and clears the link. A value that is no container throws, and so
                // does a container that does not hold this one. The nesting is demanded because
                // the link does not own its target: an outer container unrelated to this one could
                // be freed while the link still points at it.
                if (!arg(a, 0).isNull() && (!outer || !nestedIn(*outer, t)))
                  throw rt::Error("setSuperIndex takes a container that holds this one");
                t.setSuperIndex(outer);
                return Dynamic();
              })
      .method("createUI", ui_reflection::xmlElementMethod<BkUI, &BkUI::createUI>())
      .method("callEvent",
              [](BkUI& t, Args a) {
                t.callEvent(textArg(a, 0), arg(a, 1), arg(a, 2), rt::fromDynamic<BkUIParams>(arg(a, 3)));
                return Dynamic();
              })
      .method("set_focus",
              [](BkUI& t, Args a) {
                // A value that is no widget arrives as null, so set_focus is then called with
                // null.
                IBkUIWidget* widget = instanceArg<IBkUIWidget>(a, 0);
                // set_focus answers with a widget interface, which has to be cast across to
                // rt::Object before it can be returned as a value.
                auto* object = dynamic_cast<rt::Object*>(t.set_focus(widget));
                return object ? Dynamic(rt::refOf(object)) : Dynamic();
              })
      .method("get_isRoot", [](BkUI& t, Args) { return Dynamic(t.get_isRoot()); })
      .staticMethod("setWidgetSuppression", [](Args a) {
        // Leaving out the third argument passes true, so a caller has to give false explicitly for
        // the opposite.
        BkUI::setWidgetSuppression(instanceArg<BkSprite>(a, 0), instanceArg<IBkUIWidget>(a, 1), argOr<bool>(a, 2, true));
        return Dynamic();
      });
}

// ---- registry helpers ----

int32_t sortOf(const Dynamic& entry) {
  // An entry without a sort value counts as -1 and so comes before an entry with sort 0.
  const Dynamic sort = rt::Reflect::field(entry, "sort");
  // The cast drops the fraction towards zero, so 1.2 and 1.9 both become 1 and compare as equal.
  return sort.isNull() ? -1 : static_cast<int32_t>(sort.toFloat());
}

// The lookups answer with null when nothing is found, and the steps that change groups or order
// return null. Flags and positions left out of the call take the defaults written in each lambda.
void addRegistryHelpers(Builder& b) {
  b.method("getBkText",
           [](BkUI& t, Args a) {
             BkText* text = t.getBkText(textArg(a, 0), argOr<bool>(a, 1, true));
             return text ? Dynamic(rt::refOf(text)) : Dynamic();
           })
      .method("getAssetGroup",
              [](BkUI& t, Args a) { return Dynamic(t.getAssetGroup(optionalTextArg(a, 0), instanceArg<BkSprite>(a, 1))); })
      .method("replaceInGroup",
              [](BkUI& t, Args a) {
                // The replacement is converted to a Ref, which keeps it alive for the length of
                // the call; the sprite to be replaced is passed as a plain pointer.
                t.replaceInGroup(instanceArg<BkSprite>(a, 0), rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, 1)),
                                 argOr<bool>(a, 2, false));
                return Dynamic();
              })
      .method("_sendTo",
              [](BkUI& t, Args a) {
                t._sendTo(instanceArg<BkSprite>(a, 0), argOr<int32_t>(a, 1, 0));
                return Dynamic();
              })
      .staticMethod("sortParams", [](Args a) {
        const int32_t left = sortOf(arg(a, 0));
        const int32_t right = sortOf(arg(a, 1));
        // The usual three-way answer of a comparison function. With sort 2 against a missing sort,
        // 2 is compared with -1 and the result is 1, so the entry without a sort goes first.
        return Dynamic(left < right ? -1 : (right < left ? 1 : 0));
      });
}

// ---- positions, sizes and formulas ----

Dynamic limitsValue(const std::optional<BkUI::SizeLimits>& limits) {
  // No limits at all give null, not a record of zeros. The field names below are those limitsFrom
  // reads, so the result of calcMaxMinSize can be handed straight to _resizeThing.
  if (!limits) return Dynamic();
  auto record = rt::make<rt::AnonObject>();
  record->set("min_width", Dynamic(limits->min_width));
  record->set("max_width", Dynamic(limits->max_width));
  record->set("min_height", Dynamic(limits->min_height));
  record->set("max_height", Dynamic(limits->max_height));
  return Dynamic(record);
}
// A missing record, or a missing field in it, counts as 0. A record with only min_width 20 gives
// 20, 0, 0, 0.
BkUI::SizeLimits limitsFrom(const Dynamic& value) {
  auto number = [&](const char* name) {
    const Dynamic field = value.isNull() ? Dynamic() : rt::Reflect::field(value, name);
    return field.isNull() ? 0.0 : field.toFloat();
  };
  // The values are matched by position, so this order has to follow SizeLimits. Swapping two of
  // them would still compile.
  return {number("min_width"), number("max_width"), number("min_height"), number("max_height")};
}
// Keeps "not given" apart from 0: null becomes an empty optional, while a given 0 stays a number.
std::optional<double> optionalNumber(Args a, size_t i) {
  const Dynamic value = arg(a, i);
  return value.isNull() ? std::nullopt : std::optional<double>(value.toFloat());
}
// Uses the first character only, so "<=" is read as '<'. Empty text gives the null character.
char operatorArg(Args a, size_t i) {
  const std::string text = textArg(a, i);
  return text.empty() ? '\0' : text[0];
}

// Formulas and sizes travel as text, numbers and small records. The static helpers that need a
// sprite do nothing and return null when the argument is not one.
void addGeometry(Builder& b) {
  b.method("_getDataSize",
           [](BkUI& t, Args a) { return Dynamic(t._getDataSize(textArg(a, 0), optionalTextArg(a, 1), numberArg(a, 2, 0))); })
      .method("_getStretch",
              [](BkUI& t, Args a) {
                return Dynamic(t._getStretch(argOr<int32_t>(a, 0, 0), textArg(a, 1), optionalTextArg(a, 2)));
              })
      .method("_getOperation",
              [](BkUI& t, Args a) {
                auto found = t._getOperation(textArg(a, 0));
                // Text that holds no operation gives null, so callers must test the result before
                // they read its fields.
                if (!found) return Dynamic();
                auto record = rt::make<rt::AnonObject>();
                record->set("left", Dynamic(found->left));
                // The operator becomes a text of one character, the form operatorArg reads back,
                // so the field can be passed on to _doOperation.
                record->set("op", Dynamic(std::string(1, found->op)));
                record->set("number", Dynamic(found->number));
                record->set("point", Dynamic(found->point));
                return Dynamic(record);
              })
      .staticMethod("_doOperation",
                    [](Args a) { return Dynamic(BkUI::_doOperation(numberArg(a, 0), operatorArg(a, 1), numberArg(a, 2))); })
      .method("getAssetProperty",
              [](BkUI& t, Args a) {
                return Dynamic(t.getAssetProperty(argOr<int32_t>(a, 0, 0), textArg(a, 1), optionalTextArg(a, 2)));
              })
      .method("_getAnchorPos",
              [](BkUI& t, Args a) { return Dynamic(t._getAnchorPos(instanceArg<BkSprite>(a, 0), textArg(a, 1), textArg(a, 2))); })
      .method("_doAlign",
              [](BkUI& t, Args a) {
                t._doAlign(rt::fromDynamic<std::vector<std::string>>(arg(a, 0)), textArg(a, 1), numberArg(a, 2),
                           argOr<bool>(a, 3, false), numberArg(a, 4), numberArg(a, 5), argOr<bool>(a, 6, true),
                           argOr<bool>(a, 7, true));
                return Dynamic();
              })
      .method("_changeParamsThing", ui_reflection::xmlElementMethod<BkUI, &BkUI::_changeParamsThing>())
      .method("calcMaxMinSize",
              [](BkUI& t, Args a) {
                // data stays a named local because node() gives a pugixml handle, which owns
                // nothing; whatever stands behind it has to last through the call.
                UXmlArgument data(arg(a, 0));
                return limitsValue(t.calcMaxMinSize(data.node(), optionalNumber(a, 1), optionalNumber(a, 2)));
              })
      .staticMethod("_resizeThing",
                    [](Args a) {
                      // Limits left out of the call become four zeros through limitsFrom; they do
                      // not skip the resize.
                      if (BkSprite* thing = instanceArg<BkSprite>(a, 0)) BkUI::_resizeThing(*thing, limitsFrom(arg(a, 1)));
                      return Dynamic();
                    })
      .method("_loadPointSize", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadPointSize>())
      .method("_loadScaleX",
              [](BkUI& t, Args a) {
                UXmlArgument data(arg(a, 0));
                return Dynamic(t._loadScaleX(data.node(), numberArg(a, 1, 1)));
              })
      .method("_loadScaleY",
              [](BkUI& t, Args a) {
                UXmlArgument data(arg(a, 0));
                return Dynamic(t._loadScaleY(data.node(), numberArg(a, 1, 1)));
              })
      .staticMethod("thisWidth", [](Args) { return Dynamic(BkUI::thisWidth()); })
      .staticMethod("thisHeight", [](Args) { return Dynamic(BkUI::thisHeight()); })
      .staticMethod("_center",
                    [](Args a) {
                      BkSprite* thing = instanceArg<BkSprite>(a, 0);
                      if (!thing) return Dynamic();
                      // _center returns a reference to a sprite, and that sprite is the result, so
                      // calls can be chained. Both axis flags are true unless given.
                      return Dynamic(rt::refOf(&BkUI::_center(*thing, argOr<bool>(a, 1, true), argOr<bool>(a, 2, true))));
                    })
      .staticMethod("_delta",
                    [](Args a) {
                      if (BkSprite* thing = instanceArg<BkSprite>(a, 0)) BkUI::_delta(*thing, numberArg(a, 1), numberArg(a, 2));
                      return Dynamic();
                    })
      .method("_postLoad", ui_reflection::xmlElementMethod<BkUI, &BkUI::_postLoad>())
      .method("_postLoadThing", [](BkUI& t, Args a) {
        // The element is the second argument here; the first is the type text.
        UXmlArgument data(arg(a, 1));
        t._postLoadThing(textArg(a, 0), data.node());
        return Dynamic();
      });
}

// ---- button labels, cursor lists, nine-slice scaling, tooltips ----

void addLoaderHelpers(Builder& b) {
  b.method("getLabelStyleFromData", ui_reflection::xmlElementMethod<BkUI, &BkUI::getLabelStyleFromData>())
      .method("getLabelStyleFromDefinition",
              [](BkUI& t, Args a) { return Dynamic(t.getLabelStyleFromDefinition(textArg(a, 0), argOr<bool>(a, 1, true))); })
      .method("formatButtonText",
              [](BkUI& t, Args a) {
                UXmlArgument data(arg(a, 0));
                BkSprite* button = instanceArg<BkSprite>(a, 1);
                // formatButtonText takes the button by reference, so without a sprite there is
                // nothing to call it on and the result is null.
                if (!button) return Dynamic();
                BkText* text = t.formatButtonText(data.node(), *button);
                return text ? Dynamic(rt::refOf(text)) : Dynamic();
              })
      .method("_loadCursor", ui_reflection::xmlElementMethod<BkUI, &BkUI::_loadCursor>())
      .method("load9SliceSprite_scaleSub",
              [](BkUI& t, Args a) {
                UXmlArgument data(arg(a, 0));
                const Dynamic given = arg(a, 1);
                // Stays empty when the argument is null, so the loader can tell a missing grid
                // from a given list.
                std::optional<std::vector<int32_t>> slice9;
                if (!given.isNull()) slice9 = rt::fromDynamic<std::vector<int32_t>>(given);
                // The attribute name is the fourth argument but is read here first, because the
                // call below takes it as a C string.
                const std::string attribute = textArg(a, 3, "src");
                auto scaled = t.load9SliceSprite_scaleSub(data.node(), slice9, textArg(a, 2), attribute.c_str());
                return scaled ? rt::toDynamic(*scaled) : Dynamic();
              })
      .method("_loadTooltipText",
              [](BkUI& t, Args a) {
                UXmlArgument data(arg(a, 0));
                // The record is dereferenced, so without an object as third argument the call is
                // skipped. The result is null in both cases, so the caller gets no sign of the
                // skip.
                if (arg(a, 2).isObject()) t._loadTooltipText(data.node(), textArg(a, 1), *arg(a, 2).asObject());
                return Dynamic();
              })
      .method("_loadTooltipStyle", [](BkUI& t, Args a) {
        UXmlArgument data(arg(a, 0));
        // The same guard as for the tooltip text, but the record is the second argument here.
        if (arg(a, 1).isObject()) t._loadTooltipStyle(data.node(), *arg(a, 1).asObject());
        return Dynamic();
      });
}

}  // namespace

// BkUILayoutReflection::registerMembers calls this with its own builder, so the names from both
// sets land on one class. A new member goes into the add function of its topic, and a new add
// function has to be called here.
void BkUIIndexReflection::registerMembers(Builder& builder) {
  addIndexes(builder);
  addLinks(builder);
  addRegistryHelpers(builder);
  addGeometry(builder);
  addLoaderHelpers(builder);
}

}  // namespace brindlekit
