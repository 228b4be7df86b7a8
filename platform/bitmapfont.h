#pragma once

// The built-in bitmap font behind ofDrawBitmapString: 8 × 13 pixel glyphs from
// the public-domain console font Lat15-Fixed13, compiled in at build time. It
// covers printable ASCII and Latin-1; other code points draw a fallback glyph.
//
// Geometry of a string anchored at (x, y), in window pixels, y downwards: y is
// the first line's baseline. A glyph cell spans x to x + 8 and y - 11 to y + 2:
// eleven rows above the baseline, two (descenders) below it. Glyphs advance 8
// pixels; each line feed starts a new line 16 pixels lower at x again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"

constexpr int ofBitmapGlyphWidth = 8;
constexpr int ofBitmapGlyphHeight = 13;
constexpr int ofBitmapGlyphAscent = 11;  // rows above the baseline
constexpr int ofBitmapLineHeight = 16;

// One glyph's rows, top first; bit 7 of a row is its leftmost pixel.
using ofBitmapGlyphRows = std::array<uint8_t, ofBitmapGlyphHeight>;

// The glyph of a code point, or the fallback glyph when the font has none.
ofBitmapGlyphRows ofBitmapGlyph(uint32_t codepoint);

// The code points of UTF-8 text; each byte of a malformed sequence gives the
// fallback code point U+FFFD.
std::vector<uint32_t> ofDecodeUtf8(const std::string& text);

// The top-left corner of every inked pixel of the text anchored at (x, y): the
// 1 × 1 squares that a renderer fills in the current colour.
std::vector<ofVec2> ofBitmapStringPixels(const std::string& text, float x, float y);

// Width in pixels of the widest line.
float ofBitmapStringWidth(const std::string& text);
