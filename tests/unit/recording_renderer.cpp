/*
 * Turns each drawing call into an entry at the end of one list, stamped with the style in force at
 * that moment, and searches that list for strings. The draw methods get their entry from record
 * and then fill in the fields that belong to its kind.
 */
#include "recording_renderer.h"

#include <algorithm>
#include <iterator>

std::vector<ofRecordedDraw> ofRecordingRenderer::strings() const {
    std::vector<ofRecordedDraw> found;
    std::copy_if(operations.begin(), operations.end(), std::back_inserter(found),
                 [](const ofRecordedDraw& op) { return op.kind == ofRecordedDraw::BitmapString; });
    return found;
}

const ofRecordedDraw* ofRecordingRenderer::findString(const std::string& text) const {
    auto it = std::find_if(operations.begin(), operations.end(), [&](const ofRecordedDraw& op) {
        return op.kind == ofRecordedDraw::BitmapString && op.text == text;
    });
    // The pointer leads into the list itself, so recording another operation may invalidate it.
    return it == operations.end() ? nullptr : &*it;
}

// The style is copied, so later style changes leave the entry alone. Use the returned reference
// before recording again, since growing the list may move its entries.
ofRecordedDraw& ofRecordingRenderer::record(ofRecordedDraw::Kind kind) {
    ofRecordedDraw& op = operations.emplace_back();
    op.kind = kind;
    op.style = style;
    return op;
}

void ofRecordingRenderer::clear() { record(ofRecordedDraw::Clear).background = background; }

void ofRecordingRenderer::drawShape(const std::vector<ofVec2>& points, bool close) {
    ofRecordedDraw& op = record(ofRecordedDraw::Shape);
    op.points = points;
    op.close = close;
}

void ofRecordingRenderer::drawRectangle(float x, float y, float w, float h) {
    record(ofRecordedDraw::Rectangle).rect = {x, y, w, h};
}

void ofRecordingRenderer::drawBitmapString(const std::string& text, float x, float y) {
    ofRecordedDraw& op = record(ofRecordedDraw::BitmapString);
    op.text = text;
    op.anchor = {x, y};
}
