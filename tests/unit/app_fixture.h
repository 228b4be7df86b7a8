#pragma once

// A synthesizer set up as the runner sets it up (value-initialised, then setup),
// with no sound device, so nothing but the test calls audioOut, and with the
// recording renderer installed.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "captured_output.h"
#include "no_sound_device.h"
#include "ofApp.h"
#include "recording_renderer.h"

class SetUpApp : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetCurrentRenderer(renderer);
        ofEvents().frameNum = 0;
        app = std::make_unique<ofApp>();
        ASSERT_TRUE(testing_support::withSoundDevicesHidden(
            [&] { setupOutput = testing_support::captureOutput([&] { app->setup(); }); }));
    }

    void TearDown() override {
        app->exit();
        app.reset();
        ofSetCurrentRenderer(nullptr);
    }

    // One block of interleaved frames, zero on entry as the stream hands it over.
    std::vector<float> renderBlock(int frames, int channels = 2) {
        std::vector<float> block(std::size_t(frames) * channels, 0.0f);
        app->audioOut(block.data(), frames, channels);
        return block;
    }

    std::shared_ptr<ofRecordingRenderer> renderer = std::make_shared<ofRecordingRenderer>();
    std::unique_ptr<ofApp> app;
    testing_support::CapturedOutput setupOutput;
};
