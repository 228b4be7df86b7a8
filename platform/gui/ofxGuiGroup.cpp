/*
 * Stacks sliders under a header row and hands mouse events on to them. Adding a slider or moving
 * the group runs the layout again, which places the sliders and derives the group's height, so the
 * background drawn first covers the whole column. The mouse methods only forward events; a derived
 * class calls them and acts on the result.
 */
#include "ofxGuiGroup.h"

#include <algorithm>

namespace {
constexpr float headerGap = 2;      // between the header and the first slider
constexpr float sliderSpacing = 1;  // between two sliders
}  // namespace

ofxGuiGroup::ofxGuiGroup() { shape = {0, 0, defaultWidth, defaultHeight}; }

ofxGuiGroup* ofxGuiGroup::setup(const std::string& groupName, float x, float y) {
    name = groupName;
    parameters.setName(groupName);
    setPosition(x, y);
    return this;
}

void ofxGuiGroup::add(ofParameter<float>& parameter) {
    // Held by pointer because the slider's callbacks capture its address, which must not change
    // when the vector grows.
    sliders.push_back(std::make_unique<ofxSlider<float>>(parameter, defaultWidth, defaultHeight));
    parameters.add(parameter);
    layout();
}

void ofxGuiGroup::setPosition(float x, float y) {
    ofxBaseGui::setPosition(x, y);
    layout();
}

void ofxGuiGroup::layout() {
    float top = shape.y + defaultHeight + headerGap;
    // Without sliders this stays the header's lower edge, so the height is defaultHeight. Two
    // sliders give 3 * defaultHeight + 3: three rows, the gap of 2 and one space of 1.
    float bottom = shape.y + defaultHeight;
    for (const auto& slider : sliders) {
        slider->setPosition(shape.x, top);
        bottom = slider->getShape().getBottom();
        top = bottom + sliderSpacing;
    }
    shape.height = bottom - shape.y;
}

void ofxGuiGroup::render() {
    ofFill();
    ofSetColor(backgroundColor);
    ofDrawRectangle(shape.x, shape.y, shape.width, shape.height);
    renderHeader();
    for (const auto& slider : sliders) slider->draw();
}

void ofxGuiGroup::renderHeader() {
    if (name.empty()) return;
    ofSetColor(textColor);
    drawTextLeft(name, getHeaderShape());
}

bool ofxGuiGroup::pressSliders(const ofMouseEventArgs& args) {
    bool taken = false;
    for (const auto& slider : sliders) {
        if (slider->mousePressed(args)) taken = true;
    }
    return taken;
}

bool ofxGuiGroup::dragSliders(const ofMouseEventArgs& args) {
    // Stops at the first slider that takes the event, unlike pressSliders.
    return std::any_of(sliders.begin(), sliders.end(), [&](const auto& s) { return s->mouseDragged(args); });
}

bool ofxGuiGroup::releaseSliders(const ofMouseEventArgs& args) {
    return std::any_of(sliders.begin(), sliders.end(), [&](const auto& s) { return s->mouseReleased(args); });
}

bool ofxGuiGroup::scrollSliders(const ofMouseEventArgs& args) {
    return std::any_of(sliders.begin(), sliders.end(), [&](const auto& s) { return s->mouseScrolled(args); });
}
