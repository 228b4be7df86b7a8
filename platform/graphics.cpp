/*
 * Turns free drawing functions into calls on whichever renderer is current. Colour, fill mode,
 * line width and background are stored in that renderer, while the points of the shape being built
 * and the stack of saved styles live here in function statics. A shape needs ofBeginShape, its
 * vertices, then ofEndShape, which leaves the points in place until the next begin. With no
 * renderer, style changes and drawing are dropped.
 */
#include "graphics.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "log.h"
#include "renderer.h"

namespace {
// The points of the shape that ofBeginShape started.
std::vector<ofVec2>& shapePoints() {
    static std::vector<ofVec2> points;
    return points;
}

std::vector<ofStyle>& savedStyles() {
    static std::vector<ofStyle> styles;
    return styles;
}

// The warning comes on each bad level, but drawing goes on: 300 becomes 255 and -5 becomes 0.
unsigned char colourLevel(int level) {
    if (level < 0 || level > 255) {
        ofLogWarning("ofGraphics") << "colour level " << level << " is outside 0 to 255; clamped";
    }
    return static_cast<unsigned char>(std::clamp(level, 0, 255));
}

// Runs the drawing call on the current renderer; without one it does nothing.
template <typename Call>
void withRenderer(Call&& call) {
    // The shared pointer keeps the renderer alive until the call returns.
    if (const std::shared_ptr<ofBaseRenderer> renderer = ofGetCurrentRenderer()) call(*renderer);
}
}  // namespace

// Clamps without a warning, so ofSetColor(int) passes its level through colourLevel first to have
// it logged.
ofColor ofColor::grey(int level, int alpha) {
    const auto g = static_cast<unsigned char>(std::clamp(level, 0, 255));
    return {g, g, g, static_cast<unsigned char>(std::clamp(alpha, 0, 255))};
}

void ofBackground(int grey, int alpha) {
    const unsigned char g = colourLevel(grey);
    const ofColor colour{g, g, g, colourLevel(alpha)};
    withRenderer([&](ofBaseRenderer& r) {
        // Stored before clear(), so that this clear already uses the new colour.
        r.background = colour;
        r.clear();
    });
}

void ofSetColor(int grey) { ofSetColor(ofColor::grey(colourLevel(grey))); }

void ofSetColor(int r, int g, int b, int a) {
    ofSetColor(ofColor{colourLevel(r), colourLevel(g), colourLevel(b), colourLevel(a)});
}

void ofSetColor(const ofColor& color) {
    withRenderer([&](ofBaseRenderer& r) { r.style.color = color; });
}

void ofFill() {
    withRenderer([](ofBaseRenderer& r) { r.style.fill = true; });
}

void ofNoFill() {
    withRenderer([](ofBaseRenderer& r) { r.style.fill = false; });
}

void ofSetLineWidth(float width) {
    withRenderer([&](ofBaseRenderer& r) { r.style.lineWidth = width; });
}

void ofPushStyle() {
    withRenderer([](ofBaseRenderer& r) { savedStyles().push_back(r.style); });
}

void ofPopStyle() {
    withRenderer([](ofBaseRenderer& r) {
        // Calling back() on an empty vector is undefined, so an unmatched pop leaves the style as
        // it is.
        if (savedStyles().empty()) return;
        r.style = savedStyles().back();
        savedStyles().pop_back();
    });
}

void ofBeginShape() { shapePoints().clear(); }

void ofVertex(float x, float y) { shapePoints().push_back({x, y}); }

void ofEndShape(bool close) {
    withRenderer([&](ofBaseRenderer& r) { r.drawShape(shapePoints(), close); });
}

void ofDrawRectangle(float x, float y, float width, float height) {
    withRenderer([&](ofBaseRenderer& r) { r.drawRectangle(x, y, width, height); });
}

void ofDrawBitmapString(const std::string& text, float x, float y) {
    withRenderer([&](ofBaseRenderer& r) { r.drawBitmapString(text, x, y); });
}

int ofGetWidth() {
    // Stays 0 when there is no renderer to ask.
    int width = 0;
    withRenderer([&](ofBaseRenderer& r) { width = r.getWidth(); });
    return width;
}

int ofGetHeight() {
    int height = 0;
    withRenderer([&](ofBaseRenderer& r) { height = r.getHeight(); });
    return height;
}
