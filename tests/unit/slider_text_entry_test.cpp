/*
 * Drives the panel with synthetic presses and keys and checks the number field that opens on a
 * slider. The tests share one cycle: openOn opens the field, typeKeys edits its text, and Return,
 * Escape or a press elsewhere closes it, with parameters showing whether the value changed. The
 * fixture's key listener runs at the application's order, so a key ends up in appSaw only if the
 * panel did not take it.
 */
#include "panel_fixture.h"

using namespace synthetic_input;

class TextEntryTest : public PanelTest {
protected:
    // The application's key listener: it sees only what the panel lets through.
    void SetUp() override {
        PanelTest::SetUp();
        appKeys = ofxEventSubscription<ofKeyEventArgs>(
            ofEvents().keyPressed,
            [this](ofKeyEventArgs& args) {
                appSaw.push_back(args.key);
                // Returning false leaves the key untaken, so key() reports true only when
                // something other than this listener took it.
                return false;
            },
            OF_EVENT_ORDER_APP);
    }

    bool openOn(std::size_t k) { return press(100, sliderMiddleY(k), OF_MOUSE_BUTTON_RIGHT); }

    std::vector<int> appSaw;
    // Declared after appSaw and so destroyed before it, while the vector its lambda writes to
    // still exists.
    ofxEventSubscription<ofKeyEventArgs> appKeys;
};

TEST_F(TextEntryTest, RightClickAndControlClickOpenIt) {
    struct Case {
        const char* what;
        int button, modifiers;
    };
    for (const Case c : {Case{"right-click", OF_MOUSE_BUTTON_RIGHT, 0},
                         Case{"Control-click", OF_MOUSE_BUTTON_LEFT, OF_KEY_MOD_CONTROL}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(press(100, sliderMiddleY(0), c.button, c.modifiers));
        EXPECT_TRUE(panel.getControl(0).isTextEntryOpen());
        EXPECT_EQ(parameters[0], 440);  // opening sets nothing
        EXPECT_EQ(panel.getControl(0).getTextEntry().getText(), "440");
        // Escape closes the field, so the second case starts from a closed one with the value
        // still at 440.
        EXPECT_TRUE(key(OF_KEY_ESC));
        EXPECT_FALSE(panel.getControl(0).isTextEntryOpen());
    }
    EXPECT_TRUE(appSaw.empty());
}

TEST_F(TextEntryTest, ReturnCommitsTheTypedNumberClamped) {
    struct Case {
        std::size_t slider;
        const char* typed;
        float expected;
    };
    // Each slider clamps to its own range: 1e9 ends at 1000 on slider 0, while on the cutoff
    // slider -5 rises to 500 and 1e99, too large for a float, still ends at 8000.
    const Case cases[] = {
        {0, "123", 123},  {0, "2.5e2", 250},  {0, "+75.5", 75.5f}, {0, "1e9", 1000},
        {cutoffSlider, "20000", 8000}, {cutoffSlider, "-5", 500}, {cutoffSlider, "1e99", 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // 600 lies inside both sliders' ranges and equals none of the expected results, so a
        // Return that sets nothing cannot pass.
        parameters[c.slider] = 600;
        ASSERT_TRUE(openOn(c.slider));
        typeKeys(c.typed);
        EXPECT_EQ(parameters[c.slider], 600);  // nothing changes while typing
        EXPECT_TRUE(key(OF_KEY_RETURN));
        EXPECT_FALSE(panel.getControl(c.slider).isTextEntryOpen());
        EXPECT_EQ(parameters[c.slider], c.expected);
    }
    EXPECT_TRUE(appSaw.empty());
}

TEST_F(TextEntryTest, TextThatIsNoNumberChangesNothing) {
    // 1e999 overflows even a double, so unlike the 1e99 above it counts as no number and is not
    // clamped.
    for (const char* typed : {"", "-", "1e", "1.2.3", "--1", "1e999"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(openOn(0));
        // Clears the selected "440" first; without this the empty case would commit the shown
        // value instead of an empty text.
        key(OF_KEY_BACKSPACE);
        typeKeys(typed);
        key(OF_KEY_RETURN);
        EXPECT_FALSE(panel.getControl(0).isTextEntryOpen());
        EXPECT_EQ(parameters[0], 440);
    }
}

TEST_F(TextEntryTest, EditingReplacesTheSelectionThenAppendsAndDeletes) {
    ASSERT_TRUE(openOn(0));
    const ofxTextEntry& entry = panel.getControl(0).getTextEntry();
    EXPECT_TRUE(entry.isReplacing());
    typeKeys("9");  // replaces the shown "440"
    EXPECT_EQ(entry.getText(), "9");
    // The text need not be a valid number while it is being typed: x and a are dropped, the rest
    // is appended as it comes.
    typeKeys("x5a.E-");  // letters other than e/E are ignored
    EXPECT_EQ(entry.getText(), "95.E-");
    // Takes off '-', 'E' and '.' one at a time, as the selection is gone once something has been
    // typed.
    for (int i = 0; i < 3; ++i) key(OF_KEY_BACKSPACE);
    EXPECT_EQ(entry.getText(), "95");
    // Keys without a character type nothing, also where their code's low byte
    // is a number character (0xE65 ends in 'e', 0xE02E would in '.').
    for (int code : {int(OF_KEY_LEFT), int(OF_KEY_SHIFT), int(OF_KEY_RIGHT_ALT), 0xE02E, int(OF_KEY_DEL)}) key(code);
    EXPECT_EQ(entry.getText(), "95");

    // Backspace on the fresh selection clears it all.
    key(OF_KEY_ESC);
    // entry is read again after this reopening, so the reference has to stay good across a close
    // and an open.
    ASSERT_TRUE(openOn(0));
    key(OF_KEY_BACKSPACE);
    EXPECT_EQ(entry.getText(), "");
    EXPECT_TRUE(appSaw.empty());
}

TEST_F(TextEntryTest, TakesEveryKeyWhileOpenAndNoneOnceClosed) {
    ASSERT_TRUE(openOn(3));
    const int keys[] = {'1', 'r', ' ', OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT, OF_KEY_F1};
    for (int code : keys) EXPECT_TRUE(key(code)) << code;
    EXPECT_TRUE(key(OF_KEY_ESC));
    // The '1' typed above was accepted as text, but Escape drops it.
    EXPECT_EQ(parameters[3], 0.5f);
    EXPECT_TRUE(appSaw.empty());

    // Closed: keys reach the application again, Escape included.
    EXPECT_FALSE(key('r'));
    EXPECT_FALSE(key(OF_KEY_ESC));
    EXPECT_EQ(appSaw, (std::vector<int>{'r', OF_KEY_ESC}));
}

TEST_F(TextEntryTest, ClickOutsideClosesWithoutChange) {
    struct Case {
        const char* where;
        float x, y;
        bool taken;
    };
    for (const Case c : {Case{"outside the panel", 600, 400, false}, Case{"another slider", 100, sliderMiddleY(5), true},
                         Case{"the header", 100, 15, true}}) {
        SCOPED_TRACE(c.where);
        parameters[0] = 440;
        ASSERT_TRUE(openOn(0));
        // 77 is a value slider 0 would accept, so finding 440 afterwards shows that the text was
        // dropped, not committed.
        typeKeys("77");
        EXPECT_EQ(press(c.x, c.y), c.taken);
        // Ends the press, so no button is still held when the next case opens the field.
        release(c.x, c.y);
        EXPECT_FALSE(panel.getControl(0).isTextEntryOpen());
        EXPECT_EQ(parameters[0], 440);
        EXPECT_FALSE(key(OF_KEY_RETURN));  // reaches the application now
    }
    // A press on the open field itself keeps it open.
    ASSERT_TRUE(openOn(0));
    EXPECT_TRUE(press(150, sliderMiddleY(0)));
    EXPECT_TRUE(panel.getControl(0).isTextEntryOpen());
}

TEST_F(TextEntryTest, OpenEntryIsDrawnInPlaceOfTheValue) {
    ASSERT_TRUE(openOn(0));
    typeKeys("12");
    nextFrame();
    const std::vector<ofRecordedDraw> texts = stringsIn(sliderShape(0));
    // Exactly one string in the slider's shape: while the field is open, its text is all that is
    // written there.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "12");
    EXPECT_EQ(texts[0].anchor, (ofVec2{14, 43}));

    key(OF_KEY_RETURN);
    nextFrame();
    EXPECT_EQ(stringsIn(sliderShape(0)).back().text, "20");  // 12 clamped to the minimum
}
