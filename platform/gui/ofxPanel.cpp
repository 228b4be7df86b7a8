/*
 * Connects a group of sliders to the global mouse events and adds dragging, loading and saving
 * through its header. Setup places the group, stores the file name and then subscribes the four
 * handlers. A press goes to the sliders first, then to the header's icons, and otherwise starts a
 * move; the moving flag it sets decides whether later drags and releases go to the panel or to the
 * sliders.
 */
#include "ofxPanel.h"

#include "graphics.h"

namespace {
constexpr ofColor iconColor{200, 200, 200, 255};
constexpr float iconSize = ofxBaseGui::defaultHeight;  // square boxes at the header's right end

// A folder: its tab, then its body.
void drawLoadIcon(const ofRectangle& box) {
    ofDrawRectangle(box.x + 3, box.y + 4, 5, 2);
    ofDrawRectangle(box.x + 3, box.y + 6, 12, 8);
}

// A floppy disk: the disk, then its dark shutter.
void drawSaveIcon(const ofRectangle& box, const ofColor& shutter) {
    ofDrawRectangle(box.x + 4, box.y + 4, 10, 10);
    ofSetColor(shutter);
    ofDrawRectangle(box.x + 6, box.y + 4, 6, 4);
}
}  // namespace

ofxPanel* ofxPanel::setup(const std::string& panelName, const std::string& file, float x, float y) {
    ofxGuiGroup::setup(panelName, x, y);
    filename = file;
    listenToMouse();
    return this;
}

void ofxPanel::listenToMouse() {
    ofCoreEvents& events = ofEvents();
    auto listen = [&](ofEvent<ofMouseEventArgs>& event, bool (ofxPanel::*handler)(const ofMouseEventArgs&)) {
        mouseListeners.emplace_back(
            event, [this, handler](ofMouseEventArgs& args) { return (this->*handler)(args); },
            OF_EVENT_ORDER_BEFORE_APP);
    };
    // Dropping the old subscriptions first keeps a second setup from handling each event twice.
    mouseListeners.clear();
    listen(events.mousePressed, &ofxPanel::onPressed);
    listen(events.mouseDragged, &ofxPanel::onDragged);
    listen(events.mouseReleased, &ofxPanel::onReleased);
    listen(events.mouseScrolled, &ofxPanel::onScrolled);
}

ofRectangle ofxPanel::getSaveIconShape() const {
    const ofRectangle header = getHeaderShape();
    return {header.getRight() - iconSize, header.y, iconSize, iconSize};
}

ofRectangle ofxPanel::getLoadIconShape() const {
    const ofRectangle save = getSaveIconShape();
    return {save.x - iconSize, save.y, iconSize, iconSize};
}

void ofxPanel::renderHeader() {
    ofxGuiGroup::renderHeader();
    ofSetColor(iconColor);
    drawLoadIcon(getLoadIconShape());
    // Drawn last because it leaves the shutter's colour set. The shutter has the panel's
    // background colour, so it looks like a notch in the disk.
    drawSaveIcon(getSaveIconShape(), backgroundColor);
}

bool ofxPanel::onPressed(const ofMouseEventArgs& args) {
    if (!wasDrawnRecently()) return false;
    // Comes before the header test so that a press on the header also closes an open text entry.
    if (pressSliders(args)) return true;
    if (getHeaderShape().inside(args.x, args.y)) return pressHeader(args);
    // A press in the gaps between sliders is taken too, so it does not reach the application
    // beneath.
    return shape.inside(args.x, args.y);
}

bool ofxPanel::pressHeader(const ofMouseEventArgs& args) {
    ofEventArgs pressed;
    if (getSaveIconShape().inside(args.x, args.y)) {
        if (!savePressed.notify(pressed)) saveToFile(filename);
    } else if (getLoadIconShape().inside(args.x, args.y)) {
        if (!loadPressed.notify(pressed)) loadFromFile(filename);
    } else {
        moving = true;
        // Keeps the grabbed point under the pointer: with the panel at x 10 and a press at 25 the
        // offset is 15, so a drag to 40 puts the panel at 25.
        grabOffset = {args.x - shape.x, args.y - shape.y};
    }
    return true;
}

bool ofxPanel::onDragged(const ofMouseEventArgs& args) {
    if (!wasDrawnRecently()) return false;
    if (!moving) return dragSliders(args);
    setPosition(args.x - grabOffset.x, args.y - grabOffset.y);
    return true;
}

bool ofxPanel::onReleased(const ofMouseEventArgs& args) {
    if (!wasDrawnRecently()) return false;
    if (!moving) return releaseSliders(args);
    moving = false;
    return true;
}

bool ofxPanel::onScrolled(const ofMouseEventArgs& args) { return wasDrawnRecently() && scrollSliders(args); }
