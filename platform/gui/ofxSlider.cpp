/*
 * Lets the mouse or typed text set a float parameter and draws it as a filled bar with its name
 * and value. Pointer, scroll and text input all pass through setValue, which keeps the range; the
 * parameter's change event then marks the cached text and bar width stale for the next render.
 * Mouse handlers return true when they take the event. A press starts either a drag or a text
 * entry, and an open entry replaces the bar.
 */
#include "ofxSlider.h"

#include <algorithm>
#include <cmath>

#include "bitmapfont.h"
#include "keys.h"
#include "utils.h"

namespace {
constexpr ofColor entryColor{244, 244, 244, 255};
constexpr ofColor selectionColor{168, 196, 232, 255};
constexpr ofColor typedColor{20, 20, 20, 255};

// The characters that fit between the paddings, one glyph kept for the caret.
std::size_t entryCapacity(float width, float padding) {
    // With width 200 and padding 4 this is 192 / 8 - 1 = 23 glyphs. The floor of 0 matters because
    // converting a negative float to an unsigned type is undefined.
    return static_cast<std::size_t>(std::max(0.0f, (width - 2 * padding) / ofBitmapGlyphWidth - 1));
}

bool opensTextEntry(const ofMouseEventArgs& args) {
    return args.button == OF_MOUSE_BUTTON_RIGHT || (args.modifiers & OF_KEY_MOD_CONTROL);
}

bool dragsValue(const ofMouseEventArgs& args) {
    return args.button == OF_MOUSE_BUTTON_LEFT || args.button == OF_MOUSE_BUTTON_MIDDLE;
}
}  // namespace

ofxSlider<float>::ofxSlider(ofParameter<float> bound, float width, float height)
    : parameter(std::move(bound)),
      redrawOnChange(parameter.changed(),
                     [this](float&) {
                         needsRedraw = true;
                         // Not taking the event lets later listeners see the change too.
                         return false;
                     }),
      entry(entryCapacity(width, textPadding), [this](float typed) { setValue(typed); }) {
    name = parameter.getName();
    shape = {0, 0, width, height};
}

ofParameterGroup ofxSlider<float>::getParameterGroup() const {
    ofParameterGroup group;
    group.add(parameter);
    return group;
}

// NaN goes to the minimum: std::max and std::min would pass it on, and a
// slider over NaN would then stay NaN however it is scrolled.
void ofxSlider<float>::setValue(float value) {
    if (std::isnan(value)) value = parameter.getMin();
    // The maximum is applied last, so it wins if the range is reversed; std::clamp would be
    // undefined there.
    parameter = std::min(std::max(value, parameter.getMin()), parameter.getMax());
}

ofRectangle ofxSlider<float>::getInnerShape() const {
    return {shape.x + 1, shape.y + 1, shape.width - 2, shape.height - 2};
}

void ofxSlider<float>::setFromPointer(float x) {
    // On a slider from x = 10 to 210 with range 0 to 1, a pointer at 60 gives 0.25; beyond either
    // end the value stops at the limit.
    setValue(ofMap(x, shape.x, shape.getRight(), parameter.getMin(), parameter.getMax(), true));
}

bool ofxSlider<float>::mousePressed(const ofMouseEventArgs& args) {
    if (!shape.inside(args.x, args.y)) {
        entry.close();
        return false;
    }
    // While text is being entered, presses inside are taken but neither move the value nor reopen
    // the entry.
    if (entry.isOpen()) return true;
    // Tested before dragging, so Control with the left button opens the entry.
    if (opensTextEntry(args)) {
        entry.open(ofToString(parameter));
    } else if (dragsValue(args)) {
        dragging = true;
        setFromPointer(args.x);
    }
    return true;
}

bool ofxSlider<float>::mouseDragged(const ofMouseEventArgs& args) {
    // Tests the flag, not the box, so a drag goes on when the pointer leaves the slider.
    if (!dragging) return false;
    setFromPointer(args.x);
    return true;
}

bool ofxSlider<float>::mouseReleased(const ofMouseEventArgs& args) {
    if (!dragging) return false;
    setFromPointer(args.x);
    dragging = false;
    return true;
}

bool ofxSlider<float>::mouseScrolled(const ofMouseEventArgs& args) {
    if (!shape.inside(args.x, args.y)) return false;
    const float range = parameter.getMax() - parameter.getMin();
    // One scroll unit moves the value by a quarter pixel's worth: 0.00125 for range 0 to 1 at
    // width 200.
    setValue(parameter + args.scrollY * range / (4 * shape.width));
    return true;
}

void ofxSlider<float>::render() {
    // Fill mode persists between calls, so an earlier ofNoFill would otherwise turn these boxes
    // into outlines.
    ofFill();
    ofSetColor(fieldColor);
    ofDrawRectangle(shape.x, shape.y, shape.width, shape.height);
    if (entry.isOpen()) {
        renderTextEntry();
    } else {
        renderValue();
    }
}

void ofxSlider<float>::renderValue() {
    const ofRectangle inner = getInnerShape();
    if (needsRedraw) {
        valueText = ofToString(parameter);
        barWidth = ofMap(parameter, parameter.getMin(), parameter.getMax(), 0, inner.width, true);
        needsRedraw = false;
    }
    ofSetColor(barColor);
    ofDrawRectangle(inner.x, inner.y, barWidth, inner.height);
    ofSetColor(textColor);
    drawTextLeft(name, shape);
    drawTextRight(valueText, shape);
}

// The field over the whole slider: the typed text, highlighted while selected,
// else followed by a caret.
void ofxSlider<float>::renderTextEntry() {
    const ofRectangle inner = getInnerShape();
    ofSetColor(entryColor);
    ofDrawRectangle(inner.x, inner.y, inner.width, inner.height);
    const std::string& text = entry.getText();
    const ofRectangle typed{shape.x + textPadding, inner.y + 1, ofBitmapStringWidth(text), inner.height - 2};
    ofSetColor(entry.isReplacing() ? selectionColor : typedColor);
    if (entry.isReplacing()) {
        ofDrawRectangle(typed.x, typed.y, typed.width, typed.height);
    } else {
        ofDrawRectangle(typed.getRight(), typed.y, 1, typed.height);  // caret
    }
    // Set again because the highlight may have left selectionColor current.
    ofSetColor(typedColor);
    drawTextLeft(text, shape);
}
