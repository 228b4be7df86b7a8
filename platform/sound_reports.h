#pragma once

// What the sound library reports through its error callback while a stream is
// open, and the judgement whether the stream is lost.
//
// Threading: report() runs on the library's audio thread (and on the main thread
// inside its stop and close); it allocates, locks and logs nothing. Everything
// else is main-thread only.
//
// A warning may be passing (ALSA reports one for an underrun and plays on), so
// one warning does not end a stream. A stream whose sound server has gone keeps
// calling back as fast as it can loop, every write failing, and so reports far
// more warnings than it could ever ask blocks for: that flood, or any error that
// is not a warning, marks the stream lost.

#include <atomic>
#include <string>

#include <RtAudio.h>

#include "realtime.h"

class ofSoundStreamReports {
public:
    // The callback that the stream gives the library (which passes no pointer of
    // ours): it reports to the one default stream's reports.
    static void onError(RtAudioError::Type type, const std::string& text) FMSYNTH_NONBLOCKING;
    static ofSoundStreamReports& current();

    void report(RtAudioError::Type type, const std::string& text) FMSYNTH_NONBLOCKING;

    // From a stream's start: no report yet; `blocksPerSecond` is what the device
    // asks for, `now` the main thread's clock in seconds.
    void start(double blocksPerSecond, double now);
    // Once per frame: whether the stream is lost, judged on what came since the
    // last call. A quiet spell lets the next warning's message be kept.
    bool lost(double now);
    // The message to log for a lost stream: the first error, otherwise the first
    // warning of the flood.
    std::string lostMessage() const;
    // The first error reported (not a warning) and not yet taken, or "".
    std::string takeError();
    // Until the next start, reports are counted but no message is kept.
    void hold();

private:
    // One message slot: filled once by the first report that claims it.
    struct Slot {
        std::atomic<bool> claimed{false};
        std::atomic<bool> filled{false};
        char text[512] = {};

        void fill(const std::string& message) FMSYNTH_NONBLOCKING;
        std::string read() const;
        void reset();
    };

    std::atomic<bool> errorReported{false};
    std::atomic<unsigned> warningCount{0};
    Slot error, warning;

    // Main thread: the judgement's last look.
    double blocksPerSecond = 0;
    double lastLook = 0;
    unsigned warningsSeen = 0;
};
