#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bitmapfont.h"

namespace {
using PixelSet = std::set<std::pair<float, float>>;

// The set also merges repeated pixels, so a pixel listed twice goes unnoticed.
PixelSet pixelsOf(const std::string& text, float x, float y) {
    PixelSet set;
    for (const ofVec2& p : ofBitmapStringPixels(text, x, y)) set.insert({p.x, p.y});
    return set;
}

// U+FFFF is no character, so its rows serve as the sample of what the font draws for a code it
// lacks.
const ofBitmapGlyphRows fallback = ofBitmapGlyph(0xFFFF);

bool hasInk(const ofBitmapGlyphRows& rows) {
    return std::any_of(rows.begin(), rows.end(), [](uint8_t r) { return r != 0; });
}
}  // namespace

TEST(BitmapFont, PrintableAsciiAndLatin1HaveTheirOwnGlyphs) {
    for (uint32_t code = 0x21; code <= 0xFF; ++code) {
        if (code >= 0x7F && code <= 0xA0) continue;  // DEL, the C1 controls, no-break space
        SCOPED_TRACE(code);
        EXPECT_TRUE(hasInk(ofBitmapGlyph(code)));
        EXPECT_NE(ofBitmapGlyph(code), fallback);
    }
    // The space is checked apart from the loop because its glyph is blank, yet still counts as a
    // glyph of its own.
    EXPECT_FALSE(hasInk(ofBitmapGlyph(' ')));
    EXPECT_NE(ofBitmapGlyph('a'), ofBitmapGlyph('b'));
}

TEST(BitmapFont, CharactersTheFontLacksDrawTheFallback) {
    EXPECT_TRUE(hasInk(fallback));
    for (uint32_t code : {0x01u, 0x1Fu, 0x0100u, 0x4E2Du, 0x1F600u}) EXPECT_EQ(ofBitmapGlyph(code), fallback) << code;
}

TEST(BitmapFont, GlyphsSitOnTheBaselineAndDescendersGoBelow) {
    struct Case {
        const char* text;
        float top, bottom;  // first and last inked pixel row, baseline at y = 100
    };
    // The baseline row itself counts as below the letters: A fills rows 91 to 99 and stops just
    // above y = 100, while g reaches row 101 with its descender.
    for (const Case c : {Case{"A", 91, 99}, Case{"H", 91, 99}, Case{"g", 94, 101}, Case{"_", 100, 100}}) {
        SCOPED_TRACE(c.text);
        const std::vector<ofVec2> pixels = ofBitmapStringPixels(c.text, 0, 100);
        // An empty list would give end iterators from minmax_element, and reading through them is
        // undefined.
        ASSERT_FALSE(pixels.empty());
        auto [low, high] = std::minmax_element(pixels.begin(), pixels.end(),
                                               [](const ofVec2& a, const ofVec2& b) { return a.y < b.y; });
        EXPECT_EQ(low->y, c.top);
        EXPECT_EQ(high->y, c.bottom);
        for (const ofVec2& p : pixels) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, ofBitmapGlyphWidth);
        }
    }
}

TEST(BitmapFont, GlyphsAdvanceEightPixelsAndLineFeedsReturnToTheAnchor) {
    PixelSet expected = pixelsOf("ab", 500, 50);
    // The x is 500 + 8 for the space and the y is 50 + 16 for one line feed.
    expected.merge(pixelsOf("c", 508, 66));  // line 2, after one leading space
    expected.merge(pixelsOf("d", 500, 82));
    EXPECT_EQ(pixelsOf("ab\n c\nd", 500, 50), expected);
    EXPECT_EQ(pixelsOf("ab", 500, 50), [] {
        PixelSet both = pixelsOf("a", 500, 50);
        both.merge(pixelsOf("b", 508, 50));
        return both;
    }());
}

TEST(BitmapFont, WidthIsTheWidestLine) {
    EXPECT_EQ(ofBitmapStringWidth(""), 0);
    EXPECT_EQ(ofBitmapStringWidth("440"), 24);
    // The middle line is the widest: 23 characters of text plus the space at each end, and both
    // spaces count.
    EXPECT_EQ(ofBitmapStringWidth("press 1 for wobbly bass\n press 2 for guitar buzz \n press 3 for hum"), 25 * 8);
    // Five bytes but three characters, so counting bytes would give 40.
    EXPECT_EQ(ofBitmapStringWidth("\xC3\xA9t\xC3\xA9"), 24);  // "été": three glyphs
}

TEST(BitmapFont, Utf8DecodesAndMalformedBytesBecomeReplacements) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> codes;
    };
    // In the malformed cases each rejected byte gives one U+FFFD and decoding goes on with the
    // next byte, so the z after a broken sequence survives. A valid sequence joins its payload
    // bits: E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
    const Case cases[] = {
        {"ascii", "Az", {'A', 'z'}},
        {"latin-1", "\xC3\xA9\xC3\xBF", {0xE9, 0xFF}},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0x1F600}},
        {"lone continuation", "a\x80z", {'a', 0xFFFD, 'z'}},
        {"truncated", "\xC3", {0xFFFD}},
        {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}},
        {"overlong three bytes", "\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"broken then ascii", "\xE2\x82z", {0xFFFD, 0xFFFD, 'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(ofDecodeUtf8(c.text), c.codes) << c.what;
}
