#pragma once

// The renderer behind graphics.h: OpenGL 2.1 fixed function in the program, a
// recording renderer in tests. The drawing state lives here so that both behave
// alike.

#include <memory>
#include <string>
#include <vector>

#include "graphics.h"

struct ofVec2 {
    float x = 0, y = 0;
    bool operator==(const ofVec2&) const = default;
};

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
    virtual void drawLine(ofVec2 from, ofVec2 to) = 0;  // at the line width, in either fill mode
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
    void drawLine(ofVec2 from, ofVec2 to) override;
    void drawRectangle(float x, float y, float w, float h) override;
    // One GL point per inked pixel of ofBitmapStringPixels, blended in the
    // current colour.
    void drawBitmapString(const std::string& text, float x, float y) override;
};

// One operation as the recording renderer saw it.
struct ofRecordedDraw {
    enum Kind { Clear, Shape, Line, Rectangle, BitmapString };
    Kind kind = Clear;
    ofStyle style;               // the style the operation drew with
    ofColor background;          // Clear: the colour the window was cleared to
    std::vector<ofVec2> points;  // Shape: its vertices in order; Line: its two ends
    bool close = false;          // Shape: closed outline or polygon
    ofRectangle rect;            // Rectangle
    std::string text;            // BitmapString, drawn with its baseline anchor...
    ofVec2 anchor;               // ...here (see ofDrawBitmapString)
};

// Draws nothing and keeps every operation, in order, with the exact values it
// was given, so a test can read back what a frame drew.
class ofRecordingRenderer : public ofBaseRenderer {
public:
    std::vector<ofRecordedDraw> operations;

    // The recorded strings, in drawing order.
    std::vector<ofRecordedDraw> strings() const;
    // The first recorded string with exactly this text, or nullptr.
    const ofRecordedDraw* findString(const std::string& text) const;

    void clear() override;
    void drawShape(const std::vector<ofVec2>& points, bool close) override;
    void drawLine(ofVec2 from, ofVec2 to) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void drawBitmapString(const std::string& text, float x, float y) override;

private:
    ofRecordedDraw& record(ofRecordedDraw::Kind kind);
};
