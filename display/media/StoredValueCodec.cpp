/*
 * Turns a dynamic value into a tree that plain JSON can carry, and rebuilds the value from the
 * parsed tree. Both directions recurse through containers, building new ones and leaving the given
 * ones unchanged. Encoding keeps a stack of the containers it is inside, to refuse cycles and
 * excessive depth; decoding keeps no state, tries a one-field object as a marker first and falls
 * back to reading it as plain fields.
 */
#include "display/media/StoredValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/StringMap.h"

namespace display {

namespace {

constexpr const char kMap[] = "$map";
constexpr const char kFloat[] = "$float";
constexpr const char kObject[] = "$object";

// An object whose single field has one of these names is ambiguous in the file, so encodeObject()
// wraps it and decode() tries it as a marker. A new marker has to be added both here and in
// decodeMarker().
bool isMarkerName(std::string_view name) { return name == kMap || name == kFloat || name == kObject; }

// Whether plain JSON would bring this Float back as something else.
bool needsFloatMarker(double d) { return !std::isfinite(d) || d == std::trunc(d); }

// to_chars without a format writes the shortest text that reads back as the same double: 2.0 gives
// "2" and -0.0 gives "-0". That takes at most 24 characters, so the buffer cannot run out and the
// error is not looked at.
std::string floatText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, end);
}

std::optional<double> floatFromText(std::string_view text) {
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "2x" parses as 2 but stops before the x, so it is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

rt::Dynamic marker(const char* name, rt::Dynamic content) {
  auto object = rt::make<rt::AnonObject>();
  object->set(name, std::move(content));
  return rt::Dynamic(object);
}

class Encoder {
 public:
  rt::Dynamic encode(const rt::Dynamic& value) {
    switch (value.kind()) {
      case rt::Dynamic::Kind::Float: {
        const double d = value.toFloat();
        // 0.5 passes through as it is, while 2.0 becomes {"$float": "2"}.
        return needsFloatMarker(d) ? marker(kFloat, floatText(d)) : value;
      }
      case rt::Dynamic::Kind::Array: return encodeArray(*value.asArray());
      case rt::Dynamic::Kind::Object: return encodeObject(*value.asObject());
      case rt::Dynamic::Kind::Map: return marker(kMap, encodeMap(*value.asMap()));
      default: return value;  // the JSON writer handles (or refuses) the rest
    }
  }

 private:
  void enter(const rt::Object* container) {
    // The stack holds just the containers around the current one, so its size is the nesting
    // depth. If kMaxDepth were 100, fifty nested containers would pass and the fifty-first would
    // throw.
    if (open_.size() >= rt::Json::kMaxDepth / 2) {
      throw rt::Error("Cannot store data nested deeper than " + std::to_string(rt::Json::kMaxDepth / 2) + " levels");
    }
    // Siblings have already left the stack, so a container reached through two of them is
    // accepted, written out twice and read back as two separate objects.
    for (const rt::Object* open : open_) {
      if (open == container) throw rt::Error("Cannot store a structure that contains itself");
    }
    open_.push_back(container);
  }
  // Skipped when a nested encode throws, which does no harm because each top-level call uses an
  // Encoder of its own.
  void leave() { open_.pop_back(); }

  rt::Dynamic encodeArray(const rt::DynamicArray& array) {
    enter(&array);
    auto out = rt::make<rt::DynamicArray>();
    out->items.reserve(array.items.size());
    for (const rt::Dynamic& item : array.items) out->items.push_back(encode(item));
    leave();
    return rt::Dynamic(out);
  }

  rt::Dynamic encodeObject(const rt::AnonObject& object) {
    enter(&object);
    auto out = rt::make<rt::AnonObject>();
    for (const auto& [name, field] : object.fields()) out->set(name, encode(field));
    leave();
    // {"$map": 1} is an ordinary object here and becomes {"$object": {"$map": 1}}; unwrapped, it
    // would be tried as a string map when read.
    const bool looksLikeMarker = object.size() == 1 && isMarkerName(object.fields().front().first);
    return looksLikeMarker ? marker(kObject, rt::Dynamic(out)) : rt::Dynamic(out);
  }

  // The result needs no check for looking like a marker, even if its one key is "$map", because
  // decodeMarker() reads the fields directly and does not pass the object itself to decode().
  rt::Dynamic encodeMap(const rt::StringMap& map) {
    enter(&map);
    auto out = rt::make<rt::AnonObject>();
    for (const auto& [key, entry] : map.entries) out->set(key, encode(entry));
    leave();
    return rt::Dynamic(out);
  }

  // Each marker adds a level in the file, so half the reader's depth is the
  // most a value may nest.
  std::vector<const rt::Object*> open_;
};

rt::Dynamic decodeFields(const rt::AnonObject& object) {
  auto out = rt::make<rt::AnonObject>();
  for (const auto& [name, field] : object.fields()) out->set(name, StoredValueCodec::decode(field));
  return rt::Dynamic(out);
}

// An empty result means the content does not fit the marker, as in {"$float": 3} where the content
// is no string; decode() then keeps the object as plain fields.
std::optional<rt::Dynamic> decodeMarker(const std::string& name, const rt::Dynamic& content) {
  if (name == kFloat && content.isString()) {
    if (auto d = floatFromText(content.asString())) return rt::Dynamic(*d);
  } else if (name == kMap && content.isObject()) {
    auto map = rt::make<rt::StringMap>();
    for (const auto& [key, entry] : content.asObject()->fields()) map->set(key, StoredValueCodec::decode(entry));
    return rt::Dynamic(map);
  } else if (name == kObject && content.isObject()) {
    // Reads the fields without testing the object for a marker again, so {"$object": {"$map": 1}}
    // comes back as {"$map": 1}.
    return decodeFields(*content.asObject());
  }
  return std::nullopt;
}

}  // namespace

rt::Dynamic StoredValueCodec::encode(const rt::Dynamic& value) { return Encoder().encode(value); }

rt::Dynamic StoredValueCodec::decode(const rt::Dynamic& value) {
  if (value.isArray()) {
    auto out = rt::make<rt::DynamicArray>();
    for (const rt::Dynamic& item : value.asArray()->items) out->items.push_back(decode(item));
    return rt::Dynamic(out);
  }
  if (!value.isObject()) return value;
  const rt::AnonObject& object = *value.asObject();
  if (object.size() == 1 && isMarkerName(object.fields().front().first)) {
    if (auto decoded = decodeMarker(object.fields().front().first, object.fields().front().second)) return *decoded;
  }
  return decodeFields(object);
}

}  // namespace display
