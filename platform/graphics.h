#pragma once

// Drawing calls in window pixels (origin top-left, y downwards). Each forwards to
// the current renderer (renderer.h), which keeps colour, fill mode and line width
// from call to call and frame to frame. Main thread only.

#include <string>

// A point in window pixels.
struct ofVec2 {
    float x = 0, y = 0;
    bool operator==(const ofVec2&) const = default;
};

struct ofColor {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    static ofColor grey(int level, int alpha = 255);
    bool operator==(const ofColor&) const = default;
};

// An axis-aligned box in window pixels; it holds the points from its top-left
// corner up to, but not including, its right and bottom edges.
struct ofRectangle {
    float x = 0, y = 0, width = 0, height = 0;
    float getRight() const { return x + width; }
    float getBottom() const { return y + height; }
    bool inside(float px, float py) const { return px >= x && px < getRight() && py >= y && py < getBottom(); }
    bool operator==(const ofRectangle&) const = default;
};

// Sets the background colour and clears the whole window to it at once; every
// later frame is cleared to it before the draw event.
void ofBackground(int grey, int alpha = 255);

// Colour levels run 0 to 255; a level outside that, here and in ofBackground,
// logs a warning and is clamped.
void ofSetColor(int grey);  // opaque grey
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetColor(const ofColor& color);
void ofFill();
void ofNoFill();  // shapes as outlines at the current line width
void ofSetLineWidth(float width);

// Saves the current colour, fill mode and line width; ofPopStyle restores the
// latest saved one (a pop without a push does nothing).
void ofPushStyle();
void ofPopStyle();

// A shape collected point by point: outline mode draws an open line strip (a
// closed loop when close is true), fill mode a filled polygon.
void ofBeginShape();
void ofVertex(float x, float y);
void ofEndShape(bool close = false);

void ofDrawRectangle(float x, float y, float width, float height);

// Built-in bitmap font (bitmapfont.h), UTF-8 text, glyphs 8 pixels wide and 13
// high; (x, y) is the left end of the first line's baseline: 11 glyph rows lie
// above it, 2 below. Each line feed starts a new line 16 pixels lower, at x again.
void ofDrawBitmapString(const std::string& text, float x, float y);

// The window's current size in pixels.
int ofGetWidth();
int ofGetHeight();
