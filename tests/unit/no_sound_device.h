#pragma once

// Points every audio back end at nothing, so that a program or test that sets up
// the synthesizer never opens a real device: no PulseAudio server (and none
// started on demand), an ALSA without configuration, no JACK server.
// Standard library only, so that the test tools can use it too.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

// Writes two small configuration files into `folder`, which must exist.
inline void hideAllSoundDevices(const std::string& folder) {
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

// Runs `run` with the sound devices hidden behind a private folder of its own,
// removed again afterwards (the variables stay set). False, with nothing run,
// when no folder can be made.
template <typename Run>
bool withSoundDevicesHidden(Run&& run) {
    std::string folder = (std::filesystem::temp_directory_path() / "fmsynth-no-sound-XXXXXX").string();
    if (!mkdtemp(folder.data())) return false;
    hideAllSoundDevices(folder);
    run();
    std::filesystem::remove_all(folder);
    return true;
}

}  // namespace testing_support
