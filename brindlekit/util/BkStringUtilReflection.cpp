// The text helpers reached by name (scripts and data-driven screens format
// times, scores and sizes through them).
#include <optional>

#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkStringUtil.h"
#include "brindlekit/util/LabelValuePair.h"
#include "display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit {

namespace {

using reflection_args::flag;
using reflection_args::given;
using reflection_args::number;
using reflection_args::object;
using reflection_args::value;

// A null result means "not given", which helpers taking an optional tell apart from an empty text.
// A value that is not a string is passed on as its toString form instead of being refused.
std::optional<std::string> text(rt::Args a, size_t i) {
  if (!given(a, i)) return std::nullopt;
  return a[i].isString() ? a[i].asString() : a[i].toString();
}

// For helpers whose parameter is a plain view and cannot express null. The returned temporary
// lives until the end of the calling expression, so a view of it stays valid throughout the
// helper's call.
std::string textOr(rt::Args a, size_t i, std::string fallback = "") { return text(a, i).value_or(fallback); }

// Keeps null and empty text distinct for the script: only a missing value becomes a null Dynamic.
rt::Dynamic optionalText(const std::optional<std::string>& s) { return s ? rt::Dynamic(*s) : rt::Dynamic(); }

// Serves both toIntArray and toFloatArray, whose null result reaches the script as null, not as an
// array without elements.
template <class T>
rt::Dynamic optionalArray(const std::optional<std::vector<T>>& items) {
  return items ? rt::toDynamic(*items) : rt::Dynamic();
}

// The caller's colour array is reduced to red-green-blue in place, as the
// operation does to a typed array.
template <class Run>
rt::Dynamic withColours(rt::Args a, size_t i, Run run) {
  // Without an array the operation gets a null pointer, which selects its black-or-not cells
  // instead of colour indices.
  if (!given(a, i) || !a[i].isArray()) return optionalText(run(nullptr));
  // The operation needs a typed vector, so the elements are copied into one, each read as a 32-bit
  // integer.
  std::vector<BkColor> colours;
  for (const rt::Dynamic& item : a[i].asArray()->items) colours.emplace_back(rt::fromDynamic<int32_t>(item));
  std::optional<std::string> result = run(&colours);
  // Must follow run, which changes the copy and not the script's array. Writing into the existing
  // items lets every holder of that array see the reduced colours.
  for (size_t c = 0; c < colours.size(); ++c) a[i].asArray()->items[c] = rt::Dynamic(static_cast<int32_t>(colours[c]));
  return optionalText(result);
}

// An asset id, a bitmap, or a class whose instances carry a `bitmapData`.
BkGraphicAsset imageArg(rt::Args a, size_t i) {
  if (!given(a, i)) return nullptr;
  if (a[i].isString()) return BkGraphicAsset(a[i].asString());
  if (a[i].isInstance()) return BkGraphicAsset(rt::dynamicCast<display::BitmapData>(a[i].asInstance()));
  if (a[i].isClass()) {
    // The bitmap is a field of the instance, not of the class, so one is made here with no
    // constructor arguments. It is needed only until its bitmap has been read.
    rt::Dynamic instance = rt::Type::createInstance(a[i].asClass(), {});
    if (!rt::Reflect::hasField(instance, "bitmapData")) return nullptr;
    return BkGraphicAsset(rt::fromDynamic<rt::Ref<display::BitmapData>>(rt::Reflect::field(instance, "bitmapData")));
  }
  return nullptr;
}

// Yields an empty list when the argument is not an array. Elements that are not instances are
// skipped and the rest keep their order, so a pair, a number and a pair give two entries.
std::vector<rt::Ref<LabelValuePair>> pairsArg(rt::Args a, size_t i) {
  std::vector<rt::Ref<LabelValuePair>> pairs;
  if (!given(a, i) || !a[i].isArray()) return pairs;
  for (const rt::Dynamic& item : a[i].asArray()->items) {
    if (item.isInstance()) pairs.push_back(rt::dynamicCast<LabelValuePair>(item.asInstance()));
  }
  return pairs;
}

using S = BkStringUtil;

}  // namespace

// Each entry unpacks its arguments by position and boxes the result. The defaults of the header
// are repeated here because every parameter is passed explicitly; changing a default there means
// changing it here too.
void BkStringUtil::registerClass() {
  // Makes repeated calls harmless: the class is built under its name once.
  if (rt::ClassRegistry::instance().classOf<BkStringUtil>() != nullptr) return;
  rt::ClassBuilder<BkStringUtil>("brindlekit.util.BkStringUtil")
      .staticMethod("formatTicks",
                    [](rt::Args a) {
                      // A tick count left out is 0, so a single argument of 1500 is taken as the
                      // start, not the end.
                      return rt::Dynamic(S::formatTicks(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0)));
                    })
      .staticMethod("formatTime",
                    [](rt::Args a) { return rt::Dynamic(S::formatTime(number(a, 0), flag(a, 1, false))); })
      .staticMethod("formatArray",
                    [](rt::Args a) { return rt::Dynamic(S::formatArray(a.empty() ? rt::Dynamic() : a[0])); })
      .staticMethod("formatStringMap",
                    [](rt::Args a) {
                      // The raw pointer is borrowed for the call only; the argument itself keeps
                      // the map alive meanwhile.
                      return rt::Dynamic(S::formatStringMap(given(a, 0) && a[0].isMap() ? a[0].asMap().get() : nullptr));
                    })
      .staticMethod("formatMoney",
                    [](rt::Args a) {
                      return rt::Dynamic(S::formatMoney(number(a, 0), flag(a, 1, true), flag(a, 2, true)));
                    })
      .staticMethod("formatBytes",
                    [](rt::Args a) { return rt::Dynamic(S::formatBytes(number(a, 0), value<int32_t>(a, 1, 2))); })
      .staticMethod("filterDigits", [](rt::Args a) { return rt::Dynamic(S::filterDigits(textOr(a, 0))); })
      .staticMethod("htmlFormat",
                    [](rt::Args a) {
                      // The colour goes through text, not textOr, so one left out arrives as null
                      // and gets the helper's own default colour.
                      return rt::Dynamic(S::htmlFormat(textOr(a, 0), value<int32_t>(a, 1, 12), text(a, 2),
                                                       flag(a, 3), flag(a, 4), flag(a, 5)));
                    })
      .staticMethod("getClassName",
                    [](rt::Args a) {
                      // The size test comes first because a[0] must not be read from an empty
                      // argument list.
                      return optionalText(S::getClassName(a.empty() ? rt::Dynamic() : a[0], flag(a, 1, false)));
                    })
      .staticMethod("getEnumName",
                    [](rt::Args a) {
                      // An enumeration is named by its path; its values are
                      // plain numbers that do not know their enumeration.
                      const rt::EnumInfo* type = given(a, 0) && a[0].isString() ? rt::Type::resolveEnum(a[0].asString())
                                                                                : nullptr;
                      return optionalText(S::getEnumName(type, flag(a, 1, false)));
                    })
      .staticMethod("formatPackage",
                    [](rt::Args a) { return optionalText(S::formatPackage(text(a, 0), flag(a, 1, false))); })
      .staticMethod("sameClassName",
                    [](rt::Args a) {
                      const rt::Dynamic none;
                      // A missing side is compared as a null value, so a call without arguments
                      // compares two null names and gives true. Here `simple` defaults to true,
                      // unlike in getClassName.
                      return rt::Dynamic(S::sameClassName(a.size() > 0 ? a[0] : none, a.size() > 1 ? a[1] : none,
                                                          flag(a, 2, true)));
                    })
      .staticMethod("getHost", [](rt::Args a) { return rt::Dynamic(S::getHost(textOr(a, 0))); })
      .staticMethod("getDomain", [](rt::Args a) { return rt::Dynamic(S::getDomain(textOr(a, 0))); })
      .staticMethod("toIntArray", [](rt::Args a) { return optionalArray(S::toIntArray(text(a, 0))); })
      .staticMethod("toFloatArray", [](rt::Args a) { return optionalArray(S::toFloatArray(text(a, 0))); })
      .staticMethod("arrayToCSV",
                    [](rt::Args a) {
                      auto data = given(a, 0) ? rt::fromDynamic<std::vector<int32_t>>(a[0]) : std::vector<int32_t>();
                      // A width left out is 0, which gives no rows, so scripts have to pass one.
                      return rt::Dynamic(S::arrayToCSV(data, value<int32_t>(a, 1, 0), flag(a, 2, false)));
                    })
      .staticMethod("bitmapToCSV",
                    [](rt::Args a) {
                      auto bitmap = object<display::BitmapData>(a, 0);
                      // Capturing by reference is fine because withColours runs the function
                      // before it returns, while `bitmap` and the arguments still exist.
                      return withColours(a, 3, [&](std::vector<BkColor>* colours) {
                        return S::bitmapToCSV(bitmap, flag(a, 1), value<int32_t>(a, 2, 1), colours);
                      });
                    })
      .staticMethod("imageToCSV",
                    [](rt::Args a) {
                      // Resolved once, before the colours are handled; a class argument is
                      // instantiated at this point.
                      BkGraphicAsset image = imageArg(a, 0);
                      return withColours(a, 3, [&](std::vector<BkColor>* colours) {
                        return S::imageToCSV(image, flag(a, 1), value<int32_t>(a, 2, 1), colours);
                      });
                    })
      .staticMethod("getDebugString", [](rt::Args a) { return rt::Dynamic(S::getDebugString(pairsArg(a, 0))); })
      .staticMethod("sortAlphabetically",
                    [](rt::Args a) {
                      if (!given(a, 0) || !a[0].isArray()) return rt::Dynamic();
                      // Sorting works on a typed copy, which is then written back over the
                      // script's array.
                      auto list = rt::fromDynamic<std::vector<std::string>>(a[0]);
                      S::sortAlphabetically(list);
                      auto& items = a[0].asArray()->items;  // the same array, sorted in place
                      // Every element is text afterwards, whatever it was before.
                      for (size_t i = 0; i < list.size(); ++i) items[i] = rt::Dynamic(list[i]);
                      // Returns the argument itself, as the typed version returns its own list, so
                      // calls can be chained.
                      return a[0];
                    })
      .staticMethod("isNullOrEmpty", [](rt::Args a) { return rt::Dynamic(S::isNullOrEmpty(text(a, 0))); })
      .staticMethod("contains", [](rt::Args a) { return rt::Dynamic(S::contains(textOr(a, 0), textOr(a, 1))); })
      .staticMethod("remove", [](rt::Args a) { return rt::Dynamic(S::remove(textOr(a, 0), textOr(a, 1))); })
      .staticMethod("insert", [](rt::Args a) {
        // With the index left out the insertion goes to the front.
        return rt::Dynamic(S::insert(textOr(a, 0), value<int32_t>(a, 1, 0), textOr(a, 2)));
      });
}

}  // namespace brindlekit
