#include "sound.h"

#include <RtAudio.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "app.h"
#include "log.h"
#include "sound_reports.h"

void ofSoundBuffer::allocate(std::size_t numFrames, std::size_t numChannels) {
    channels = numChannels;
    samples.assign(numFrames * numChannels, 0.0f);
}

void ofSoundBuffer::setToZero() { std::fill(samples.begin(), samples.end(), 0.0f); }

namespace {

int nextPowerOfTwo(int n) {
    int power = 1;
    while (power < n) power *= 2;
    return power;
}

// The audio thread's real-time priority (round-robin), as RtAudio is asked for it.
constexpr int audioThreadPriority = 1;

// While the stream opens, the sound library starts helper threads of its own
// (PulseAudio's client main loops) that the audio thread waits on for every
// block: they carry the blocks to the sound server and back. New threads take
// their creator's scheduling, so the calling thread runs real-time for that
// moment, and those helpers cannot be held up behind ordinary busy threads any
// more than the audio thread itself. Without the permission nothing changes.
class RealtimeWhileOpening {
public:
    RealtimeWhileOpening() {
        pthread_getschedparam(pthread_self(), &policy, &param);
        const sched_param realtime{audioThreadPriority};
        raised = pthread_setschedparam(pthread_self(), SCHED_RR, &realtime) == 0;
    }
    ~RealtimeWhileOpening() {
        if (raised) pthread_setschedparam(pthread_self(), policy, &param);
    }
    RealtimeWhileOpening(const RealtimeWhileOpening&) = delete;
    RealtimeWhileOpening& operator=(const RealtimeWhileOpening&) = delete;

private:
    int policy = SCHED_OTHER;
    sched_param param{};
    bool raised = false;
};

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The system sound stream on RtAudio: default devices, interleaved float32.
// setup, stop and close run on the main thread; the block callback on the
// device's thread, where it allocates, locks and logs nothing.
class ofRtAudioSoundStream {
public:
    ~ofRtAudioSoundStream() { close(); }

    void setup(const ofSoundStreamSettings& requested);
    void stop();
    void close();
    void releaseIfFailed();
    bool isRunning() const { return audio && audio->isStreamRunning(); }

private:
    void open();
    void logReportedError();
    void start();
    static int onBlock(void* output, void* input, unsigned int frames, double streamTime,
                       RtAudioStreamStatus status, void* stream) FMSYNTH_NONBLOCKING;
    void processBlock(float* output, const float* input) FMSYNTH_NONBLOCKING;

    ofSoundStreamSettings settings;
    std::unique_ptr<RtAudio> audio;
    ofSoundBuffer inputBuffer, outputBuffer;  // sized at open, reused every block
    unsigned long long tickCount = 0;         // audio thread while running

    // RtAudio's stopStream does not promise that a block already under way has
    // returned, so the stream keeps its own count: once the device is stopped,
    // stop() clears `delivering` and waits until no callback is inside. All
    // sequentially consistent, so a callback either sees the flag cleared and
    // calls no listener, or is seen by the wait.
    std::atomic<bool> delivering{false};
    std::atomic<int> callbacksInside{0};
};

void ofRtAudioSoundStream::setup(const ofSoundStreamSettings& requested) {
    close();
    settings = requested;
    settings.bufferSize = nextPowerOfTwo(settings.bufferSize);
    try {
        audio = std::make_unique<RtAudio>();
        open();
        start();
    } catch (const RtAudioError& error) {
        ofLogError() << error.getMessage();
    }
    // Once the stream is open the library reports through the error callback
    // instead of throwing, a failed start included.
    releaseIfFailed();
}

void ofRtAudioSoundStream::open() {
    RtAudio::StreamParameters output{audio->getDefaultOutputDevice(), unsigned(settings.numOutputChannels), 0};
    RtAudio::StreamParameters input{audio->getDefaultInputDevice(), unsigned(settings.numInputChannels), 0};
    RtAudio::StreamOptions options;
    options.flags = RTAUDIO_SCHEDULE_REALTIME;
    options.numberOfBuffers = unsigned(settings.numBuffers);
    options.priority = audioThreadPriority;
    unsigned int frames = unsigned(settings.bufferSize);
    const RealtimeWhileOpening realtime;
    audio->openStream(settings.numOutputChannels > 0 ? &output : nullptr,
                      settings.numInputChannels > 0 ? &input : nullptr, RTAUDIO_FLOAT32,
                      unsigned(settings.sampleRate), &frames, &ofRtAudioSoundStream::onBlock, this, &options,
                      &ofSoundStreamReports::onError);
    // The device may have settled on another block length.
    settings.bufferSize = int(frames);
    inputBuffer.allocate(frames, std::size_t(settings.numInputChannels));
    inputBuffer.setDeviceID(int(input.deviceId));
    outputBuffer.allocate(frames, std::size_t(settings.numOutputChannels));
    outputBuffer.setDeviceID(int(output.deviceId));
}

void ofRtAudioSoundStream::start() {
    tickCount = 0;
    delivering.store(true);
    ofSoundStreamReports::current().start(double(settings.sampleRate) / settings.bufferSize, secondsNow());
    audio->startStream();
}

void ofRtAudioSoundStream::stop() {
    if (!isRunning()) return;
    try {
        audio->stopStream();
    } catch (const RtAudioError& error) {
        ofLogError() << error.getMessage();
    }
    delivering.store(false);
    while (callbacksInside.load() != 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    logReportedError();
}

void ofRtAudioSoundStream::close() {
    stop();
    if (audio && audio->isStreamOpen()) {
        try {
            audio->closeStream();
        } catch (const RtAudioError& error) {
            ofLogError() << error.getMessage();
        }
        logReportedError();
    }
    settings.outListener = nullptr;
    settings.inListener = nullptr;
    audio.reset();
}

// An error that the library reported through the callback while stopping or
// closing, as one error line.
void ofRtAudioSoundStream::logReportedError() {
    const std::string message = ofSoundStreamReports::current().takeError();
    if (!message.empty()) ofLogError() << message;
}

// A lost stream (a sound server gone) may go on calling back as fast as it can,
// each write failing at once: it is reported once, then stopped and closed here,
// on the main thread, as at the end of the run, and the program goes on silent.
// What the stop and close of the dead stream report is not logged.
void ofRtAudioSoundStream::releaseIfFailed() {
    ofSoundStreamReports& reports = ofSoundStreamReports::current();
    if (!audio || !audio->isStreamOpen() || !reports.lost(secondsNow())) return;
    ofLogError() << reports.lostMessage();
    reports.hold();
    close();
}

int ofRtAudioSoundStream::onBlock(void* output, void* input, unsigned int /*frames*/, double /*streamTime*/,
                                  RtAudioStreamStatus /*status*/, void* stream) {
    // RtAudio always asks for the block length that openStream settled on.
    static_cast<ofRtAudioSoundStream*>(stream)->processBlock(static_cast<float*>(output),
                                                             static_cast<const float*>(input));
    return 0;
}

// The output buffer is zero on entry to the listener: it is zeroed after every
// copy to the device (and was allocated zero).
void ofRtAudioSoundStream::processBlock(float* output, const float* input) {
    callbacksInside.fetch_add(1);
    if (delivering.load()) {
        inputBuffer.setTickCount(tickCount);
        outputBuffer.setTickCount(tickCount);
        ++tickCount;
        if (input && settings.inListener) {
            std::copy(input, input + inputBuffer.size(), inputBuffer.data());
            settings.inListener->audioIn(inputBuffer);
        }
        if (output && settings.outListener) settings.outListener->audioOut(outputBuffer);
    }
    if (output) {
        std::copy(outputBuffer.data(), outputBuffer.data() + outputBuffer.size(), output);
        outputBuffer.setToZero();
    }
    callbacksInside.fetch_sub(1);
}

ofRtAudioSoundStream& defaultStream() {
    static ofRtAudioSoundStream stream;
    return stream;
}

}  // namespace

void ofSoundStreamSetup(int nOutputChannels, int nInputChannels, ofBaseApp* app, int sampleRate, int bufferSize,
                        int nBuffers) {
    ofSoundStreamSettings settings;
    settings.numOutputChannels = nOutputChannels;
    settings.numInputChannels = nInputChannels;
    settings.sampleRate = sampleRate;
    settings.bufferSize = bufferSize;
    settings.numBuffers = nBuffers;
    if (app) {
        settings.setOutListener(*app);
        settings.setInListener(*app);
    }
    defaultStream().setup(settings);
}

void ofSoundStreamStop() { defaultStream().stop(); }

void ofSoundStreamClose() { defaultStream().close(); }

bool ofSoundStreamIsRunning() { return defaultStream().isRunning(); }

void ofSoundStreamReleaseIfFailed() { defaultStream().releaseIfFailed(); }
