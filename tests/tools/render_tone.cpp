// Renders the synthesizer's tone offline, as the program plays it from its first
// block on: the application is constructed and set up as the runner does it, with
// every sound device hidden, and each block comes from ofApp::audioOut itself.
//
//   render_tone BLOCKS [KEY BEFORE_BLOCK]
//
// writes BLOCKS blocks of 512 frames, raw float32 little-endian stereo, to
// standard output. With KEY (1, 2 or 3) the application gets that key press, as
// the keyboard gives it, just before block BEFORE_BLOCK (counted from 0).
// Everything else the application and the platform print goes to standard error.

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

struct Request {
    long blocks = 0;
    int key = 0;  // 0: no key press
    long keyBeforeBlock = -1;
};

bool parseCount(const char* text, long& value) {
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, value);
    return error == std::errc() && at == end && value >= 0;
}

bool parseRequest(int argc, char** argv, Request& request) {
    if (argc != 2 && argc != 4) return false;
    if (!parseCount(argv[1], request.blocks)) return false;
    if (argc == 2) return true;
    const std::string key = argv[2];
    if (key != "1" && key != "2" && key != "3") return false;
    request.key = key[0];
    return parseCount(argv[3], request.keyBeforeBlock);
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
        if (b == request.keyBeforeBlock) app->keyPressed(request.key);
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
        std::fprintf(stderr, "usage: render_tone BLOCKS [KEY BEFORE_BLOCK]   (KEY: 1, 2 or 3)\n");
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
