#pragma once
// A small strike (bitmap) font in BDF text form: one 16 x 16 glyph "H" whose
// rows of 1-bit pixels are two bytes each.
namespace displaytest {

// A one-bit strike font: each glyph row is one byte for eight pixels, so a
// renderer that reads a byte per pixel runs past the glyph's buffer.
inline constexpr char kBlockBdf[] = R"(STARTFONT 2.1
FONT -misc-block-medium-r-normal--16-160-72-72-c-160-iso10646-1
SIZE 16 72 72
FONTBOUNDINGBOX 16 16 0 -2
STARTPROPERTIES 4
PIXEL_SIZE 16
FONT_ASCENT 14
FONT_DESCENT 2
DEFAULT_CHAR 72
ENDPROPERTIES
CHARS 1
STARTCHAR H
ENCODING 72
SWIDTH 1000 0
DWIDTH 16 0
BBX 16 16 0 -2
BITMAP
FFFF
FFFF
C003
C003
C003
C003
FFFF
FFFF
FFFF
FFFF
C003
C003
C003
C003
FFFF
FFFF
ENDCHAR
ENDFONT
)";

}  // namespace displaytest
