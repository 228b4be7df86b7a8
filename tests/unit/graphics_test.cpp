/*
 * Calls the global drawing functions and checks what reaches the current renderer. Style calls
 * change the renderer's current style, while a clear, a finished shape, a rectangle or a string is
 * stored as an operation with the style of that moment. The tests therefore read either the
 * operations, in call order, or the style itself. The current renderer is global state, so each
 * test installs its own and takes it out again at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics.h"
#include "recording_renderer.h"

// GoogleTest builds a new fixture for each test, so operations and style start from the recording
// renderer's defaults. TearDown clears the global, so that no later test draws into this one's
// renderer.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { ofSetCurrentRenderer(renderer); }
    void TearDown() override { ofSetCurrentRenderer(nullptr); }

    std::shared_ptr<ofRecordingRenderer> renderer = std::make_shared<ofRecordingRenderer>();
};

TEST_F(GraphicsTest, WaveformLikeFrameIsRecordedExactly) {
    ofBackground(250, 255);
    ofNoFill();
    ofSetColor(50);
    ofSetLineWidth(5);
    ofBeginShape();
    ofVertex(0, 384);
    ofVertex(2, 584.25f);
    // Fractional coordinates are compared exactly below, so any rounding or half-pixel shift on
    // the way to the recording would fail.
    ofVertex(1022, 183.999985f);
    ofEndShape(false);
    ofDrawBitmapString("press 1\n press 2", 500, 50);

    const ofStyle line{ofColor::grey(50), false, 5};
    // Eleven calls leave three operations: colour, fill mode, line width and single vertices add
    // none of their own. The assertion is fatal because the lines below index the list.
    ASSERT_EQ(renderer->operations.size(), 3u);
    const ofRecordedDraw& clear = renderer->operations[0];
    EXPECT_EQ(clear.kind, ofRecordedDraw::Clear);
    EXPECT_EQ(clear.background, (ofColor{250, 250, 250, 255}));
    EXPECT_EQ(renderer->background, clear.background);  // later frames clear to it too

    const ofRecordedDraw& shape = renderer->operations[1];
    EXPECT_EQ(shape.kind, ofRecordedDraw::Shape);
    EXPECT_EQ(shape.style, line);
    EXPECT_FALSE(shape.close);
    EXPECT_EQ(shape.points, (std::vector<ofVec2>{{0, 384}, {2, 584.25f}, {1022, 183.999985f}}));

    const ofRecordedDraw& text = renderer->operations[2];
    EXPECT_EQ(text.kind, ofRecordedDraw::BitmapString);
    EXPECT_EQ(text.text, "press 1\n press 2");
    EXPECT_EQ(text.anchor, (ofVec2{500, 50}));
    EXPECT_EQ(text.style, line);  // the colour the line left
}

TEST_F(GraphicsTest, BeginShapeDiscardsThePreviousShape) {
    ofBeginShape();
    ofVertex(1, 1);
    ofEndShape();
    ofBeginShape();
    ofVertex(7, 8);
    ofVertex(9, 10);
    ofEndShape(true);
    // The first shape stays recorded as operation 0; its vertex (1, 1) must not turn up in
    // operation 1.
    ASSERT_EQ(renderer->operations.size(), 2u);
    EXPECT_EQ(renderer->operations[1].points, (std::vector<ofVec2>{{7, 8}, {9, 10}}));
    EXPECT_TRUE(renderer->operations[1].close);
}

TEST_F(GraphicsTest, RectangleKeepsFillModeAndExactValues) {
    ofFill();
    ofSetColor(10, 20, 30, 40);
    ofDrawRectangle(1.5f, 2, 3, 4.25f);
    ASSERT_EQ(renderer->operations.size(), 1u);
    EXPECT_EQ(renderer->operations[0].kind, ofRecordedDraw::Rectangle);
    EXPECT_EQ(renderer->operations[0].rect, (ofRectangle{1.5f, 2, 3, 4.25f}));
    // The line width was not set here, so 1 is the renderer's default.
    EXPECT_EQ(renderer->operations[0].style, (ofStyle{ofColor{10, 20, 30, 40}, true, 1}));
}

// Clamping must come before the level is narrowed to a byte: 256 cut to eight bits would be 0 and
// -1 would be 255, the opposite ends of what is expected here.
TEST_F(GraphicsTest, ColourLevelsOutsideTheRangeWarnAndClamp) {
    struct Case {
        int grey;
        unsigned char level;
        bool warns;
    };
    for (const Case c : {Case{0, 0, false}, Case{255, 255, false}, Case{256, 255, true}, Case{1000, 255, true},
                         Case{-1, 0, true}}) {
        // Names the grey level in any failure, since all the cases share the same expectations.
        SCOPED_TRACE(c.grey);
        ::testing::internal::CaptureStdout();
        ofSetColor(c.grey);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // A single grey level fills all three channels and leaves the colour opaque.
        EXPECT_EQ(renderer->style.color, (ofColor{c.level, c.level, c.level, 255}));
        if (c.warns) {
            EXPECT_EQ(out, "[warning] ofGraphics: colour level " + std::to_string(c.grey) +
                               " is outside 0 to 255; clamped\n");
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

// All three parts of the style are changed after the push, so a part that the pop failed to
// restore would show.
TEST_F(GraphicsTest, PopStyleRestoresThePushedStyle) {
    ofNoFill();
    ofSetColor(50);
    ofSetLineWidth(5);
    ofPushStyle();
    ofFill();
    ofSetColor(200, 0, 0);
    ofSetLineWidth(1);
    ofPopStyle();
    EXPECT_EQ(renderer->style, (ofStyle{ofColor::grey(50), false, 5}));
    ofPopStyle();  // nothing pushed: no change
    EXPECT_EQ(renderer->style, (ofStyle{ofColor::grey(50), false, 5}));
}

TEST_F(GraphicsTest, WindowSizeComesFromTheRenderer) {
    // The recording renderer's size before any setWindowSize call.
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    renderer->setWindowSize(640, 480);
    EXPECT_EQ(ofGetWidth(), 640);
    EXPECT_EQ(ofGetHeight(), 480);
}

// Uses no fixture, so it has to clear and restore the global renderer itself. The calls cover
// style, shape and text, and must neither crash nor leave anything behind for the next renderer.
TEST(GraphicsWithoutRenderer, CallsDoNothingAndSizeIsZero) {
    ofSetCurrentRenderer(nullptr);
    ofBackground(250);
    ofSetColor(50);
    ofBeginShape();
    ofVertex(1, 2);
    ofEndShape();
    ofDrawBitmapString("x", 0, 0);
    EXPECT_EQ(ofGetWidth(), 0);
    EXPECT_EQ(ofGetHeight(), 0);

    // A renderer installed afterwards starts from its own defaults.
    auto later = std::make_shared<ofRecordingRenderer>();
    ofSetCurrentRenderer(later);
    EXPECT_EQ(ofGetCurrentRenderer(), later);
    EXPECT_TRUE(later->operations.empty());
    // The grey 50 set while no renderer was installed must not show up here.
    EXPECT_EQ(later->style, ofStyle{});
    ofSetCurrentRenderer(nullptr);
}
