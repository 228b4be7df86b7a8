#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "no_sound_device.h"
#include "ofApp.h"
#include "renderer.h"

namespace {

constexpr int blockFrames = 512;
constexpr int channels = 2;
constexpr double blockSeconds = blockFrames / 44100.0;  // the real-time budget of one block, about 11.6 ms

// Takes every drawing call and does nothing with it, so that a frame costs only
// the application's and the panel's own work.
class NullRenderer : public ofBaseRenderer {
public:
    void clear() override {}
    void drawShape(const std::vector<ofVec2>&, bool) override {}
    void drawRectangle(float, float, float, float) override {}
    void drawBitmapString(const std::string&, float, float) override {}
};

// Standard output and error go to /dev/null while `run` runs: set-up's warnings
// and the missing device's error lines would break up the benchmark's table.
template <typename Run>
void quietly(Run&& run) {
    std::fflush(nullptr);
    const int out = dup(STDOUT_FILENO), err = dup(STDERR_FILENO), null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    run();
    std::fflush(nullptr);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (int fd : {out, err, null}) close(fd);
}

// Set up as the runner does it, with no sound device, so that only the benchmark
// calls audioOut.
std::unique_ptr<ofApp> setUpApp() {
    auto app = std::make_unique<ofApp>();
    quietly([&] { testing_support::withSoundDevicesHidden([&] { app->setup(); }); });
    return app;
}

void BM_AudioBlock(benchmark::State& state) {
    const auto app = setUpApp();
    std::vector<float> block(blockFrames * channels);
    // Wall time of the whole loop, for the counters (the loop's own overhead is a
    // few nanoseconds per block).
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        app->audioOut(block.data(), blockFrames, channels);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double secondsPerBlock = elapsed.count() / double(state.iterations());
    state.counters["ns_per_frame"] = secondsPerBlock * 1e9 / blockFrames;
    state.counters["budget_percent"] = 100 * secondsPerBlock / blockSeconds;
    app->exit();
}
BENCHMARK(BM_AudioBlock);

// One frame's draw: panel, waveform and help text, after a block has filled the
// live half.
void BM_DrawFrame(benchmark::State& state) {
    ofSetCurrentRenderer(std::make_shared<NullRenderer>());
    const auto app = setUpApp();
    std::vector<float> block(blockFrames * channels);
    app->audioOut(block.data(), blockFrames, channels);
    for (auto _ : state) {
        app->draw();
        ++ofEvents().frameNum;
    }
    app->exit();
    ofSetCurrentRenderer(nullptr);
}
BENCHMARK(BM_DrawFrame);

}  // namespace
