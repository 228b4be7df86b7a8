#pragma once

// The top-level group: it takes the mouse from ofEvents() ahead of the
// application, and its header holds a load icon and, right of it, a save icon at
// its right end. Main thread only.
//
// The panel answers the mouse only when it was drawn in the current or the
// previous frame. A press with any button on the save icon saves the parameters
// to the panel's file, on the load icon loads them; a press elsewhere on the
// header and a drag move the whole panel. It takes every press inside its box
// and every event of a drag it started; scrolls only over a slider. Destroying
// the panel stops its listening and writes nothing.

#include <string>
#include <vector>

#include "ofxEventSubscription.h"
#include "ofxGuiGroup.h"
#include "graphics.h"

class ofxPanel : public ofxGuiGroup {
public:
    // A relative file name lies in the data folder; setup does not read it.
    ofxPanel* setup(const std::string& name = "", const std::string& filename = "settings.xml", float x = 10,
                    float y = 10);

    ofRectangle getLoadIconShape() const;
    ofRectangle getSaveIconShape() const;

    // Offered each icon press before the file is touched; a listener that takes
    // the event skips the load or save.
    ofEvent<ofEventArgs> loadPressed, savePressed;

private:
    void renderHeader() override;
    void listenToMouse();

    bool onPressed(const ofMouseEventArgs& args);
    bool onDragged(const ofMouseEventArgs& args);
    bool onReleased(const ofMouseEventArgs& args);
    bool onScrolled(const ofMouseEventArgs& args);
    bool pressHeader(const ofMouseEventArgs& args);

    std::string filename;
    bool moving = false;
    ofVec2 grabOffset;  // pointer minus the panel's corner while moving
    std::vector<ofxEventSubscription<ofMouseEventArgs>> mouseListeners;
};
