/*
 * Feeds warnings and errors to the report collector and then asks it, as a frame loop would,
 * whether the stream is lost. An error loses the stream at once, while warnings do so only when
 * they come far faster than the audio blocks could cause. Time is a plain number that the tests
 * move forward, so minutes pass without waiting.
 */
#include "sound_reports.h"

#include <gtest/gtest.h>

namespace {

constexpr double blocksPerSecond = 44100.0 / 512;  // about 86
constexpr double frame = 1.0 / 60;                 // seconds between looks

class SoundReports : public testing::Test {
protected:
    void SetUp() override { reports.start(blocksPerSecond, now); }

    // `count` reports spread over one frame, then the frame's look.
    bool frameWith(int count, RtAudioError::Type type, const std::string& text) {
        for (int i = 0; i < count; ++i) reports.report(type, text);
        now += frame;
        return reports.lost(now);
    }

    ofSoundStreamReports reports;
    double now = 1000;
};

// Three reports a frame make 180 a second, just above two for each of the 86 blocks. The stall
// then brings 344 at one look, which is still the same rate over its two seconds.
TEST_F(SoundReports, PassingWarningsAtTheBlockRateNeverLoseTheStream) {
    // An underrun on every block for a minute, two warnings a block, looked at
    // every frame and once after a two-second stall of the main thread.
    for (int i = 0; i < 60 * 60; ++i) ASSERT_FALSE(frameWith(3, RtAudioError::WARNING, "underrun")) << i;
    for (int i = 0; i < 2 * 2 * 86; ++i) reports.report(RtAudioError::WARNING, "underrun");
    now += 2;
    EXPECT_FALSE(reports.lost(now));
    EXPECT_EQ(reports.takeError(), "");
}

TEST_F(SoundReports, AFloodOfWarningsLosesTheStreamWithTheFloodsFirstMessage) {
    ASSERT_FALSE(frameWith(1, RtAudioError::WARNING, "an underrun long ago"));
    // The quiet frame separates the old underrun from the flood, so its text must not come back as
    // the lost message.
    ASSERT_FALSE(frameWith(0, RtAudioError::WARNING, ""));  // a quiet frame
    // Worded differently from the 2000 that follow, so the check can tell the flood's first
    // message from its last.
    reports.report(RtAudioError::WARNING, "audio write error, Connection terminated.");
    EXPECT_TRUE(frameWith(2000, RtAudioError::WARNING, "audio read error, Connection terminated."));
    EXPECT_EQ(reports.lostMessage(), "audio write error, Connection terminated.");
    EXPECT_EQ(reports.takeError(), "") << "a warning is no error to log at the stop";
}

TEST_F(SoundReports, AnErrorLosesTheStreamAtOnceAndIsTakenOnce) {
    reports.report(RtAudioError::WARNING, "a warning first");
    reports.report(RtAudioError::SYSTEM_ERROR, "error starting the stream");
    reports.report(RtAudioError::DRIVER_ERROR, "a later error");
    // No time has passed since the start, so an error needs no rate to count. The first error wins
    // over both the earlier warning and the later error.
    EXPECT_TRUE(reports.lost(now));
    EXPECT_EQ(reports.lostMessage(), "error starting the stream");
    EXPECT_EQ(reports.takeError(), "error starting the stream");
    EXPECT_EQ(reports.takeError(), "");
    EXPECT_FALSE(reports.lost(now + frame));
}

TEST_F(SoundReports, HeldReportsKeepNoMessageUntilTheNextStart) {
    reports.hold();
    reports.report(RtAudioError::SYSTEM_ERROR, "error draining the output");
    EXPECT_EQ(reports.takeError(), "");

    reports.start(blocksPerSecond, now);
    reports.report(RtAudioError::SYSTEM_ERROR, "error closing the stream");
    EXPECT_EQ(reports.takeError(), "error closing the stream");
}

TEST_F(SoundReports, ALongMessageIsCutToItsSlot) {
    reports.report(RtAudioError::SYSTEM_ERROR, std::string(2000, 'x'));
    EXPECT_EQ(reports.takeError(), std::string(511, 'x'));
}

}  // namespace
