#pragma once

#include <atomic>

#include "dsp.h"
#include "ofMain.h"
#include "realtime.h"

// The synthesizer. No constructor of its own: it is created value-initialised,
// so the members without constructors start at zero.
class ofApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;
    void keyPressed(int key) override;
    // Audio thread: fills nFrames frames of nChannels interleaved samples.
    void audioOut(float* buffer, int nFrames, int nChannels) FMSYNTH_NONBLOCKING override;

    void drawWaveform();

    int sampleRate;  // frames per second the stream is opened with
    int bufferSize;  // frames per block; also the points of the waveform view

    dspOsc carrier;     // sine
    dspOsc modulator;   // square
    dspOsc modulator2;  // sawtooth
    dspFilter filter;
    ofxPanel gui;

    ofParameter<float> carrierFrequency;  // Hz
    ofParameter<float> modFrequency;      // Hz, square modulator
    ofParameter<float> modIndex;          // Hz of carrier deviation, square modulator
    ofParameter<float> gain;
    ofParameter<float> cutoff;            // Hz
    ofParameter<float> resonance;
    ofParameter<float> modFrequency2;     // Hz, saw modulator
    ofParameter<float> modIndex2;         // Hz of carrier deviation, saw modulator

    // Audio thread only.
    double filtered;
    double carrierOutput;
    double modulatorOutput;   // Hz
    double output;
    double modulator2Output;  // Hz

    // 0-511: the latest block (written on the audio thread); 512-1023: the copy
    // the view shows while frozen (main thread only).
    std::atomic<float> waveform[1024];
    bool frozen;  // main thread only

private:
    void randomise();
    void loadPreset(const float (&values)[8]);
};
