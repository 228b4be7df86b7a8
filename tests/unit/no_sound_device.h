#pragma once

// Points every audio back end at nothing, so that a test that sets up the
// synthesizer never opens a real device: no PulseAudio server (and none started
// on demand), an ALSA without configuration, no JACK server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_support {

inline void hideAllSoundDevices() {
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

}  // namespace testing_support
