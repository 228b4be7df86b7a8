#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

using Values = std::array<float, 8>;  // panel order
constexpr Values startValues{440, 100, 100, 0.5f, 10, 1, 100, 100};

class Keys : public SetUpApp {
protected:
    Values values() const {
        return {app->carrierFrequency, app->modFrequency, app->modIndex,      app->gain,
                app->cutoff,           app->resonance,    app->modFrequency2, app->modIndex2};
    }

    // Presses the key and returns what it printed.
    std::string press(int key) {
        return testing_support::captureOutput([&] { app->keyPressed(key); }).out;
    }
};

TEST_F(Keys, PresetsSetTheirEightValues) {
    struct Case {
        int key;
        Values expected;
    };
    const Case cases[] = {
        {'1', {417, 170, 293, 0.3f, 2638, 21, 350, 258}},
        {'2', {530, 260, 328, 0.3f, 6425, 20, 175, 215}},
        {'3', {461, 220, 275, 0.3f, 800, 83, 0, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(char(c.key));
        EXPECT_EQ(press(c.key), std::to_string(c.key) + "\n");
        EXPECT_EQ(values(), c.expected);
        press(c.key);
        EXPECT_EQ(values(), c.expected) << "again: the same values";
    }
}

TEST_F(Keys, PresetUpdatesTheSliderOnTheNextFrame) {
    press('1');
    app->draw();
    EXPECT_NE(renderer->findString("2638"), nullptr);
}

// Keys without a command, Shift+R and Escape among them, only print their code.
TEST_F(Keys, OtherKeysOnlyPrintTheirCode) {
    for (int key : {82, 27, 0, 1, 2, 4, 16, 0xE60, 0xE67, 0xE000, 13, 97, 52, 48}) {
        EXPECT_EQ(press(key), std::to_string(key) + "\n");
        EXPECT_EQ(values(), startValues) << key;
        EXPECT_FALSE(app->frozen) << key;
    }
}

TEST_F(Keys, SpaceTogglesTheFreeze) {
    EXPECT_EQ(press(' '), "32\n");
    EXPECT_TRUE(app->frozen);
    press(' ');
    EXPECT_FALSE(app->frozen);
    EXPECT_EQ(values(), startValues);
}

// The randomiser's ranges: the gain stays at or below 0.3 and the cutoff may fall
// below its slider's minimum of 500; nothing reaches its top.
TEST_F(Keys, RandomValuesStayInTheirRanges) {
    const Values from{20, 0, 0, 0, 0, 0, 0, 0};
    const Values to{1000, 500, 500, 0.3f, 8000, 100, 500, 500};
    std::srand(1);
    bool cutoffBelowSlider = false;
    for (int round = 0; round < 2000; ++round) {
        EXPECT_EQ(press('r'), "114\n");
        const Values v = values();
        for (std::size_t i = 0; i < v.size(); ++i) {
            ASSERT_GE(v[i], from[i]) << i;
            ASSERT_LT(v[i], to[i]) << i;
        }
        cutoffBelowSlider |= v[4] < 500;
    }
    EXPECT_TRUE(cutoffBelowSlider);
}

// Each value is drawn and assigned in panel order, one draw each.
TEST_F(Keys, RandomDrawsFollowPanelOrder) {
    std::srand(7);
    press('r');
    const Values drawn = values();
    std::srand(7);
    const Values expected{ofRandom(20, 1000), ofRandom(0, 500),  ofRandom(0, 500), ofRandom(0, 0.3f),
                          ofRandom(0, 8000),  ofRandom(0, 100), ofRandom(0, 500), ofRandom(0, 500)};
    EXPECT_EQ(drawn, expected);
}

}  // namespace
