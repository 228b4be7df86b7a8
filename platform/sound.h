#pragma once

// Sound blocks, the application's sound interfaces and the system sound stream.
//
// Threading: the stream calls its output listener's audioOut(ofSoundBuffer&) on
// the audio device's thread, once per block. Everything else here is main-thread
// only. The listeners' callbacks are marked FMSYNTH_NONBLOCKING, and so should
// be their overrides.

#include <cstddef>
#include <memory>
#include <vector>

#include "realtime.h"

class ofBaseApp;

// One block of interleaved 32-bit float frames.
class ofSoundBuffer {
public:
    void allocate(std::size_t numFrames, std::size_t numChannels);  // all zero
    void setToZero();

    float* data() { return samples.data(); }
    const float* data() const { return samples.data(); }
    std::size_t size() const { return samples.size(); }
    std::size_t getNumFrames() const { return channels == 0 ? 0 : samples.size() / channels; }
    std::size_t getNumChannels() const { return channels; }

    int getDeviceID() const { return deviceID; }
    void setDeviceID(int id) { deviceID = id; }
    unsigned long long getTickCount() const { return tickCount; }
    void setTickCount(unsigned long long ticks) { tickCount = ticks; }

private:
    std::vector<float> samples;
    std::size_t channels = 0;
    int deviceID = 0;
    unsigned long long tickCount = 0;
};

// Each default passes the block on to the next, shorter form; the last does nothing.
class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    virtual void audioIn(ofSoundBuffer& buffer) FMSYNTH_NONBLOCKING {
        audioIn(buffer.data(), int(buffer.getNumFrames()), int(buffer.getNumChannels()), buffer.getDeviceID(),
                buffer.getTickCount());
    }
    virtual void audioIn(float* input, int bufferSize, int nChannels, int /*deviceID*/,
                         unsigned long long /*tickCount*/) FMSYNTH_NONBLOCKING {
        audioIn(input, bufferSize, nChannels);
    }
    virtual void audioIn(float* input, int bufferSize, int nChannels) FMSYNTH_NONBLOCKING {
        audioReceived(input, bufferSize, nChannels);
    }
    virtual void audioReceived(float*, int, int) FMSYNTH_NONBLOCKING {}
};

class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(ofSoundBuffer& buffer) FMSYNTH_NONBLOCKING {
        audioOut(buffer.data(), int(buffer.getNumFrames()), int(buffer.getNumChannels()), buffer.getDeviceID(),
                 buffer.getTickCount());
    }
    virtual void audioOut(float* output, int bufferSize, int nChannels, int /*deviceID*/,
                          unsigned long long /*tickCount*/) FMSYNTH_NONBLOCKING {
        audioOut(output, bufferSize, nChannels);
    }
    virtual void audioOut(float* output, int bufferSize, int nChannels) FMSYNTH_NONBLOCKING {
        audioRequested(output, bufferSize, nChannels);
    }
    virtual void audioRequested(float*, int, int) FMSYNTH_NONBLOCKING {}
};

struct ofSoundStreamSettings {
    int numOutputChannels = 0;
    int numInputChannels = 0;
    int sampleRate = 44100;
    int bufferSize = 256;  // frames per block; raised to a power of two
    int numBuffers = 4;
    ofBaseSoundOutput* outListener = nullptr;
    ofBaseSoundInput* inListener = nullptr;

    void setOutListener(ofBaseSoundOutput& listener) { outListener = &listener; }
    void setInListener(ofBaseSoundInput& listener) { inListener = &listener; }
};

// Opens the default stream on the default output and input devices and starts it.
// On failure it logs one error line and returns; the program runs silent.
void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate, int bufferSize,
                        int nBuffers);
// Stop returns only once no block callback runs or will run. Both do nothing on a
// stream that is not running / not open.
void ofSoundStreamStop();
void ofSoundStreamClose();
// False before set-up, after a failed one, after the stop, and once a stream that
// failed while running has been released: no block callback runs then.
bool ofSoundStreamIsRunning();
// For the main loop, once per frame: a stream that the sound library has
// reported failed (a lost sound server) is logged as one error line, stopped and
// released; the program runs on silent.
void ofSoundStreamReleaseIfFailed();
