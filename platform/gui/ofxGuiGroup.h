#pragma once

// A column of sliders under a header row that shows the group's name. The group
// owns its sliders and an ofParameterGroup of their parameters, in the order
// they were added. Main thread only.
//
// Layout from the group's top-left corner: the header, defaultHeight high; a
// gap of 2 pixels; then the sliders, each defaultWidth × defaultHeight, stacked
// 1 pixel apart.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofxBaseGui.h"
#include "ofxSlider.h"

class ofxGuiGroup : public ofxBaseGui {
public:
    ofxGuiGroup();

    ofxGuiGroup* setup(const std::string& name = "", float x = 10, float y = 10);

    // A slider of the default size bound to the parameter's value object, below
    // the last control; the parameter joins the group's parameters (which warns
    // on a repeated escaped name and adds it all the same).
    void add(ofParameter<float>& parameter);

    std::size_t getNumControls() const { return sliders.size(); }
    ofxSlider<float>& getControl(std::size_t index) { return *sliders.at(index); }
    const ofxSlider<float>& getControl(std::size_t index) const { return *sliders.at(index); }
    ofParameterGroup& getParameters() { return parameters; }
    ofParameterGroup getParameterGroup() const override { return parameters; }

    ofRectangle getHeaderShape() const { return {shape.x, shape.y, shape.width, defaultHeight}; }
    void setPosition(float x, float y) override;

protected:
    void render() override;
    virtual void renderHeader();

    // Offered to every slider (so that a press elsewhere closes an open text
    // entry); true when one took it.
    bool pressSliders(const ofMouseEventArgs& args);
    // To the slider being dragged, or for a scroll the one under the pointer.
    bool dragSliders(const ofMouseEventArgs& args);
    bool releaseSliders(const ofMouseEventArgs& args);
    bool scrollSliders(const ofMouseEventArgs& args);

private:
    void layout();

    ofParameterGroup parameters;
    std::vector<std::unique_ptr<ofxSlider<float>>> sliders;
};
