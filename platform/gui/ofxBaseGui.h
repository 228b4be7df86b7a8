#pragma once

// The base of the panel's controls: a box in window pixels, a name, drawing that
// remembers its frame, and saving / loading the control's parameters to an XML
// settings file. Main thread only.

#include <cstdint>
#include <string>

#include "graphics.h"
#include "parameter.h"

class ofxBaseGui {
public:
    static constexpr float defaultWidth = 200;
    static constexpr float defaultHeight = 18;

    ofxBaseGui() = default;
    virtual ~ofxBaseGui() = default;
    // Controls hand their own address to event lists: neither copied nor moved.
    ofxBaseGui(const ofxBaseGui&) = delete;
    ofxBaseGui& operator=(const ofxBaseGui&) = delete;

    // Draws the control and marks it drawn in the current frame.
    void draw();
    // Drawn in the current frame or the one before (ofGetFrameNum()).
    bool wasDrawnRecently() const;

    const std::string& getName() const { return name; }
    const ofRectangle& getShape() const { return shape; }
    virtual void setPosition(float x, float y);

    // The parameters that saveToFile writes and loadFromFile reads.
    virtual ofParameterGroup getParameterGroup() const = 0;
    // A relative file name lies in the data folder. Saving keeps what else the
    // file holds; loading an unreadable file changes nothing. Neither reports.
    void saveToFile(const std::string& filename) const;
    void loadFromFile(const std::string& filename);

protected:
    virtual void render() = 0;

    // Colours of the panel: light text on dark boxes, for a light window.
    static constexpr ofColor backgroundColor{30, 30, 30, 255};
    static constexpr ofColor fieldColor{62, 62, 62, 255};
    static constexpr ofColor barColor{84, 124, 176, 255};
    static constexpr ofColor textColor{232, 232, 232, 255};
    static constexpr float textPadding = 4;  // between a box's edge and its text

    // Bitmap text vertically centred in a row of the box, at its left or right.
    static void drawTextLeft(const std::string& text, const ofRectangle& row);
    static void drawTextRight(const std::string& text, const ofRectangle& row);

    std::string name;
    ofRectangle shape;

private:
    bool drawn = false;
    uint64_t drawnFrame = 0;
};
