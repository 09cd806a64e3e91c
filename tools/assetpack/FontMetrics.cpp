/*
 * Patches a copy of the font's bytes in place, so table offsets and lengths stay as they were.
 * withLineMetrics finds the tables through tablesOf, scales the two fractions to font units and
 * writes them to "hhea" and, when it is long enough, "OS/2". The checksums come last, because they
 * cover the bytes just changed.
 */
#include "tools/assetpack/FontMetrics.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

namespace assetpack {

namespace {

struct Table {
  size_t record = 0;  // where its entry of the table directory starts
  size_t offset = 0;
  size_t length = 0;
};

uint32_t read16(const std::string& bytes, size_t at) {
  if (at + 2 > bytes.size()) throw std::runtime_error("font file cut short");
  return (static_cast<uint8_t>(bytes[at]) << 8) | static_cast<uint8_t>(bytes[at + 1]);
}

uint32_t read32(const std::string& bytes, size_t at) { return (read16(bytes, at) << 16) | read16(bytes, at + 2); }

// Stores the low 16 bits, high byte first, so a negative value lands in two's complement: -200
// becomes 0xFF38.
void write16(std::string& bytes, size_t at, int value) {
  const auto v = static_cast<uint16_t>(value);
  bytes[at] = static_cast<char>(v >> 8);
  bytes[at + 1] = static_cast<char>(v & 0xFF);
}

void write32(std::string& bytes, size_t at, uint32_t value) {
  write16(bytes, at, static_cast<int>(value >> 16));
  write16(bytes, at + 2, static_cast<int>(value & 0xFFFF));
}

// The sum of the big-endian 32-bit words of a range, the last one padded with zeros.
uint32_t checksum(const std::string& bytes, size_t offset, size_t length) {
  // Unsigned overflow wraps, as the font format's checksum expects. A length of 6 gives two words,
  // the second being two real bytes and two zeros.
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) {
      const size_t at = offset + i + k;
      word = (word << 8) | (i + k < length && at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0);
    }
    sum += word;
  }
  return sum;
}

std::map<std::string, Table> tablesOf(const std::string& bytes) {
  std::map<std::string, Table> tables;
  const uint32_t count = read16(bytes, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 12 + 16 * i;
    read32(bytes, record + 12);  // the whole record is there
    Table table{record, read32(bytes, record + 8), read32(bytes, record + 12)};
    if (table.offset + table.length > bytes.size()) throw std::runtime_error("font table outside the file");
    tables[bytes.substr(record, 4)] = table;
  }
  return tables;
}

}  // namespace

std::string withLineMetrics(const std::string& font, double ascent, double descent) {
  std::string bytes = font;
  auto tables = tablesOf(bytes);
  if (!tables.count("head") || !tables.count("hhea")) throw std::runtime_error("font without head or hhea table");
  const Table head = tables["head"];
  const double unitsPerEm = read16(bytes, head.offset + 18);
  // Font units are whole numbers: 0.9 of a 2048-unit em is 1843.2, stored as 1843.
  const int up = static_cast<int>(std::lround(ascent * unitsPerEm));
  const int down = static_cast<int>(std::lround(descent * unitsPerEm));

  const Table hhea = tables["hhea"];
  write16(bytes, hhea.offset + 4, up);
  write16(bytes, hhea.offset + 6, -down);
  write16(bytes, hhea.offset + 8, 0);
  // The last field written below takes bytes 76 and 77, hence the 78; a shorter table is left
  // alone.
  if (tables.count("OS/2") && tables["OS/2"].length >= 78) {
    const size_t os2 = tables["OS/2"].offset;
    write16(bytes, os2 + 68, up);
    write16(bytes, os2 + 70, -down);
    write16(bytes, os2 + 72, 0);
    write16(bytes, os2 + 74, up);
    // Unlike the descents above, this one is stored as a positive distance.
    write16(bytes, os2 + 76, down);
  }
  // Table checksums, then the whole file's adjustment in "head".
  write32(bytes, head.offset + 8, 0);
  for (const auto& [tag, table] : tables) write32(bytes, table.record + 4, checksum(bytes, table.offset, table.length));
  // Must follow the loop, since the table checksums it wrote are part of this sum.
  write32(bytes, head.offset + 8, 0xB1B0AFBAu - checksum(bytes, 0, bytes.size()));
  return bytes;
}

}  // namespace assetpack
