#include "sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app.h"
#include "captured_output.h"

namespace {

class CountingApp : public ofBaseApp {
public:
    void audioOut(float*, int, int) override { ++blocks; }
    std::atomic<int> blocks{0};
};

// Points every audio back end at nothing: no PulseAudio server (and none started
// on demand), an ALSA without configuration, no JACK server.
void hideAllSoundDevices() {
    const std::string folder = testing::TempDir();
    const std::string clientConfig = folder + "/no-autospawn.conf";
    const std::string alsaConfig = folder + "/empty-alsa.conf";
    std::ofstream(clientConfig) << "autospawn = no\n";
    std::ofstream(alsaConfig) << "";
    setenv("PULSE_SERVER", ("unix:" + folder + "/no-such-server").c_str(), 1);
    setenv("PULSE_CLIENTCONFIG", clientConfig.c_str(), 1);
    setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_DEFAULT_SERVER", "fmsynth-no-such-server", 1);
}

int countLinesStartingWith(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        at = end + 1;
    }
    return count;
}

TEST(SoundStream, WithoutADeviceOneErrorLineThenStopAndCloseAreSilent) {
    hideAllSoundDevices();
    CountingApp app;

    const auto setup = testing_support::captureOutput([&] { ofSoundStreamSetup(2, 2, &app, 44100, 512, 4); });

    // The audio libraries may write lines of their own first.
    EXPECT_EQ(countLinesStartingWith(setup.err, "[ error ] "), 1) << setup.err;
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
