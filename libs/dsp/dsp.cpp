#include "dsp.h"

#include <cmath>

namespace dspSettings {
int sampleRate = 44100;
}

namespace {
constexpr double twoPi = 6.283185307179586;
}

// lastOutput is left alone: every output method writes it before returning it.
dspOsc::dspOsc() : phase(0.0) {}

// Two divisions, rate / frequency first: this is not always the same double as
// frequency / rate. A frequency of 0 gives 1 / inf = exactly 0.
double dspOsc::step(double frequency) {
    return 1.0 / (double(dspSettings::sampleRate) / frequency);
}

double dspOsc::sinewave(double frequency) {
    if (!std::isfinite(phase)) phase = 0.0;
    lastOutput = std::sin(twoPi * phase);
    if (phase >= 1.0) phase = phase - 1.0;
    phase = phase + step(frequency);
    return lastOutput;
}

double dspOsc::square(double frequency) {
    if (!std::isfinite(phase)) phase = 0.0;
    if (phase < 0.5) lastOutput = -1.0;
    if (phase > 0.5) lastOutput = 1.0;
    if (phase >= 1.0) phase = phase - 1.0;
    phase = phase + step(frequency);
    return lastOutput;
}

double dspOsc::saw(double frequency) {
    if (!std::isfinite(phase)) phase = 0.0;
    lastOutput = phase;
    if (phase >= 1.0) phase = phase - 2.0;
    phase = phase + step(frequency);
    return lastOutput;
}

// lastOutput and clampedCutoff are written by every step before they are read.
dspFilter::dspFilter() : velocity(0.0), position(0.0), cutoffCosine(0.0), stiffness(0.0) {}

double dspFilter::lowpass(double input, double cutoff, double resonance) {
    if (!std::isfinite(velocity) || !std::isfinite(position)) { velocity = 0.0; position = 0.0; }
    const double rate = double(dspSettings::sampleRate);
    clampedCutoff = cutoff;
    if (clampedCutoff < 10.0) clampedCutoff = 10.0;
    if (clampedCutoff > rate) clampedCutoff = rate;
    if (resonance < 1.0) resonance = 1.0;

    cutoffCosine = std::cos((twoPi * clampedCutoff) / rate);
    stiffness = 2.0 - 2.0 * cutoffCosine;
    const double r = resonanceCoefficient(resonance);

    velocity = velocity + (input - position) * stiffness;
    position = position + velocity;
    velocity = velocity * r;
    lastOutput = position;
    return lastOutput;
}

// The share of velocity that survives a step: 1 - sqrt(stiffness) / resonance in
// exact arithmetic, computed in this form so results match to the bit. Where the
// cosine is exactly 1 (cutoff at the sample rate) the form is 0 / 0; its limit
// there is 1, which keeps the state finite instead of NaN for the rest of the run.
double dspFilter::resonanceCoefficient(double resonance) const {
    const double c = cutoffCosine - 1.0;
    if (c == 0.0) return 1.0;
    return (std::sqrt(2.0) * std::sqrt(-std::pow(c, 3.0)) + resonance * c) / (resonance * c);
}
