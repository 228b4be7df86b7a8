// libFuzzer target for the settings file. Any bytes are taken as the file, loaded
// into a panel of eight parameters and saved back over it by the panel's own load
// and save, as its icons do one after the other. A save of what a save wrote must
// then give the same bytes again.
//
// Built in the clang fuzzing build and run from a copy of corpus/ with
// settings.dict by `make check-fuzz`. The scratch file lies in $TMPDIR (else
// /tmp): point it at a memory file system, each input writes it three times.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ofxPanel.h"

namespace {
struct Settings {
    Settings() {
        const char* labels[] = {"carrier frequency", "mod frequency", "mod index", "gain",
                                "cutoff", "resonance", "mod frequency", "mod index"};
        const float starts[] = {440, 100, 100, 0.5f, 10, 1, 100, 100};
        panel.setup();
        for (int i = 0; i < 8; ++i) panel.add(parameters[i].set(labels[i], starts[i], 0, 1000));
    }
    ofParameter<float> parameters[8];
    ofxPanel panel;
};

// One file per fuzzing process, so parallel jobs do not share it. The path is
// absolute, so the panel's file functions use it as it is, not in a data folder.
const std::string& scratchPath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("settings_fuzz_" + std::to_string(getpid()) + ".xml")).string();
    return path;
}

void writeBytes(const uint8_t* data, size_t size) {
    std::ofstream(scratchPath(), std::ios::binary).write(reinterpret_cast<const char*>(data), size);
}

std::string readBytes() {
    std::ifstream file(scratchPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Settings settings;  // built once: its repeated-label warnings print once
    writeBytes(data, size);
    settings.panel.loadFromFile(scratchPath());
    settings.panel.saveToFile(scratchPath());

    const std::string firstSave = readBytes();
    settings.panel.loadFromFile(scratchPath());
    settings.panel.saveToFile(scratchPath());
    if (readBytes() != firstSave) {
        std::fprintf(stderr, "saving the saved file changed it\n");
        std::abort();
    }
    std::remove(scratchPath().c_str());
    return 0;
}
