/*
 * Turns UTF-8 text into the pixels and width of fixed-cell bitmap text. Decoding comes first and
 * yields one code point per glyph; a shared walk then assigns each a column and line, and both
 * measuring and pixel placement use that walk, so they agree on the layout. Malformed input never
 * fails: it becomes replacement characters, which take up cells like any other glyph.
 */
#include "bitmapfont.h"

#include <algorithm>
#include <cstring>

#include "bitmapfont_data.h"

namespace {
constexpr uint32_t replacementCharacter = 0xFFFD;

// Length of the UTF-8 sequence that starts with this byte, 0 if none can.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only code points past
    // U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Decoded {
    uint32_t code = 0;
    int length = 0;  // bytes taken; 0 when the sequence is malformed
};

Decoded decodeAt(const std::string& text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = sequenceLength(lead);
    // The length check comes before any continuation byte is read, so a sequence cut off by the
    // end of the text is malformed.
    if (length == 0 || at + length > text.size()) return {};
    if (length == 1) return {lead, 1};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9, 0xC3 gives 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) return {};
        code = (code << 6) | (byte & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are malformed.
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {code, length};
}

// Calls visit(codepoint, column, line) for every glyph; line feeds only move on.
template <typename Visit>
void forEachGlyph(const std::string& text, Visit&& visit) {
    int column = 0, line = 0;
    for (uint32_t code : ofDecodeUtf8(text)) {
        if (code == '\n') {
            column = 0;
            ++line;
            continue;
        }
        visit(code, column++, line);
    }
}
}  // namespace

ofBitmapGlyphRows ofBitmapGlyph(uint32_t codepoint) {
    ofBitmapGlyphRows rows;
    const unsigned char* source = codepoint < 256 ? ofBitmapFontGlyphs[codepoint] : ofBitmapFontFallback;
    std::memcpy(rows.data(), source, rows.size());
    return rows;
}

std::vector<uint32_t> ofDecodeUtf8(const std::string& text) {
    std::vector<uint32_t> codes;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = decodeAt(text, at);
        codes.push_back(decoded.length ? decoded.code : replacementCharacter);
        // After a malformed sequence only one byte is skipped, so a valid character right behind
        // it still decodes and the loop always advances.
        at += decoded.length ? decoded.length : 1;
    }
    return codes;
}

std::vector<ofVec2> ofBitmapStringPixels(const std::string& text, float x, float y) {
    std::vector<ofVec2> pixels;
    forEachGlyph(text, [&](uint32_t code, int column, int line) {
        const float left = x + static_cast<float>(column * ofBitmapGlyphWidth);
        const float top = y + static_cast<float>(line * ofBitmapLineHeight - ofBitmapGlyphAscent);
        const ofBitmapGlyphRows rows = ofBitmapGlyph(code);
        for (int row = 0; row < ofBitmapGlyphHeight; ++row) {
            for (int bit = 0; bit < ofBitmapGlyphWidth; ++bit) {
                if (rows[row] & (0x80 >> bit)) pixels.push_back({left + bit, top + row});
            }
        }
    });
    return pixels;
}

float ofBitmapStringWidth(const std::string& text) {
    int widest = 0;
    // Columns count from 0, hence the + 1; text without glyphs measures 0.
    forEachGlyph(text, [&](uint32_t, int column, int) { widest = std::max(widest, column + 1); });
    return static_cast<float>(widest * ofBitmapGlyphWidth);
}
