/*
 * Turns TexturePacker JSON into atlas records. Text is parsed into a document and handed to the
 * overload that takes a value; there the array and hash forms differ just in where the name comes
 * from, and both go through addEntry to readEntry. An unusable number costs one entry, which
 * addEntry traces and skips, while a missing section throws a plain rt::Error that ends the whole
 * read.
 */
#include "brindlekit/graphics/atlas/BkTexturePackerJsonReader.h"


#include "runtime/Error.h"
#include "runtime/JsonDocument.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

// A present entry with an unusable number: left out of a whole atlas.
class UnusableEntry : public rt::Error {
 public:
  using rt::Error::Error;
};

std::string describe(const std::optional<std::string>& name) {
  return name ? "\"" + *name + "\"" : std::string("without a name");
}

// The data must already be known to be a JSON object, which readEntry checks first, because
// rapidjson's FindMember requires one.
const rapidjson::Value& object(const rapidjson::Value& data, const char* key,
                               const std::optional<std::string>& name) {
  auto found = data.FindMember(key);
  if (found == data.MemberEnd() || !found->value.IsObject()) {
    throw rt::Error("TexturePacker frame " + describe(name) + " is missing \"" + key + "\"");
  }
  return found->value;
}

// An absent number counts as 0; a value of another kind is a damaged entry.
double number(const rapidjson::Value& data, const char* key, const std::optional<std::string>& name) {
  auto found = data.FindMember(key);
  if (found == data.MemberEnd() || found->value.IsNull()) return 0;
  if (!found->value.IsNumber()) {
    throw UnusableEntry("TexturePacker frame " + describe(name) + " has a non-numeric \"" + key + "\"");
  }
  return found->value.GetDouble();
}

bool rotatedFlag(const rapidjson::Value& data) {
  auto found = data.FindMember("rotated");
  // The flag counts when it is the JSON value true; the string "true" or the number 1 leaves the
  // entry upright.
  return found != data.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

std::optional<std::string> filename(const rapidjson::Value& element) {
  // An element that is no object gets no name here, and readEntry then reports it.
  if (!element.IsObject()) return std::nullopt;
  auto found = element.FindMember("filename");
  if (found == element.MemberEnd() || !found->value.IsString()) return std::nullopt;
  return std::string(found->value.GetString(), found->value.GetStringLength());
}

}  // namespace

// A direct caller gets the error for an unusable number too, since the skipping happens in
// addEntry.
BkAtlasRecord BkTexturePackerJsonReader::readEntry(const std::optional<std::string>& name,
                                                   const rapidjson::Value& data) {
  if (!data.IsObject()) throw rt::Error("TexturePacker frame " + describe(name) + " is not an object");
  const rapidjson::Value& frame = object(data, "frame", name);
  const rapidjson::Value& sourceSize = object(data, "sourceSize", name);
  const rapidjson::Value& spriteSourceSize = object(data, "spriteSourceSize", name);

  BkAtlasRecord record;
  record.name = name;
  const bool rotated = rotatedFlag(data);
  record.x = number(frame, "x", name);
  record.y = number(frame, "y", name);
  // A turned entry's "w" and "h" describe the upright picture; the stored region is turned.
  const double w = number(frame, "w", name);
  const double h = number(frame, "h", name);
  // A turned entry with w 30 and h 50 takes up 50 by 30 in the atlas, and the angle of -90 tells
  // the frame to turn it back.
  record.width = rotated ? h : w;
  record.height = rotated ? w : h;
  record.angle = rotated ? -90 : 0;
  record.sourceWidth = number(sourceSize, "w", name);
  record.sourceHeight = number(sourceSize, "h", name);
  // The position inside the untrimmed picture is taken with its sign as it stands.
  record.offsetX = number(spriteSourceSize, "x", name);
  record.offsetY = number(spriteSourceSize, "y", name);
  return record;
}

namespace {

void addEntry(BkAtlasRecords& records, const std::optional<std::string>& name, const rapidjson::Value& data) {
  try {
    // The record is added after readEntry has returned, so a skipped entry leaves nothing behind.
    records.push_back(BkTexturePackerJsonReader::readEntry(name, data));
  } catch (const UnusableEntry& skipped) {
    RT_TRACE("Atlas: " + skipped.message() + "; that frame is left out");
  }
}

}  // namespace

BkAtlasRecords BkTexturePackerJsonReader::read(const rapidjson::Value& document) {
  BkAtlasRecords records;
  // A document of another kind, such as an array or null, gives an empty list instead of an error.
  if (!document.IsObject()) return records;
  auto frames = document.FindMember("frames");
  if (frames == document.MemberEnd()) return records;
  if (frames->value.IsArray()) {
    for (const rapidjson::Value& element : frames->value.GetArray()) {
      addEntry(records, filename(element), element);
    }
  } else if (frames->value.IsObject()) {
    for (const auto& member : frames->value.GetObject()) {
      // Built with the length, so a name containing a zero character is kept whole.
      std::string name(member.name.GetString(), member.name.GetStringLength());
      addEntry(records, name, member.value);
    }
  }
  return records;
}

BkAtlasRecords BkTexturePackerJsonReader::read(std::string_view json) {
  rapidjson::Document document;
  try {
    rt::JsonDocument::parse(json, document);
  } catch (const rt::Error& error) {
    // Puts the format in front of the parser's message, so the caller can tell which kind of data
    // failed.
    throw rt::Error("Invalid JSON atlas: " + error.message());
  }
  return read(static_cast<const rapidjson::Value&>(document));
}

}  // namespace brindlekit
