#include "brindlekit/graphics/atlas/BkLibGdxReader.h"

#include <algorithm>
#include <vector>

#include "brindlekit/graphics/atlas/BkAtlasText.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

constexpr size_t kLinesPerEntry = 7;

// Characters from a up to b: negative positions count as 0, both stop at the end of
// the text, and the bounds are exchanged when a is the greater.
std::string_view between(std::string_view text, long a, long b) {
  const long size = static_cast<long>(text.size());
  a = std::clamp(a, 0L, size);
  b = std::clamp(b, 0L, size);
  if (a > b) std::swap(a, b);
  return text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

long find(std::string_view text, char c) {
  size_t at = text.find(c);
  return at == std::string_view::npos ? -1 : static_cast<long>(at);
}

// A pack written with Windows line ends keeps its "\r" on every line; frame names must
// not depend on how the file was saved.
std::string_view withoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

BkAtlasRecord readEntry(const std::vector<std::string_view>& lines, size_t first) {
  BkAtlasRecord record;
  std::string name(withoutCarriageReturn(lines[first]));
  // The pack turns regions the other quarter turn from the XML and JSON formats.
  record.angle = lines[first + 1].find("true") != std::string_view::npos ? 90 : 0;

  auto xy = BkLibGdxReader::getDimensions(lines[first + 2]);
  auto size = BkLibGdxReader::getDimensions(lines[first + 3]);
  auto orig = BkLibGdxReader::getDimensions(lines[first + 4]);
  auto offset = BkLibGdxReader::getDimensions(lines[first + 5]);
  record.x = xy.x.value_or(0);
  record.y = xy.y.value_or(0);
  record.width = size.x.value_or(0);
  record.height = size.y.value_or(0);
  record.sourceWidth = orig.x.value_or(0);
  record.sourceHeight = orig.y.value_or(0);
  // The pack measures the offset from the bottom of the picture, frames from the top.
  record.offsetX = offset.x.value_or(0);
  record.offsetY = record.sourceHeight - offset.y.value_or(0) - record.height;

  auto indexPieces = BkAtlasText::split(lines[first + 6], ':');
  std::optional<int32_t> index =
      indexPieces.size() > 1 ? BkAtlasText::parseInt(indexPieces[1]) : std::nullopt;
  if (!index) {
    name += "_null";
  } else if (*index != -1) {
    name += std::string("_") + std::to_string(*index);
  }
  record.name = std::move(name);
  return record;
}

}  // namespace

BkLibGdxReader::Dimensions BkLibGdxReader::getDimensions(std::string_view line) {
  const long colon = find(line, ':');
  const long comma = find(line, ',');
  Dimensions result;
  result.x = BkAtlasText::parseInt(between(line, colon + 1, comma));
  result.y = BkAtlasText::parseInt(between(line, comma + 1, static_cast<long>(line.size())));
  return result;
}

BkAtlasRecords BkLibGdxReader::read(std::string_view text) {
  std::vector<std::string_view> lines = BkAtlasText::split(BkAtlasText::trim(text), '\n');
  const bool noSizeLine = lines.size() > 3 && lines[3].find("repeat:") != std::string_view::npos;
  const size_t header = noSizeLine ? 4 : 5;

  BkAtlasRecords records;
  if (lines.size() <= header) return records;
  const size_t body = lines.size() - header;
  if (body % kLinesPerEntry != 0) {
    throw rt::Error("libGDX pack is truncated or has more than one page: " +
                    std::to_string(body % kLinesPerEntry) + " lines after the last whole entry");
  }
  for (size_t first = header; first < lines.size(); first += kLinesPerEntry) {
    records.push_back(readEntry(lines, first));
  }
  return records;
}

}  // namespace brindlekit
