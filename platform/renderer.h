#pragma once

// The renderer behind graphics.h: OpenGL 2.1 fixed function in the program; tests
// install their own. The drawing state lives here so that every renderer keeps it
// alike.

#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

struct ofStyle {
    ofColor color;
    bool fill = true;
    float lineWidth = 1;
    bool operator==(const ofStyle&) const = default;
};

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void setWindowSize(int w, int h) { width = w; height = h; }

    ofStyle style;                    // current colour, fill mode, line width
    ofColor background = ofColor::grey(200);

    virtual void clear() = 0;         // whole window to the background colour
    virtual void drawShape(const std::vector<ofVec2>& points, bool close) = 0;
    virtual void drawRectangle(float x, float y, float w, float h) = 0;
    virtual void drawBitmapString(const std::string& text, float x, float y) = 0;

protected:
    int width = 1024, height = 768;   // window pixels
};

// No renderer installed (nullptr): drawing calls do nothing and the window size
// reads 0 × 0.
void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer);
std::shared_ptr<ofBaseRenderer> ofGetCurrentRenderer();

// Fixed-function OpenGL 2.1 in window pixels.
class ofGLRenderer : public ofBaseRenderer {
public:
    void setup();       // once the window's context is current: GLEW, blending
    void startFrame();  // viewport and pixel projection for the window size, then clear()

    void clear() override;
    void drawShape(const std::vector<ofVec2>& points, bool close) override;
    void drawRectangle(float x, float y, float w, float h) override;
    // One GL point per inked pixel of ofBitmapStringPixels, blended in the
    // current colour.
    void drawBitmapString(const std::string& text, float x, float y) override;
};
