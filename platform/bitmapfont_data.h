#pragma once

// The glyph table that platform/tools/psf_glyphs.py generates into the build tree
// from the console font. Read through bitmapfont.h only.

// 13 rows per glyph, top row first, one byte per row, most significant bit the
// leftmost pixel. Indexed by code point; code points the font lacks hold the
// fallback glyph.
extern const unsigned char ofBitmapFontGlyphs[256][13];
extern const unsigned char ofBitmapFontFallback[13];
