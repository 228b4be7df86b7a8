// The application's own panel after set-up: eight sliders in panel order, each
// with its label, start value and range, and each bound to its own parameter.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>

#include "app_fixture.h"
#include "panel_fixture.h"

namespace {

using namespace synthetic_input;

// The member each slider drives, in panel order. With synthParameters' labels,
// starts and ranges this is the application's table written out again, so that
// a binding or a range changed there shows.
constexpr ofParameter<float> ofApp::*sliderMembers[] = {
    &ofApp::carrierFrequency, &ofApp::modFrequency, &ofApp::modIndex,      &ofApp::gain,
    &ofApp::cutoff,           &ofApp::resonance,    &ofApp::modFrequency2, &ofApp::modIndex2,
};
static_assert(std::size(sliderMembers) == synthParameters.size());

class AppPanel : public SetUpApp {
protected:
    void SetUp() override {
        SetUpApp::SetUp();
        app->draw();  // a panel answers the mouse only once drawn
    }

    ofParameter<float>& member(std::size_t k) { return (*app).*sliderMembers[k]; }
};

TEST_F(AppPanel, EightSlidersInPanelOrderWithTheirLabelsStartsAndRanges) {
    ASSERT_EQ(app->gui.getNumControls(), synthParameters.size());
    for (std::size_t k = 0; k < synthParameters.size(); ++k) {
        const ParameterRow& row = synthParameters[k];
        SCOPED_TRACE(testing::Message() << "slider " << k << ", " << row.label);
        ofxSlider<float>& slider = app->gui.getControl(k);
        const ofParameter<float>& parameter = slider.getParameter();
        EXPECT_EQ(slider.getName(), row.label);
        EXPECT_EQ(parameter.get(), row.start);
        EXPECT_EQ(parameter.getMin(), row.min);
        EXPECT_EQ(parameter.getMax(), row.max);
        EXPECT_TRUE(parameter.sharesValueWith(member(k)));
    }
}

TEST_F(AppPanel, DraggingEachSliderToItsRightEndSetsItsOwnParameterAlone) {
    for (std::size_t k = 0; k < synthParameters.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "slider " << k << ", " << synthParameters[k].label);
        for (std::size_t j = 0; j < synthParameters.size(); ++j) member(j) = synthParameters[j].start;
        const ofRectangle box = app->gui.getControl(k).getShape();
        const float y = box.y + box.height / 2;
        EXPECT_TRUE(press(box.x + box.width / 2, y));
        EXPECT_TRUE(drag(box.getRight(), y));
        EXPECT_TRUE(release(box.getRight(), y));
        // Every maximum differs from every start value.
        for (std::size_t j = 0; j < synthParameters.size(); ++j)
            EXPECT_EQ(member(j).get(), j == k ? synthParameters[j].max : synthParameters[j].start)
                << "parameter " << j << ", " << synthParameters[j].label;
    }
}

}  // namespace
