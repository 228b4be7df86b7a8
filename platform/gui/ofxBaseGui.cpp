/*
 * Gives controls their shared drawing and settings steps. Drawing records the frame and shields
 * the caller's style from render(); saving and loading pass the subclass's parameter group through
 * an XML document.
 */
#include "ofxBaseGui.h"

#include <cmath>

#include "bitmapfont.h"
#include "events.h"
#include "xml.h"

namespace {
// Capital letters fill glyph rows 2 to 10, the nine rows above the baseline.
constexpr float capitalHeight = 9;

// In a row 18 high the baseline lies floor(27 / 2) = 13 below the top, leaving 4 pixels above the
// capitals and 5 below.
float baselineIn(const ofRectangle& row) { return row.y + std::floor((row.height + capitalHeight) / 2); }
}  // namespace

void ofxBaseGui::draw() {
    drawn = true;
    drawnFrame = ofGetFrameNum();
    ofPushStyle();
    render();
    ofPopStyle();
}

// Without the drawn flag, the initial drawnFrame of 0 would pass for a draw during frames 0 and 1.
bool ofxBaseGui::wasDrawnRecently() const { return drawn && ofGetFrameNum() <= drawnFrame + 1; }

void ofxBaseGui::setPosition(float x, float y) {
    shape.x = x;
    shape.y = y;
}

void ofxBaseGui::saveToFile(const std::string& filename) const {
    ofXml xml;
    // Loading first keeps the file's other entries in what is written back.
    xml.load(filename);
    ofSerialize(xml, getParameterGroup());
    xml.save(filename);
}

void ofxBaseGui::loadFromFile(const std::string& filename) {
    ofXml xml;
    if (!xml.load(filename)) return;
    ofParameterGroup group = getParameterGroup();
    ofDeserialize(xml, group);
}

void ofxBaseGui::drawTextLeft(const std::string& text, const ofRectangle& row) {
    ofDrawBitmapString(text, row.x + textPadding, baselineIn(row));
}

void ofxBaseGui::drawTextRight(const std::string& text, const ofRectangle& row) {
    ofDrawBitmapString(text, row.getRight() - textPadding - ofBitmapStringWidth(text), baselineIn(row));
}
