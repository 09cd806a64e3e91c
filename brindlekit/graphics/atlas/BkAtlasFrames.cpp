/*
 * Turns a graphic and a text or JSON description into one collection of named frames. The text
 * formats share one path: the source is resolved to a cached graphic, an existing collection is
 * looked up, the text is parsed into plain records, and the records become frames. The parsed-JSON
 * overload follows the same order without the text step. Lookup comes before parsing, so a second
 * request for a graphic ignores its description, even if that differs from the first. Bordered
 * variants are derived from a finished collection and found again by their summed border.
 */
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkSparrowReader.h"
#include "brindlekit/graphics/atlas/BkSpriteSheetPackerReader.h"
#include "brindlekit/graphics/atlas/BkTexturePackerJsonReader.h"
#include "brindlekit/graphics/atlas/BkTexturePackerXmlReader.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "host/Assets.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// Borders are doubles, so each axis is compared within EPSILON; a difference of exactly EPSILON
// still counts as equal.
bool sameBorder(const BkPoint& a, const BkPoint& b) {
  return std::abs(a.x() - b.x()) <= BkFramesCollection::EPSILON &&
         std::abs(a.y() - b.y()) <= BkFramesCollection::EPSILON;
}

// A description that names a text asset is replaced by that asset's text.
std::string resolveText(const std::string& description) {
  // The text is tried as an asset id first; only when no text asset has that id is it taken as the
  // description itself.
  if (host::Assets::exists(description, host::AssetType::TEXT)) return host::Assets::getText(description);
  return description;
}

}  // namespace

BkAtlasFrames::BkAtlasFrames(rt::Ref<BkGraphic> parent, rt::Ref<BkPoint> border)
    : BkFramesCollection(std::move(parent), BkFrameCollectionType::ATLAS, std::move(border)) {}

rt::Ref<BkAtlasFrames> BkAtlasFrames::findFrame(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkPoint> border) {
  if (!graphic) return nullptr;
  // No border means the zero border, so a plain lookup never returns a collection made by
  // addBorder with a nonzero sum.
  rt::Ref<BkPoint> wanted = border ? border : BkPoint::weak(0, 0);
  rt::Ref<BkAtlasFrames> found;
  for (const auto& collection : graphic->getFramesCollections(BkFrameCollectionType::ATLAS)) {
    auto atlas = rt::dynamicCast<BkAtlasFrames>(collection);
    if (atlas && atlas->border && sameBorder(*atlas->border, *wanted)) {
      found = atlas;
      break;
    }
  }
  // The wanted border is compared by value and handed back only once the search is over.
  wanted->putWeak();
  return found;
}

rt::Ref<BkGraphic> BkAtlasFrames::graphicOf(const BkGraphicAsset& source) {
  // Null for an empty source or while the bitmap cache does not exist; the callers pass that null
  // on instead of throwing.
  if (source.isNull() || !BkG::bitmap) return nullptr;
  return BkG::bitmap->add(source);
}

// Every format ends here, so a record must already use the frame conventions: offsets from the top
// left, angle 0, 90 or -90.
void BkAtlasFrames::addRecord(const BkAtlasRecord& record) {
  addAtlasFrame(BkRect::get(record.x, record.y, record.width, record.height),
                BkPoint::get(record.sourceWidth, record.sourceHeight), BkPoint::get(record.offsetX, record.offsetY),
                record.name, record.angle, record.flipX, record.flipY);
}

// Call this only with completely parsed records and after findFrame found nothing, because it
// makes a new collection without looking for an existing one.
rt::Ref<BkAtlasFrames> BkAtlasFrames::fromRecords(const rt::Ref<BkGraphic>& graphic, const BkAtlasRecords& records) {
  auto frames = rt::make<BkAtlasFrames>(graphic);
  frames->frames.reserve(records.size());
  for (const BkAtlasRecord& record : records) frames->addRecord(record);
  return frames;
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::read(const BkGraphicAsset& source, const Description& description,
                                           const Reader& reader) {
  rt::Ref<BkGraphic> graphic = graphicOf(source);
  if (!graphic) return nullptr;
  // This test comes before the one for a null description, so callers may pass no description once
  // the graphic has its collection.
  if (auto existing = findFrame(graphic)) return existing;
  if (!description) return nullptr;
  // Parsed in full before the collection exists: an error leaves nothing registered.
  const bool named = host::Assets::exists(*description, host::AssetType::TEXT);
  // Messages name the asset id when there is one; otherwise they name the graphic's key, so that a
  // whole inline description does not end up in the error text.
  const std::string origin = named ? *description : "of graphic \"" + graphic->key.value_or("") + "\"";
  BkAtlasRecords records;
  try {
    records = reader(resolveText(*description), origin);
  } catch (const rt::Error& error) {
    // Parser errors know only the text, so the origin is put in front here. Other exception types
    // pass through unchanged.
    throw rt::Error("Cannot read the atlas " + origin + ": " + error.message());
  }
  return fromRecords(graphic, records);
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromSparrow(const BkGraphicAsset& source, const Description& description) {
  // Of the text readers, this one alone also receives the origin; the others rely on the prefix
  // that read() adds to errors.
  return read(source, description, [](std::string_view text, const std::string& origin) { return BkSparrowReader::read(text, origin); });
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromTexturePackerJson(const BkGraphicAsset& source,
                                                            const Description& description) {
  return read(source, description, [](std::string_view text, const std::string&) { return BkTexturePackerJsonReader::read(text); });
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromTexturePackerJson(const BkGraphicAsset& source,
                                                            const rapidjson::Value& document) {
  rt::Ref<BkGraphic> graphic = graphicOf(source);
  if (!graphic) return nullptr;
  if (auto existing = findFrame(graphic)) return existing;
  // Parsing finishes before fromRecords makes the collection, as in read(), but errors leave here
  // without an origin in front.
  BkAtlasRecords records = BkTexturePackerJsonReader::read(document);
  return fromRecords(graphic, records);
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromTexturePackerXml(const BkGraphicAsset& source,
                                                           const Description& description) {
  return read(source, description, [](std::string_view text, const std::string&) { return BkTexturePackerXmlReader::read(text); });
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromLibGdx(const BkGraphicAsset& source, const Description& description) {
  return read(source, description, [](std::string_view text, const std::string&) { return BkLibGdxReader::read(text); });
}

rt::Ref<BkAtlasFrames> BkAtlasFrames::fromSpriteSheetPacker(const BkGraphicAsset& source,
                                                            const Description& description) {
  return read(source, description, [](std::string_view text, const std::string&) { return BkSpriteSheetPackerReader::read(text); });
}

// Works on a collection that already exists, so an entry that fails to parse throws before
// anything is added, while entries added earlier stay.
void BkAtlasFrames::texturePackerHelper(const std::optional<std::string>& name, const rapidjson::Value& data,
                                        const rt::Ref<BkAtlasFrames>& collection) {
  collection->addRecord(BkTexturePackerJsonReader::readEntry(name, data));
}

rt::Ref<BkFramesCollection> BkAtlasFrames::addBorder(const rt::Ref<BkPoint>& extra) {
  // The lookup uses the total border: a collection with border (1, 1) asked for an extra (2, 0)
  // searches for (3, 1).
  rt::Ref<BkPoint> combined = BkPoint::get(border->x() + extra->x(), border->y() + extra->y());
  if (auto existing = findFrame(parent, combined)) {
    // The new point was needed only for the search, so it goes back to its pool; in the other
    // branch the new collection takes it.
    combined->put();
    extra->putWeak();
    return existing;
  }
  auto result = rt::make<BkAtlasFrames>(parent, combined);
  // Each frame gets only the extra border, while the collection is filed under the sum. The extra
  // point is released after the loop because every frame reads it.
  for (const auto& frame : frames) result->pushFrame(frame->setBorderTo(extra));
  extra->putWeak();
  return result;
}

}  // namespace brindlekit
