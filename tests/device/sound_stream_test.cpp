// Runs against the default sound device: the test run gives it a private
// PulseAudio server with a null sink.
#include "sound.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "app.h"
#include "captured_output.h"

namespace {

using namespace std::chrono_literals;

// Watches the blocks from the audio thread. Each block is dirtied before it is
// handed back, so a block that is not zeroed again shows on the next entry, and
// takes `work` to fill.
class BlockProbe : public ofBaseApp {
public:
    explicit BlockProbe(std::chrono::milliseconds work = 2ms) : work(work) {}

    void audioOut(float* output, int frames, int channels) override {
        inside.store(true);
        if (stopReturned.load()) calledAfterStop.store(true);
        lastFrames.store(frames);
        lastChannels.store(channels);
        for (int i = 0; i < frames * channels; ++i)
            if (output[i] != 0.0f) dirtyOnEntry.store(true);
        for (int i = 0; i < frames * channels; ++i) output[i] = 0.25f;
        // The sleep breaks the audio thread's rule on purpose, so clang's check
        // of that rule is off for it.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wfunction-effects"
#endif
        std::this_thread::sleep_for(work);
#ifdef __clang__
#pragma clang diagnostic pop
#endif
        ++blocks;
        inside.store(false);
    }
    void audioIn(float*, int frames, int channels) override {
        inputFrames.store(frames);
        inputChannels.store(channels);
        ++inputs;
    }

    const std::chrono::milliseconds work;
    std::atomic<int> blocks{0}, inputs{0};
    std::atomic<int> lastFrames{0}, lastChannels{0}, inputFrames{0}, inputChannels{0};
    std::atomic<bool> inside{false}, dirtyOnEntry{false}, stopReturned{false}, calledAfterStop{false};
};

bool waitForBlocks(const BlockProbe& probe, int count) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (probe.blocks.load() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(DeviceStream, BlocksArriveZeroedInPowerOfTwoLengthWithInputBesides) {
    BlockProbe probe;
    ofSoundStreamSetup(2, 2, &probe, 44100, 300, 4);
    ASSERT_TRUE(waitForBlocks(probe, 6));
    ofSoundStreamStop();
    ofSoundStreamClose();
    const auto again = testing_support::captureOutput([] {
        ofSoundStreamStop();
        ofSoundStreamClose();
    });
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "");

    EXPECT_EQ(probe.lastFrames.load(), 512);
    EXPECT_EQ(probe.lastChannels.load(), 2);
    EXPECT_FALSE(probe.dirtyOnEntry.load());
    EXPECT_GT(probe.inputs.load(), 0);
    EXPECT_EQ(probe.inputFrames.load(), 512);
    EXPECT_EQ(probe.inputChannels.load(), 2);
}

// Each block takes far longer than the device's period, so nearly every stop
// lands while one is under way.
TEST(DeviceStream, NoBlockRunsOrStartsOnceStopHasReturned) {
    constexpr auto blockWork = 150ms;
    for (int round = 0; round < 8; ++round) {
        BlockProbe probe(blockWork);
        ofSoundStreamSetup(2, 2, &probe, 44100, 512, 4);
        ASSERT_TRUE(waitForBlocks(probe, 2 + round % 3));
        ofSoundStreamStop();
        EXPECT_FALSE(probe.inside.load()) << "round " << round;
        probe.stopReturned.store(true);
        const int blocksAtStop = probe.blocks.load();
        std::this_thread::sleep_for(2 * blockWork);
        EXPECT_FALSE(probe.calledAfterStop.load()) << "round " << round;
        EXPECT_EQ(probe.blocks.load(), blocksAtStop);
        ofSoundStreamClose();
    }
}

std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

// The scheduling policy of one of this process's threads (field 41 of its stat).
int schedulingPolicy(const std::string& threadId) {
    std::ifstream stat("/proc/self/task/" + threadId + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));  // field 3 on
    std::string field;
    for (int number = 3; number <= 41; ++number) fields >> field;
    return std::stoi(field);
}

bool mayRunRealtime() {
    bool permitted = false;
    std::thread([&] {
        const sched_param param{1};
        permitted = pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0;
    }).join();
    return permitted;
}

// The audio thread waits on the sound library's own threads for every block;
// none of them may queue behind ordinary busy threads.
TEST(DeviceStream, EveryThreadTheStreamStartsRunsRealtimeAndTheCallerStaysOrdinary) {
    if (!mayRunRealtime()) GTEST_SKIP() << "no permission for real-time scheduling here";
    const auto before = threadIds();
    BlockProbe probe;
    ofSoundStreamSetup(2, 2, &probe, 44100, 512, 4);
    ASSERT_TRUE(waitForBlocks(probe, 2));

    int started = 0;
    for (const auto& id : threadIds()) {
        if (before.count(id)) continue;
        ++started;
        EXPECT_EQ(schedulingPolicy(id), SCHED_RR) << "thread " << id;
    }
    EXPECT_GE(started, 1);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    ofSoundStreamStop();
    ofSoundStreamClose();
}

TEST(DeviceStream, SetupAgainClosesTheFirstStream) {
    BlockProbe first, second;
    ofSoundStreamSetup(2, 2, &first, 44100, 512, 4);
    ASSERT_TRUE(waitForBlocks(first, 2));
    ofSoundStreamSetup(2, 2, &second, 44100, 512, 4);
    const int firstBlocks = first.blocks.load();
    EXPECT_FALSE(first.inside.load());
    ASSERT_TRUE(waitForBlocks(second, 4));
    EXPECT_EQ(first.blocks.load(), firstBlocks);
    ofSoundStreamStop();
    ofSoundStreamClose();
}

}  // namespace
