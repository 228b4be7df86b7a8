#pragma once

// A horizontal slider bound to an ofParameter<float>: its label at the left, its
// value at the right in the default text form of a float, and a bar whose length
// is the value's place between the parameter's minimum and maximum. Main thread
// only; the panel hands it the mouse.
//
// Left or middle press, drag and release set the value from the pointer (the
// left edge gives the minimum, the right edge the maximum); the scroll wheel
// moves it by 1/4 of the range per slider width of scroll; a right-click or a
// Control-click opens a text entry for it. Every value the slider sets is
// clamped to the range; values set elsewhere are shown as they are.

#include <string>

#include "ofxBaseGui.h"
#include "ofxEventSubscription.h"
#include "ofxTextEntry.h"

template <typename T>
class ofxSlider;

template <>
class ofxSlider<float> : public ofxBaseGui {
public:
    // Shares the parameter's value object.
    explicit ofxSlider(ofParameter<float> parameter, float width = defaultWidth, float height = defaultHeight);

    ofParameter<float>& getParameter() { return parameter; }
    ofParameterGroup getParameterGroup() const override;

    // Assigns the value clamped to the parameter's range; NaN gives the minimum.
    void setValue(float value);

    bool isTextEntryOpen() const { return entry.isOpen(); }
    const ofxTextEntry& getTextEntry() const { return entry; }

    // Each returns true when it takes the event. A press elsewhere closes an
    // open text entry without change (and is not taken).
    bool mousePressed(const ofMouseEventArgs& args);
    bool mouseDragged(const ofMouseEventArgs& args);
    bool mouseReleased(const ofMouseEventArgs& args);
    bool mouseScrolled(const ofMouseEventArgs& args);

    // The bar's area: the box less a 1 pixel border.
    ofRectangle getInnerShape() const;

private:
    void render() override;
    void renderValue();
    void renderTextEntry();
    void setFromPointer(float x);

    ofParameter<float> parameter;
    ofxEventSubscription<float> redrawOnChange;  // declared after parameter: removed first
    ofxTextEntry entry;
    bool dragging = false;

    // What the last change of value left to draw, refreshed when needsRedraw.
    bool needsRedraw = true;
    std::string valueText;
    float barWidth = 0;
};
