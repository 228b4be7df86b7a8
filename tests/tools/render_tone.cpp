// Renders the synthesizer's tone offline, as the program plays it from its first
// block on: the application is constructed and set up as the runner does it, with
// every sound device hidden, and each block comes from ofApp::audioOut itself.
//
//   render_tone BLOCKS [EVENT BEFORE_BLOCK]...
//
// writes BLOCKS blocks of 512 frames, raw float32 little-endian stereo, to
// standard output. Each EVENT happens just before block BEFORE_BLOCK (counted
// from 0), events for the same block in the order given: 1, 2 or 3 is that key
// press, as the keyboard gives it; load:PATH loads the settings file at PATH, as
// the panel's load icon does. Everything else the application and the platform
// print goes to standard error.

#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "no_sound_device.h"
#include "ofApp.h"

namespace {

constexpr int framesPerBlock = 512;
constexpr int channels = 2;

struct Event {
    long beforeBlock = 0;
    int key = 0;                // a key code, or 0 for a load
    std::string settingsFile;  // for a load
};

struct Request {
    long blocks = 0;
    std::vector<Event> events;
};

bool parseCount(const char* text, long& value) {
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    return error == std::errc() && at == end && value >= 0;
}

bool parseEvent(const std::string& what, const char* block, Event& event) {
    const std::string load = "load:";
    if (what == "1" || what == "2" || what == "3") {
        event.key = what[0];
    } else if (what.starts_with(load) && what.size() > load.size()) {
        event.settingsFile = what.substr(load.size());
    } else {
        return false;
    }
    return parseCount(block, event.beforeBlock);
}

bool parseRequest(int argc, char** argv, Request& request) {
    if (argc < 2 || argc % 2 != 0 || !parseCount(argv[1], request.blocks)) return false;
    for (int i = 2; i < argc; i += 2) {
        Event event;
        if (!parseEvent(argv[i], argv[i + 1], event)) return false;
        request.events.push_back(event);
    }
    return true;
}

void perform(ofApp& app, const Event& event) {
    if (event.key) {
        app.keyPressed(event.key);
    } else {
        app.gui.loadFromFile(event.settingsFile);
    }
}

// True while no block has reached the voice: every oscillator still stands at
// its starting phase.
bool voiceUntouched(const ofApp& app) {
    return app.carrier.phase == 0.0 && app.modulator.phase == 0.0 && app.modulator2.phase == 0.0;
}

int render(const Request& request, std::FILE* out) {
    // Value-initialised, as main makes it: members without constructors are zero.
    auto app = std::make_unique<ofApp>();
    if (!testing_support::withSoundDevicesHidden([&] { app->setup(); })) {
        std::perror("render_tone: a folder for the sound configuration");
        return 1;
    }
    // Nothing may call audioOut but this loop. exit() stops and closes the stream
    // should one have opened after all; then the voice must be untouched.
    app->exit();
    if (!voiceUntouched(*app)) {
        std::fprintf(stderr, "render_tone: a sound device took the stream, so the rendering would not start "
                             "from the constructed state\n");
        return 1;
    }
    std::vector<float> block(framesPerBlock * channels);
    for (long b = 0; b < request.blocks; ++b) {
        for (const Event& event : request.events)
            if (event.beforeBlock == b) perform(*app, event);
        std::fill(block.begin(), block.end(), 0.0f);  // zero on entry, as the stream hands it over
        app->audioOut(block.data(), framesPerBlock, channels);
        if (std::fwrite(block.data(), sizeof(float), block.size(), out) != block.size()) {
            std::perror("render_tone: writing the samples");
            return 1;
        }
    }
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    static_assert(std::endian::native == std::endian::little, "samples are written in the machine's byte order");
    Request request;
    if (!parseRequest(argc, argv, request)) {
        std::fprintf(stderr, "usage: render_tone BLOCKS [EVENT BEFORE_BLOCK]...   (EVENT: 1, 2, 3 or load:PATH)\n");
        return 2;
    }
    // The samples keep the real standard output; everything the application and
    // the platform print (warnings, the key log) goes to standard error instead.
    std::FILE* samples = fdopen(dup(STDOUT_FILENO), "wb");
    if (!samples || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("render_tone: standard output");
        return 1;
    }
    return render(request, samples);
}
