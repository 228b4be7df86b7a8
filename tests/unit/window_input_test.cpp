/*
 * Makes the calls a GLFW window's callbacks would make and checks the events that ofWindowInput
 * raises through ofEvents(). The fixture listens at the application's order and keeps a copy of
 * each event, so tests read them in order of arrival. The input remembers the cursor position and
 * the held button between calls, so the order of calls decides what later events carry. The event
 * objects are shared between tests, which is why listeners have to be removed.
 */
#include "window_input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "events.h"
#include "keys.h"
#include "recording_renderer.h"

namespace {

constexpr int kScancodeR = 27, kScancodeShiftL = 50;

// Knows one key only; 0 stands for a key without a character, which is what the Shift scancode
// gets.
uint32_t fakeLayout(int scancode, bool shift) {
    if (scancode == kScancodeR) return shift ? 'R' : 'r';
    return 0;
}

// Listens to every event the input layer raises, in the application's place.
class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        ofCoreEvents& e = ofEvents();
        // Presses and releases share one vector, so their order relative to each other stays
        // visible; type tells them apart.
        listen(e.keyPressed, keys);
        listen(e.keyReleased, keys);
        for (ofEvent<ofMouseEventArgs>* event :
             {&e.mouseMoved, &e.mouseDragged, &e.mousePressed, &e.mouseReleased, &e.mouseScrolled})
            listen(*event, mice);
        listen(e.windowResized, sizes);
    }
    void TearDown() override {
        // The events outlive the fixture, so a listener left behind would write into a destroyed
        // vector in the next test.
        for (const auto& remove : removers) remove();
    }

    template <typename Args>
    void listen(ofEvent<Args>& event, std::vector<Args>& into) {
        // The lambda holds the vector by reference and copies each event into it. Returning false
        // lets the event go on to other listeners.
        const auto token = event.add([&into](Args& args) { into.push_back(args); return false; }, OF_EVENT_ORDER_APP);
        removers.push_back([&event, token] { event.remove(token); });
    }

    ofRecordingRenderer renderer;
    // Holds a pointer to renderer, which is declared first and so is built before it and destroyed
    // after it.
    ofWindowInput input{fakeLayout, &renderer};
    std::vector<ofKeyEventArgs> keys;
    std::vector<ofMouseEventArgs> mice;
    std::vector<ofResizeEventArgs> sizes;
    std::vector<std::function<void()>> removers;
};

TEST_F(WindowInputTest, ModifierPressGivesGenericThenOwnCode) {
    input.key(GLFW_KEY_LEFT_SHIFT, kScancodeShiftL, GLFW_PRESS, 0);
    // One call raises two events; both carry the same GLFW key and scancode and differ only in
    // key.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, OF_KEY_SHIFT);
    EXPECT_EQ(keys[1].key, OF_KEY_LEFT_SHIFT);
    for (const ofKeyEventArgs& key : keys) {
        EXPECT_EQ(key.type, ofKeyEventArgs::Pressed);
        EXPECT_EQ(key.keycode, GLFW_KEY_LEFT_SHIFT);
        EXPECT_EQ(key.scancode, kScancodeShiftL);
        EXPECT_FALSE(key.isRepeat);
    }
}

TEST_F(WindowInputTest, ModifierOwnCodeSkippedWhenAnEarlierListenerTakesTheGenericOne) {
    const auto taker = ofEvents().keyPressed.add([](ofKeyEventArgs&) { return true; }, OF_EVENT_ORDER_BEFORE_APP);
    int reachedTaker = 0;
    // Runs ahead of the taker at order -1, so it would count a second code even though the taker
    // keeps it from the application. A count of 1 therefore shows that the own code was not raised
    // at all.
    const auto counter = ofEvents().keyPressed.add([&](ofKeyEventArgs&) {
        ++reachedTaker;
        return false;
    }, -1);
    input.key(GLFW_KEY_LEFT_SHIFT, kScancodeShiftL, GLFW_PRESS, 0);
    // Both are removed before the checks, as the counter refers to a local variable that ends with
    // this test.
    ofEvents().keyPressed.remove(taker);
    ofEvents().keyPressed.remove(counter);

    EXPECT_EQ(reachedTaker, 1);
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowInputTest, RepeatIsAPressMarkedRepeatAndReleaseGoesToKeyReleased) {
    input.key(GLFW_KEY_R, kScancodeR, GLFW_REPEAT, GLFW_MOD_SHIFT);
    input.key(GLFW_KEY_R, kScancodeR, GLFW_RELEASE, 0);

    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, ofKeyEventArgs::Pressed);
    EXPECT_EQ(keys[0].key, 'R');
    EXPECT_EQ(keys[0].codepoint, uint32_t('R'));
    EXPECT_TRUE(keys[0].isRepeat);
    EXPECT_EQ(keys[0].modifiers, OF_KEY_MOD_SHIFT);
    EXPECT_EQ(keys[1].type, ofKeyEventArgs::Released);
    // The character follows Shift at the time of each event, so a key pressed as 'R' is released
    // as 'r' once Shift is up.
    EXPECT_EQ(keys[1].key, 'r');
}

// The layout is asked once per key event, with the scancode and Shift alone:
// Caps Lock and the other modifiers do not change the character.
TEST_F(WindowInputTest, LayoutIsAskedOncePerEventWithTheScancodeAndShiftAlone) {
    std::vector<std::pair<int, bool>> asked;
    // A second input with its own layout function. It raises into the same ofEvents(), so the
    // fixture's vectors hear it too, and it gets no renderer because nothing here resizes.
    ofWindowInput recording{[&](int scancode, bool shift) {
                                asked.emplace_back(scancode, shift);
                                return fakeLayout(scancode, shift);
                            },
                            nullptr};
    recording.key(GLFW_KEY_R, kScancodeR, GLFW_PRESS, GLFW_MOD_CAPS_LOCK | GLFW_MOD_CONTROL);
    recording.key(GLFW_KEY_R, kScancodeR, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_CAPS_LOCK | GLFW_MOD_ALT);
    recording.key(GLFW_KEY_LEFT_SHIFT, kScancodeShiftL, GLFW_PRESS, 0);  // two codes, one lookup

    EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{kScancodeR, false}, {kScancodeR, true},
                                                         {kScancodeShiftL, false}}));
    // Three calls give four events, since the Shift press raises its generic and its own code.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, 'r');
    EXPECT_EQ(keys[1].key, 'R');
}

TEST_F(WindowInputTest, ButtonsAndModifiersInPlatformNumbers) {
    struct Case {
        int glfwButton, button;
    };
    // The three named buttons are mapped to the OF_ constants; button 5 keeps its number.
    for (const Case c : {Case{GLFW_MOUSE_BUTTON_LEFT, OF_MOUSE_BUTTON_LEFT},
                         Case{GLFW_MOUSE_BUTTON_RIGHT, OF_MOUSE_BUTTON_RIGHT},
                         Case{GLFW_MOUSE_BUTTON_MIDDLE, OF_MOUSE_BUTTON_MIDDLE}, Case{5, 5}}) {
        input.cursorMoved(16, 41);
        // Drops the event of the move, so the press is at index 0 and the release at index 1.
        mice.clear();
        input.mouseButton(c.glfwButton, GLFW_PRESS, GLFW_MOD_CONTROL | GLFW_MOD_CAPS_LOCK);
        // Other modifiers than at the press: each event reports those of its own call, and Caps
        // Lock does not appear among them.
        input.mouseButton(c.glfwButton, GLFW_RELEASE, GLFW_MOD_SHIFT | GLFW_MOD_ALT | GLFW_MOD_SUPER);
        ASSERT_EQ(mice.size(), 2u);
        EXPECT_EQ(mice[0].type, ofMouseEventArgs::Pressed);
        EXPECT_EQ(mice[1].type, ofMouseEventArgs::Released);
        for (const ofMouseEventArgs& m : mice) EXPECT_EQ(m.button, c.button) << "GLFW button " << c.glfwButton;
        EXPECT_EQ(mice[0].modifiers, OF_KEY_MOD_CONTROL);
        EXPECT_EQ(mice[1].modifiers, OF_KEY_MOD_SHIFT | OF_KEY_MOD_ALT | OF_KEY_MOD_SUPER);
        EXPECT_EQ(mice[1].x, 16);
        EXPECT_EQ(mice[1].y, 41);
    }
}

TEST_F(WindowInputTest, MotionIsADragOnlyWhileAButtonIsHeld) {
    input.cursorMoved(1, 2);
    input.mouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    input.cursorMoved(3, 4);
    input.mouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    input.cursorMoved(5, 6);

    // In order: move, press, drag, release, move. The button changes sit at 1 and 3, so the
    // motions are 0, 2 and 4.
    ASSERT_EQ(mice.size(), 5u);
    EXPECT_EQ(mice[0].type, ofMouseEventArgs::Moved);
    EXPECT_EQ(mice[2].type, ofMouseEventArgs::Dragged);
    EXPECT_EQ(mice[2].button, OF_MOUSE_BUTTON_RIGHT);
    EXPECT_EQ(mice[2].x, 3);
    EXPECT_EQ(mice[2].y, 4);
    EXPECT_EQ(mice[4].type, ofMouseEventArgs::Moved);
}

TEST_F(WindowInputTest, ScrollCarriesOffsetsAndCursorPosition) {
    input.cursorMoved(100, 35);
    mice.clear();
    // The call passes offsets only; the position in the event is the one the last cursorMoved
    // left.
    input.scrolled(0.5f, -2);
    ASSERT_EQ(mice.size(), 1u);
    EXPECT_EQ(mice[0].type, ofMouseEventArgs::Scrolled);
    EXPECT_EQ(mice[0].scrollX, 0.5f);
    EXPECT_EQ(mice[0].scrollY, -2);
    EXPECT_EQ(mice[0].x, 100);
    EXPECT_EQ(mice[0].y, 35);
}

// The window system reports a quick press-and-drag as moves and button changes
// in their order; each press, release and scroll lands where the last move before
// it left the pointer, however far the pointer has gone by the time they are
// handled.
TEST_F(WindowInputTest, ButtonsAndScrollsLandWhereThePointerWasAtTheirTurn) {
    input.cursorMoved(60, 39);
    input.mouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    input.cursorMoved(200, 39);
    input.cursorMoved(270, 39);
    input.mouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    input.cursorMoved(110, 134);
    input.scrolled(0, 1);
    // A late move far away, which must not alter the positions of the events already raised.
    input.cursorMoved(500, 500);

    std::vector<std::pair<float, float>> at;
    for (const ofMouseEventArgs& m : mice) {
        // Keeps only the press, the release and the scroll, the three events whose own calls carry
        // no position.
        if (m.type != ofMouseEventArgs::Moved && m.type != ofMouseEventArgs::Dragged) at.emplace_back(m.x, m.y);
    }
    const std::vector<std::pair<float, float>> expected{{60, 39}, {270, 39}, {110, 134}};
    EXPECT_EQ(at, expected);
}

TEST_F(WindowInputTest, FramebufferResizeSizesTheRendererThenTellsListeners) {
    int widthSeenByListener = 0;
    const auto probe = ofEvents().windowResized.add(
        [&](ofResizeEventArgs&) {
            // Reads the renderer during the event: 640 here, not the size afterwards, proves that
            // it was resized before the listeners ran.
            widthSeenByListener = renderer.getWidth();
            return false;
        },
        OF_EVENT_ORDER_APP);
    input.framebufferResized(640, 360);
    ofEvents().windowResized.remove(probe);

    EXPECT_EQ(renderer.getWidth(), 640);
    EXPECT_EQ(renderer.getHeight(), 360);
    EXPECT_EQ(widthSeenByListener, 640);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].width, 640);
    EXPECT_EQ(sizes[0].height, 360);
}

}  // namespace
