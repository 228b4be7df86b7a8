/*
 * Sends synthetic mouse and key input to a panel of eight sliders and compares the outcome with
 * its geometry, the parameter values and the drawing recorded from a frame. The input helpers
 * return whether the event was taken; false leaves it to the application. Parameter values change
 * at once, but recorded strings and bars come from the last drawn frame, so a test calls nextFrame
 * before it reads them. A press decides what the drags and the release after it act on, so their
 * order matters.
 */
#include "panel_fixture.h"

#include <limits>
#include <sstream>

#include "comma_locale.h"

using namespace synthetic_input;

TEST_F(PanelTest, LayoutOfHeaderIconsAndEightSliders) {
    // The height adds up from the rows: the first slider starts 20 below the panel's top and each
    // next one 19 lower, so slider 7 starts at 30 + 133 = 163 and ends at 181, which is 10 + 171.
    EXPECT_EQ(panel.getShape(), (ofRectangle{10, 10, 200, 171}));
    EXPECT_EQ(panel.getHeaderShape(), (ofRectangle{10, 10, 200, 18}));
    ASSERT_EQ(panel.getNumControls(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // The float factor matters: with an integer one the sum would be an unsigned integer,
        // which the braces refuse to narrow.
        EXPECT_EQ(sliderShape(k), (ofRectangle{10, 30 + 19.0f * k, 200, 18}));
        EXPECT_EQ(panel.getControl(k).getName(), synthParameters[k].label);
        EXPECT_TRUE(panel.getControl(k).getParameter().sharesValueWith(parameters[k]));
    }
    EXPECT_EQ(sliderShape(7).getBottom(), 181);

    // Both icons lie in the header's right end, load left of save.
    const ofRectangle load = panel.getLoadIconShape(), save = panel.getSaveIconShape();
    EXPECT_EQ(save.getRight(), 210);
    EXPECT_EQ(load.getRight(), save.x);
    for (const ofRectangle& icon : {load, save}) {
        EXPECT_GE(icon.y, 10);
        EXPECT_LE(icon.getBottom(), 28);
    }
}

TEST_F(PanelTest, SetUpWarnsOnceForEachRepeatedLabel) {
    EXPECT_EQ(setUpOutput,
              "[warning] Adding another parameter with same name 'mod frequency' to group ''\n"
              "[warning] Adding another parameter with same name 'mod index' to group ''\n");
    EXPECT_EQ(panel.getParameters().size(), 8u);
}

TEST_F(PanelTest, EachSliderShowsLabelLeftAndValueRight) {
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const std::vector<ofRecordedDraw> texts = stringsIn(sliderShape(k));
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, synthParameters[k].label);
        EXPECT_EQ(texts[0].anchor.x, 14);
        std::ostringstream start;
        start << synthParameters[k].start;
        EXPECT_EQ(texts[1].text, start.str());
        EXPECT_EQ(texts[1].anchor.x + ofBitmapStringWidth(texts[1].text), 206);  // right-aligned
        // Glyph cells (11 rows above the baseline, 2 below) stay inside the slider.
        EXPECT_GE(texts[0].anchor.y - ofBitmapGlyphAscent, sliderShape(k).y);
        EXPECT_LE(texts[0].anchor.y + 2, sliderShape(k).getBottom());
    }
}

// The bar keeps one pixel free on each side, so a full one is 198 wide, not 200. For 123.456789 in
// 20 to 1000 the place is 103.456789 / 980, about 0.1056, so the bar is about 20.9 wide, while the
// text is rounded to six significant digits.
TEST_F(PanelTest, BarLengthIsTheValuesPlaceInTheRangeClamped) {
    struct Case {
        std::size_t slider;
        float value;
        float barWidth;
        const char* text;
    };
    const Case cases[] = {
        {cutoffSlider, 10, 0, "10"},  // the cutoff's start, below its minimum: empty bar
        {cutoffSlider, 8000, 198, "8000"},
        {cutoffSlider, 20000, 198, "20000"},  // above the maximum: full bar
        {3, 0.5f, 99, "0.5"},
        {0, 123.456789f, ofMap(123.456789f, 20, 1000, 0, 198, true), "123.457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        parameters[c.slider] = c.value;
        nextFrame();
        const ofRecordedDraw* bar = barOf(c.slider);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->rect, (ofRectangle{11, sliderShape(c.slider).y + 1, c.barWidth, 16}));
        EXPECT_EQ(stringsIn(sliderShape(c.slider)).back().text, c.text);
    }
}

// Text formatted with the comma locale would read "0,5". The right press opens the slider's text
// entry, which must start from the same text as the slider shows.
TEST_F(PanelTest, ValueTextAndTextEntryIgnoreTheGlobalLocale) {
    const testing_support::CommaDecimalLocale commaDecimal;
    parameters[3] = 0.5f;
    parameters[cutoffSlider] = 1234.5f;
    nextFrame();
    EXPECT_EQ(stringsIn(sliderShape(3)).back().text, "0.5");
    EXPECT_EQ(stringsIn(sliderShape(cutoffSlider)).back().text, "1234.5");
    ASSERT_TRUE(press(100, sliderMiddleY(3), OF_MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(panel.getControl(3).getTextEntry().getText(), "0.5");
    EXPECT_TRUE(key(OF_KEY_ESC));
}

TEST_F(PanelTest, DraggingTheCutoffSpansItsRangeAndClamps) {
    const float y = sliderMiddleY(cutoffSlider);
    EXPECT_TRUE(press(10, y));
    EXPECT_EQ(parameters[cutoffSlider], 500);
    // The value follows x over the full width of 200: x 110 gives 500 + 100 / 200 * 7500 = 4250,
    // and x 60 gives 500 + 1875 = 2375, even straight after a step that was clamped.
    const std::pair<float, float> steps[] = {{110, 4250}, {210, 8000}, {400, 8000}, {-50, 500}, {60, 2375}};
    for (auto [x, value] : steps) {
        EXPECT_TRUE(drag(x, 300));  // the drag stays the slider's off its box
        EXPECT_EQ(parameters[cutoffSlider], value) << "at x " << x;
    }
    // The last step left 2375, so reading 8000 afterwards shows that the release sets the value
    // from its own x.
    EXPECT_TRUE(release(210, y));
    EXPECT_EQ(parameters[cutoffSlider], 8000);

    // After the release the drag is over.
    EXPECT_FALSE(drag(10, y));
    EXPECT_EQ(parameters[cutoffSlider], 8000);
}

TEST_F(PanelTest, MiddleButtonDragsRightButtonDoesNot) {
    EXPECT_TRUE(press(60, sliderMiddleY(3), OF_MOUSE_BUTTON_MIDDLE));
    EXPECT_EQ(parameters[3], 0.25f);
    EXPECT_TRUE(drag(160, sliderMiddleY(3), OF_MOUSE_BUTTON_MIDDLE));
    EXPECT_TRUE(release(160, sliderMiddleY(3), OF_MOUSE_BUTTON_MIDDLE));
    EXPECT_EQ(parameters[3], 0.75f);

    // If the right button dragged, this press at the left end would set 0. It is taken all the
    // same, since it opens the text entry.
    EXPECT_TRUE(press(10, sliderMiddleY(3), OF_MOUSE_BUTTON_RIGHT));
    EXPECT_FALSE(drag(10, sliderMiddleY(3), OF_MOUSE_BUTTON_RIGHT));
    EXPECT_EQ(parameters[3], 0.75f);
}

TEST_F(PanelTest, PressOffTheSlidersChangesNothing) {
    const std::array<float, 8> before = [&] {
        std::array<float, 8> values;
        for (std::size_t k = 0; k < 8; ++k) values[k] = parameters[k];
        return values;
    }();
    // The header ends at y 28 and the first slider starts at 30. Neither this press nor the next
    // starts a drag, so the drag and the release over slider 0 are refused.
    EXPECT_TRUE(press(100, 29));    // the gap below the header: inside the panel
    EXPECT_FALSE(press(300, 300));  // outside the panel: left to the application
    EXPECT_FALSE(drag(10, 40));
    EXPECT_FALSE(release(10, 40));
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(parameters[k], before[k]);
}

// A step is the range / 800: 7500 / 800 = 9.375 for the cutoff, 0.00125 for slider 3. The clamp
// follows the step, so a start below the minimum lands on the minimum even when scrolled further
// down.
TEST_F(PanelTest, OneScrollStepMovesAnEighthHundredthOfTheRange) {
    struct Case {
        std::size_t slider;
        float start, scroll, expected;
    };
    const Case cases[] = {
        {cutoffSlider, 10, +1, 500},  // 10 + 9.375 and 10 - 9.375 both clamp to the minimum
        {cutoffSlider, 10, -1, 500},
        {3, 0.5f, +1, 0.5f + 1.0f / 800},
        {3, 0.5f, -2, 0.5f - 2.0f / 800},
        {3, 1.0f, +1, 1.0f},
        {cutoffSlider, 4000, +1, 4000 + 7500.0f / 800},
        // NaN (a settings file may load one) scrolls to the minimum, either way.
        {cutoffSlider, std::numeric_limits<float>::quiet_NaN(), +1, 500},
        {3, -std::numeric_limits<float>::quiet_NaN(), -1, 0},
        {3, std::numeric_limits<float>::infinity(), -1, 1},
        {3, -std::numeric_limits<float>::infinity(), +1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " scrolled " << c.scroll);
        parameters[c.slider] = c.start;
        EXPECT_TRUE(scroll(100, sliderMiddleY(c.slider), c.scroll));
        EXPECT_EQ(parameters[c.slider], c.expected);
    }
    EXPECT_FALSE(scroll(100, 20, 1));  // over the header: not a slider
}

TEST_F(PanelTest, RepeatedLabelsDriveTheirOwnParameters) {
    // The upper and lower "mod frequency", then the upper and lower "mod index".
    for (std::size_t k : {1u, 6u, 2u, 7u}) {
        SCOPED_TRACE(k);
        // Equal values everywhere make a change to the slider with the same label show. The press
        // at x 209 gives 199 / 200 * 500 = 497.5, and the release at 210 makes it 500.
        for (auto& p : parameters) p = 100;
        press(210 - 1, sliderMiddleY(k));
        release(210, sliderMiddleY(k));
        for (std::size_t j = 0; j < 8; ++j) EXPECT_EQ(parameters[j], j == k ? 500 : 100) << "parameter " << j;
    }
}

TEST_F(PanelTest, ValueSetElsewhereShowsFromTheNextFrame) {
    parameters[0] = 1000;
    EXPECT_EQ(stringsIn(sliderShape(0)).back().text, "440");  // this frame's recording
    nextFrame();
    EXPECT_EQ(stringsIn(sliderShape(0)).back().text, "1000");
    EXPECT_EQ(barOf(0)->rect.width, 198);
}

TEST_F(PanelTest, HeaderDragMovesThePanelAndItsSliders) {
    // The pointer ends 40 right of and 40 below the press, so the panel goes from 10, 10 to 50,
    // 50; the farther step in between must leave no trace.
    EXPECT_TRUE(press(100, 15));
    EXPECT_TRUE(drag(150, 65));
    EXPECT_TRUE(drag(140, 55));
    EXPECT_TRUE(release(140, 55));
    EXPECT_EQ(panel.getShape(), (ofRectangle{50, 50, 200, 171}));
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(sliderShape(k), (ofRectangle{50, 70 + 19.0f * k, 200, 18}));
    EXPECT_EQ(panel.getSaveIconShape().getRight(), 250);

    // The sliders answer at their new place only.
    EXPECT_FALSE(press(20, sliderMiddleY(0) - 40));
    EXPECT_TRUE(press(50, sliderMiddleY(0)));
    release(50, sliderMiddleY(0));
    EXPECT_EQ(parameters[0], 20);

    // The next frame draws them there.
    nextFrame();
    EXPECT_EQ(stringsIn(sliderShape(0)).front().anchor.x, 54);
}

TEST_F(PanelTest, AnswersTheMouseOnlyWhenDrawnThisOrThePreviousFrame) {
    struct Case {
        uint64_t framesSinceDraw;
        bool answers;
    };
    // When the panel answers, the press at the left end sets 0 and the scroll adds 1 / 800;
    // otherwise 0.5 stands. Drawing again restarts the count for the next case, so the frame
    // number may keep growing.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{50, false}}) {
        SCOPED_TRACE(c.framesSinceDraw);
        parameters[3] = 0.5f;
        drawFrame();
        ofEvents().frameNum += c.framesSinceDraw;
        EXPECT_EQ(press(10, sliderMiddleY(3)), c.answers);
        EXPECT_EQ(release(10, sliderMiddleY(3)), c.answers);
        EXPECT_EQ(scroll(10, sliderMiddleY(3), 1), c.answers);
        EXPECT_EQ(parameters[3], c.answers ? 1.0f / 800 : 0.5f);
    }
}

TEST_F(PanelTest, NeverDrawnPanelIgnoresTheMouse) {
    ofxPanel undrawn;
    std::array<ofParameter<float>, 8> own;
    ::testing::internal::CaptureStdout();
    setUpPanel(undrawn, own);
    ::testing::internal::GetCapturedStdout();
    // The drawn panel would take the press itself. An answer from a slider of range 20 to 1000 at
    // this x would show as 20 + 90 / 200 * 980 = 461.
    panel.setPosition(500, 500);  // out of the way
    EXPECT_FALSE(press(100, 35));
    EXPECT_EQ(own[0], 440);
}

TEST_F(PanelTest, IconPressesAreTakenAndRoutedToSaveAndLoad) {
    int saves = 0, loads = 0;
    auto counter = [](int& count) {
        return [&count](ofEventArgs&) {
            ++count;
            return false;
        };
    };
    panel.savePressed.add(counter(saves));
    panel.loadPressed.add(counter(loads));
    const ofRectangle save = panel.getSaveIconShape(), load = panel.getLoadIconShape();

    ::testing::internal::CaptureStdout();
    for (int button : {OF_MOUSE_BUTTON_LEFT, OF_MOUSE_BUTTON_MIDDLE, OF_MOUSE_BUTTON_RIGHT}) {
        EXPECT_TRUE(press(save.x + 9, save.y + 9, button));
        release(save.x + 9, save.y + 9, button);
    }
    // No release follows, so the drag below would move the panel if an icon press counted as one
    // on the header.
    EXPECT_TRUE(press(load.x + 1, load.y + 17));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(loads, 1);

    // An icon press is no header drag; loading without a file changes nothing.
    EXPECT_FALSE(drag(300, 300));
    EXPECT_EQ(panel.getShape().x, 10);
    EXPECT_EQ(parameters[cutoffSlider], 10);
}

TEST_F(PanelTest, DrawingLeavesTheCallersStyle) {
    // With the style changed first, a draw that put back default settings instead of the caller's
    // would fail the comparison.
    ofNoFill();
    ofSetColor(50);
    ofSetLineWidth(5);
    const ofStyle before = renderer->style;
    drawFrame();
    EXPECT_EQ(renderer->style, before);
    EXPECT_FALSE(renderer->operations.empty());
}

// Other listeners may exist already, so the counts are compared with those from before the panel.
// It has to be drawn before it takes the press, and the right press opens the text entry, so the
// panel is destroyed while its key listener is in place. A listener left behind would run on a
// destroyed object at the next event.
TEST(PanelLifetime, DestroyedPanelStopsListening) {
    const std::size_t pressListeners = ofEvents().mousePressed.size();
    const std::size_t keyListeners = ofEvents().keyPressed.size();
    {
        ofxPanel gui;
        ofParameter<float> value;
        gui.setup("", "settings.xml", 10, 10);
        gui.add(value.set("gain", 0.5f, 0, 1));
        gui.draw();
        ofMouseEventArgs rightClick;
        rightClick.x = 20, rightClick.y = 35, rightClick.button = OF_MOUSE_BUTTON_RIGHT;
        ASSERT_TRUE(ofEvents().mousePressed.notify(rightClick));
        EXPECT_GT(ofEvents().keyPressed.size(), keyListeners);  // its text entry is open
    }
    EXPECT_EQ(ofEvents().mousePressed.size(), pressListeners);
    EXPECT_EQ(ofEvents().keyPressed.size(), keyListeners);
}
