#pragma once

// A renderer for tests: it draws nothing and keeps every operation, in order,
// with the exact values it was given, so a test can read back what a frame drew.

#include <string>
#include <vector>

#include "renderer.h"

// One operation as the recording renderer saw it.
struct ofRecordedDraw {
    enum Kind { Clear, Shape, Rectangle, BitmapString };
    Kind kind = Clear;
    ofStyle style;               // the style the operation drew with
    ofColor background;          // Clear: the colour the window was cleared to
    std::vector<ofVec2> points;  // Shape: its vertices in order
    bool close = false;          // Shape: closed outline or polygon
    ofRectangle rect;            // Rectangle
    std::string text;            // BitmapString, drawn with its baseline anchor...
    ofVec2 anchor;               // ...here (see ofDrawBitmapString)
};

class ofRecordingRenderer : public ofBaseRenderer {
public:
    std::vector<ofRecordedDraw> operations;

    // The recorded strings, in drawing order.
    std::vector<ofRecordedDraw> strings() const;
    // The first recorded string with exactly this text, or nullptr.
    const ofRecordedDraw* findString(const std::string& text) const;

    void clear() override;
    void drawShape(const std::vector<ofVec2>& points, bool close) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void drawBitmapString(const std::string& text, float x, float y) override;

private:
    ofRecordedDraw& record(ofRecordedDraw::Kind kind);
};
