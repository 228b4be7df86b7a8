#include "ofApp.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>

namespace {

using Parameter = ofParameter<float> ofApp::*;

// The eight parameters in panel order, with their labels, start values and the
// ranges their sliders cover. The cutoff starts below its slider's range on purpose:
// 10 Hz is the filter's own floor.
struct ParameterRow {
    Parameter member;
    const char* label;
    float start, min, max;
};
constexpr ParameterRow parameterRows[] = {
    {&ofApp::carrierFrequency, "carrier frequency", 440, 20, 1000},
    {&ofApp::modFrequency, "mod frequency", 100, 0, 500},
    {&ofApp::modIndex, "mod index", 100, 0, 500},
    {&ofApp::gain, "gain", 0.5f, 0, 1},
    {&ofApp::cutoff, "cutoff", 10, 500, 8000},
    {&ofApp::resonance, "resonance", 1, 0, 100},
    {&ofApp::modFrequency2, "mod frequency", 100, 0, 500},
    {&ofApp::modIndex2, "mod index", 100, 0, 500},
};

// What the r key draws from, per parameter in panel order: [from, to). The gain
// stays quiet and the cutoff may fall below its slider's range.
struct RandomRange {
    float from, to;
};
constexpr RandomRange randomRanges[] = {{20, 1000}, {0, 500}, {0, 500}, {0, 0.3f},
                                        {0, 8000},  {0, 100}, {0, 500}, {0, 500}};

// Keys 1, 2, 3: values in panel order.
using Preset = float[8];
constexpr Preset wobblyBass = {417, 170, 293, 0.3f, 2638, 21, 350, 258};
constexpr Preset guitarBuzz = {530, 260, 328, 0.3f, 6425, 20, 175, 215};
constexpr Preset hum = {461, 220, 275, 0.3f, 800, 83, 0, 250};

constexpr int liveHalf = 512;  // waveform[0, 512) live, [512, 1024) frozen copy
constexpr int outputChannels = 2;

const char* const helpText = "press 1 for wobbly bass\n press 2 for guitar buzz \n press 3 for hum";

}  // namespace

void ofApp::setup() {
    sampleRate = 44100;
    bufferSize = 512;
    gui.setup("", "settings.xml", 10, 10);
    for (const ParameterRow& row : parameterRows)
        gui.add((this->*row.member).set(row.label, row.start, row.min, row.max));
    ofSoundStreamSetup(2, 2, this, sampleRate, bufferSize, 4);
}

void ofApp::update() {}

void ofApp::draw() {
    ofBackground(250, 255);
    gui.draw();
    drawWaveform();
    ofDrawBitmapString(helpText, 500, 50);
}

// Once this returns no block reaches the object again.
void ofApp::exit() {
    ofSoundStreamStop();
    ofSoundStreamClose();
}

void ofApp::keyPressed(int key) {
    if (key == ' ') frozen = !frozen;
    if (key == 'r') randomise();
    if (key == '1') loadPreset(wobblyBass);
    if (key == '2') loadPreset(guitarBuzz);
    if (key == '3') loadPreset(hum);
    std::cout << key << std::endl;
}

void ofApp::randomise() {
    for (std::size_t i = 0; i < std::size(parameterRows); ++i)
        this->*parameterRows[i].member = ofRandom(randomRanges[i].from, randomRanges[i].to);
}

void ofApp::loadPreset(const float (&values)[8]) {
    for (std::size_t i = 0; i < std::size(parameterRows); ++i) this->*parameterRows[i].member = values[i];
}

// Audio thread. Each parameter is one relaxed atomic load, widened to double; the
// arithmetic runs in double in this order so the samples are reproducible to the
// bit. No allocation, lock, log or wait here.
void ofApp::audioOut(float* buffer, int nFrames, int nChannels) {
    const int channelsWritten = std::min(nChannels, outputChannels);
    for (int i = 0; i < nFrames; ++i) {
        const double q = modulator.square(modFrequency.get());
        modulatorOutput = q * modIndex.get();
        const double w = modulator2.saw(modFrequency2.get());
        modulator2Output = w * modIndex2.get();
        carrierOutput = carrier.sinewave((carrierFrequency.get() + modulatorOutput) + modulator2Output);
        const double cutoffHz = cutoff.get();
        filtered = filter.lowpass(carrierOutput, cutoffHz, resonance.get());
        output = filtered * gain.get();

        float sample = float(output);
        if (!std::isfinite(sample)) sample = 0.0f;
        for (int c = 0; c < channelsWritten; ++c) buffer[i * nChannels + c] = sample;
        if (i < liveHalf) waveform[i].store(sample, std::memory_order_relaxed);
    }
}

// The live half as a line across the window, 200 pixels per unit of sample value
// around the horizontal centre line; while frozen, the copy taken by the last live
// frame.
void ofApp::drawWaveform() {
    ofNoFill();
    ofSetColor(50);
    ofSetLineWidth(5);
    ofBeginShape();
    for (int i = 0; i < bufferSize; ++i) {
        const float x = ofMap(i, 0, bufferSize, 0, ofGetWidth(), false);
        float sample;
        if (!frozen) {
            sample = waveform[i].load(std::memory_order_relaxed);
            waveform[i + liveHalf].store(sample, std::memory_order_relaxed);
        } else {
            sample = waveform[i + liveHalf].load(std::memory_order_relaxed);
        }
        ofVertex(x, ofGetHeight() * 0.5 + 200 * sample);
    }
    ofEndShape(false);
}
