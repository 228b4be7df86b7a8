#pragma once

// Synthesis primitives: oscillators and a resonant low-pass filter, stepped one
// sample at a time at dspSettings::sampleRate. Plain IEEE double arithmetic in a
// fixed operation order, so results are reproducible to the bit; nothing here
// allocates, locks or fails, and nothing checks its arguments. A state that is no
// longer finite (NaN or infinite) starts the next step from the constructed state
// instead of poisoning every later sample. The per-sample steps run on the audio
// thread.

#include "realtime.h"

namespace dspSettings {
// Samples per second assumed by every oscillator and filter step.
extern int sampleRate;
}

// Three waveforms driven from one phase accumulator (in cycles). Each call returns
// the sample for the current phase, then advances the phase by one sample at the
// given frequency (Hz), so a new frequency shows from the next call on.
class dspOsc {
public:
    dspOsc();

    double sinewave(double frequency) FMSYNTH_NONBLOCKING;
    // -1 below phase 0.5, +1 above it; exactly at 0.5 the previous output holds.
    double square(double frequency) FMSYNTH_NONBLOCKING;
    // Returns the phase itself and wraps it by 2: after the first ramp it runs
    // from about -1 to +1, at half the given frequency.
    double saw(double frequency) FMSYNTH_NONBLOCKING;

    double phase;       // cycles; wraps only at the top, no lower bound; NaN or infinite: restarts at 0
    double lastOutput;  // the latest returned sample

private:
    void restartIfNotFinite();
    static double step(double frequency);
};

// Resonant low-pass filter modelled as a damped spring: `position` follows the
// input, pulled by `stiffness` (from the cutoff) and damped by the resonance.
class dspFilter {
public:
    dspFilter();

    // One sample. Cutoff in Hz, clamped to [10, sampleRate]; a resonance below 1
    // acts as 1. Returns the new position, also left in lastOutput.
    double lowpass(double input, double cutoff, double resonance) FMSYNTH_NONBLOCKING;

    double lastOutput;
    double velocity;
    double position;
    double cutoffCosine;   // cos(2 pi clampedCutoff / sampleRate)
    double stiffness;      // 2 - 2 cutoffCosine, in [0, 4]
    double clampedCutoff;  // Hz

private:
    void restartIfNotFinite();  // velocity and position back to 0 unless both are finite
    double resonanceCoefficient(double resonance) const;
};
