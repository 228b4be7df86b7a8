/*
 * Checks the plumbing around the application object rather than its sound: the zero state after
 * creation, and the way calls made through the base interfaces arrive at the overrides. The two
 * small classes here derive from ofBaseApp and only record what reaches them. The tests then call
 * or delete them through a base reference or pointer, as a caller that knows only the interface
 * would, and compare the record with the arguments they sent.
 */
#include "ofApp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

TEST(AppObject, ValueInitialisedCreationLeavesEveryPlainMemberZero) {
    // Garbage first, so that only the zeroing of value-initialisation can clear it.
    alignas(ofApp) unsigned char storage[sizeof(ofApp)];
    std::memset(storage, 0xA5, sizeof storage);
    // The empty parentheses matter: they ask for value-initialisation, which zeroes members that
    // have no initialiser. Without them the 0xA5 bytes could remain in those members.
    ofApp* app = new (storage) ofApp();

    EXPECT_EQ(app->sampleRate, 0);
    EXPECT_EQ(app->bufferSize, 0);
    for (const double value : {app->filtered, app->carrierOutput, app->modulatorOutput, app->output,
                               app->modulator2Output})
        EXPECT_EQ(value, 0.0);
    for (const std::atomic<float>& value : app->waveform) ASSERT_EQ(value.load(), 0.0f);
    EXPECT_FALSE(app->frozen);
    for (const dspOsc* osc : {&app->carrier, &app->modulator, &app->modulator2}) {
        EXPECT_EQ(osc->phase, 0.0);
        EXPECT_EQ(osc->lastOutput, 0.0);
    }
    const dspFilter& filter = app->filter;
    for (const double value : {filter.lastOutput, filter.velocity, filter.position, filter.cutoffCosine,
                               filter.stiffness, filter.clampedCutoff})
        EXPECT_EQ(value, 0.0);

    // Placement new took no memory from the heap, so the destructor is called by hand and the
    // storage goes with the stack frame.
    app->~ofApp();
}

// Sits at another address than the whole object inside every ofBaseApp.
class OutputProbe : public ofBaseApp {
public:
    explicit OutputProbe(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~OutputProbe() override {
        if (destroyed) *destroyed = true;
    }
    void audioOut(float* output, int frames, int channels) override {
        // The object's own address is kept because a call through the interface has to adjust the
        // pointer; a missed adjustment would show as a different address.
        self = this;
        seenOutput = output;
        seenFrames = frames;
        seenChannels = channels;
    }

    bool* destroyed;
    const OutputProbe* self = nullptr;
    float* seenOutput = nullptr;
    int seenFrames = 0, seenChannels = 0;
};

TEST(SoundOutputChain, BlockThroughTheInterfaceReachesTheThreeArgumentOverride) {
    OutputProbe probe;
    ofBaseSoundOutput& output = probe;
    // The test proves something only if the two addresses differ, hence the assertion before the
    // call.
    ASSERT_NE(static_cast<void*>(&output), static_cast<void*>(&probe));
    ofSoundBuffer block;
    block.allocate(512, 2);

    // The form taking a buffer has to unpack it into pointer, frame count and channel count for
    // the override.
    output.audioOut(block);

    EXPECT_EQ(probe.self, &probe);
    EXPECT_EQ(probe.seenOutput, block.data());
    EXPECT_EQ(probe.seenFrames, 512);
    EXPECT_EQ(probe.seenChannels, 2);
}

// The pointer is to a base at an offset inside the object, so both the right destructor and the
// right address to free depend on the interface's destructor being virtual.
TEST(SoundOutputChain, DeletingThroughTheInterfaceDestroysTheWholeObject) {
    bool destroyed = false;
    ofBaseSoundOutput* output = new OutputProbe(&destroyed);
    delete output;
    EXPECT_TRUE(destroyed);
}

// Records which plain callback each event form reached, with its arguments.
class CallbackJournal : public ofBaseApp {
public:
    void setup() override { calls.push_back("setup"); }
    void update() override { calls.push_back("update"); }
    void draw() override { calls.push_back("draw"); }
    void exit() override { calls.push_back("exit"); }
    void windowResized(int w, int h) override { calls.push_back(format("resized", {w, h})); }
    void keyPressed(int key) override { calls.push_back(format("pressed", {key})); }
    void keyReleased(int key) override { calls.push_back(format("released", {key})); }
    void mouseMoved(int x, int y) override { calls.push_back(format("moved", {x, y})); }
    void mouseDragged(int x, int y, int b) override { calls.push_back(format("dragged", {x, y, b})); }
    void mousePressed(int x, int y, int b) override { calls.push_back(format("mousePressed", {x, y, b})); }
    void mouseReleased(int x, int y, int b) override { calls.push_back(format("mouseReleased", {x, y, b})); }
    void mouseScrolled(int x, int y, float sx, float sy) override {
        calls.push_back(format("scrolled", {x, y, int(sx), int(sy)}));
    }

    // Joins the name and the numbers with single spaces: "dragged" with 12, 30 and 2 becomes
    // "dragged 12 30 2".
    static std::string format(const std::string& name, std::initializer_list<int> values) {
        std::string text = name;
        for (const int v : values) text += " " + std::to_string(v);
        return text;
    }
    std::vector<std::string> calls;
};

TEST(AppCallbacks, EventFormsPassTheirArgumentsToThePlainForms) {
    CallbackJournal app;
    ofBaseApp& base = app;
    ofEventArgs none;
    ofKeyEventArgs key;
    key.key = 82;
    ofMouseEventArgs mouse;
    // Fractions show how the float position becomes an integer: 12.75 must arrive as 12, so it is
    // cut off and not rounded to 13.
    mouse.x = 12.75f;
    mouse.y = 30.5f;
    mouse.button = OF_MOUSE_BUTTON_RIGHT;
    mouse.scrollX = -1;
    mouse.scrollY = 2;
    ofResizeEventArgs size;
    size.width = 800;
    size.height = 600;

    // These calls go through the base reference because the overrides in CallbackJournal hide the
    // base overloads of the same names that take an event.
    base.setup(none);
    base.update(none);
    base.draw(none);
    base.keyPressed(key);
    base.keyReleased(key);
    base.mouseMoved(mouse);
    base.mouseDragged(mouse);
    base.mousePressed(mouse);
    base.mouseReleased(mouse);
    base.mouseScrolled(mouse);
    base.windowResized(size);
    base.exit(none);

    const std::vector<std::string> expected{
        "setup",          "update",       "draw",        "pressed 82",          "released 82",
        "moved 12 30",    "dragged 12 30 2", "mousePressed 12 30 2", "mouseReleased 12 30 2",
        "scrolled 12 30 -1 2", "resized 800 600", "exit"};
    // Comparing the whole list also catches a callback that is called twice, left out or reached
    // in the wrong order.
    EXPECT_EQ(app.calls, expected);
}

}  // namespace
