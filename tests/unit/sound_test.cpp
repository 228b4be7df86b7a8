/*
 * Runs set-up, stop and close where no stream gets opened and compares what they write. A set-up
 * without a device gives one error line, and stopping or closing afterwards, even twice, writes
 * nothing.
 */
#include "sound.h"

#include <gtest/gtest.h>

#include <string>

#include "app.h"
#include "captured_output.h"
#include "no_sound_device.h"

namespace {

class CountingApp : public ofBaseApp {
public:
    void audioOut(float*, int, int) override { ++blocks; }
    // Atomic because the sound library calls audioOut from a thread of its own.
    std::atomic<int> blocks{0};
};

int countLinesStartingWith(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline still counts; the next start then lies past the end and
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        at = end + 1;
    }
    return count;
}

TEST(SoundStream, WithoutADeviceOneErrorLineThenStopAndCloseAreSilent) {
    CountingApp app;
    testing_support::CapturedOutput setup;
    ASSERT_TRUE(testing_support::withSoundDevicesHidden([&] {
        setup = testing_support::captureOutput([&] { ofSoundStreamSetup(2, 2, &app, 44100, 512, 4); });
    }));

    // The audio libraries may write lines of their own first.
    EXPECT_EQ(countLinesStartingWith(setup.err, "[ error ] "), 1) << setup.err;
    // The first and last mark are the same one, which also rules out a second mark in the middle
    // of a line, where the count above would miss it.
    EXPECT_EQ(setup.err.find("[ error ] "), setup.err.rfind("[ error ] ")) << setup.err;
    EXPECT_EQ(setup.out, "");

    const auto shutdown = testing_support::captureOutput([] {
        for (int round = 0; round < 2; ++round) {
            ofSoundStreamStop();
            ofSoundStreamClose();
        }
    });
    EXPECT_EQ(shutdown.out, "");
    EXPECT_EQ(shutdown.err, "");
    EXPECT_EQ(app.blocks.load(), 0);
}

TEST(SoundStream, StopAndCloseOfAStreamNeverOpenedDoNothing) {
    const auto output = testing_support::captureOutput([] {
        ofSoundStreamStop();
        ofSoundStreamClose();
    });
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, "");
}

}  // namespace
