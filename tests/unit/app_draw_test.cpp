/*
 * Checks the picture that ofApp::draw makes by reading back the operations the fixture's renderer
 * records, with no pixels compared. The tests put known samples into the waveform's live half,
 * draw a frame and compare its line with points worked out separately from the same sample
 * function. Freezing goes through keyPressed, so the key handling and the copy kept in the upper
 * half are exercised together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app_fixture.h"

namespace {

const char* const helpText = "press 1 for wobbly bass\n press 2 for guitar buzz \n press 3 for hum";

class Drawing : public SetUpApp {
protected:
    // Draws one frame on a fresh record and returns the waveform line.
    ofRecordedDraw drawFrame() {
        // Without this the search below would find the line of an earlier frame first.
        renderer->operations.clear();
        app->draw();
        ++ofEvents().frameNum;
        for (const ofRecordedDraw& op : renderer->operations)
            if (op.kind == ofRecordedDraw::Shape && op.points.size() == 512) return op;
        ADD_FAILURE() << "no 512-point line drawn";
        return {};
    }

    void fillLiveHalf(float (*valueAt)(int)) {
        for (int i = 0; i < 512; ++i) app->waveform[i].store(valueAt(i));
    }

    // Follows the arithmetic of drawWaveform: the halved height is a double, and the sum is
    // narrowed to float only at the end.
    static std::vector<ofVec2> expectedLine(int width, int height, float (*valueAt)(int)) {
        std::vector<ofVec2> points;
        for (int i = 0; i < 512; ++i) {
            const float x = float(i) / 512.0f * float(width);
            points.push_back({x, float(height * 0.5 + 200.0f * valueAt(i))});
        }
        return points;
    }
};

float ramp(int i) { return (i - 256) / 128.0f; }  // -2 up to nearly +2: runs off the window
float other(int i) { return i % 2 ? 0.25f : -0.5f; }
float zero(int) { return 0.0f; }

TEST_F(Drawing, FrameIsBackgroundPanelLineThenHelpText) {
    drawFrame();
    const auto& ops = renderer->operations;
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().kind, ofRecordedDraw::Clear);
    EXPECT_EQ(ops.front().background, ofColor::grey(250));

    const ofRecordedDraw& help = ops.back();
    EXPECT_EQ(help.kind, ofRecordedDraw::BitmapString);
    EXPECT_EQ(help.text, helpText);
    EXPECT_EQ(help.anchor, (ofVec2{500, 50}));
    // The help text sets no colour itself; the grey that drawWaveform set is still in force.
    EXPECT_EQ(help.style.color, ofColor::grey(50));

    const ofRecordedDraw& line = ops[ops.size() - 2];
    EXPECT_EQ(line.kind, ofRecordedDraw::Shape);
    EXPECT_FALSE(line.close);
    EXPECT_FALSE(line.style.fill);
    EXPECT_EQ(line.style.color, ofColor::grey(50));
    EXPECT_EQ(line.style.lineWidth, 5.0f);

    // The panel comes between the background and the line.
    EXPECT_NE(renderer->findString("carrier frequency"), nullptr);
}

// Nothing fills the live half here, so the waveform must also start out at zero.
TEST_F(Drawing, ZeroBufferIsAFlatLineAtHalfHeight) {
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, zero));
}

TEST_F(Drawing, PointIIsAtTwoIAnd384Plus200TimesTheSample) {
    fillLiveHalf(ramp);
    const ofRecordedDraw line = drawFrame();
    EXPECT_EQ(line.points, expectedLine(1024, 768, ramp));
    // ramp(384) is (384 - 256) / 128 = 1, so x = 2 * 384 and y = 384 + 200.
    EXPECT_EQ(line.points[384], (ofVec2{768, 584}));  // +1
    EXPECT_EQ(line.points[128], (ofVec2{256, 184}));  // -1
    // The range is divided by 512, not 511, so the last point stops one step short of the right
    // edge at 1024.
    EXPECT_EQ(line.points[511].x, 1022);
}

TEST_F(Drawing, FreezeHoldsTheLastLiveLineUntilReleased) {
    fillLiveHalf(ramp);
    // The frozen copy is taken only while a live frame is drawn, so this frame must come before
    // the key press.
    drawFrame();
    app->keyPressed(' ');
    fillLiveHalf(other);  // the audio thread goes on writing
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, ramp));
    // A second frozen frame shows that drawing while frozen does not refresh the copy.
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, ramp));
    for (int i = 0; i < 512; ++i) ASSERT_EQ(app->waveform[i].load(), other(i)) << "live half untouched";

    app->keyPressed(' ');
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, other));
    for (int i = 0; i < 512; ++i) ASSERT_EQ(app->waveform[512 + i].load(), other(i)) << "copied anew";
}

// Here no stream runs, as after one lost during the run, whose last block stays in
// the live half: the next update silences it, and a frozen line stays as it was.
TEST_F(Drawing, WithoutAStreamUpdateLeavesAFlatLiveLine) {
    fillLiveHalf(ramp);
    app->update();
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, zero));

    fillLiveHalf(ramp);
    drawFrame();
    app->keyPressed(' ');
    app->update();
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, ramp));
    app->keyPressed(' ');
    EXPECT_EQ(drawFrame().points, expectedLine(1024, 768, zero));
}

TEST_F(Drawing, ResizeSpreadsTheSamePointsOverTheNewWindow) {
    fillLiveHalf(ramp);
    drawFrame();
    app->keyPressed(' ');
    // The odd height shows that the centre is not rounded: sample 0 at point 256 belongs at (400,
    // 300.5). The copy holds sample values, not pixels, so even a frozen line follows the new
    // size.
    renderer->setWindowSize(800, 601);
    EXPECT_EQ(drawFrame().points, expectedLine(800, 601, ramp));
    EXPECT_EQ(renderer->operations.back().anchor, (ofVec2{500, 50}));
}

}  // namespace
