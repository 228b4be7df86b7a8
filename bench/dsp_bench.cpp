/*
 * Times one sample of FM synthesis: a square and a saw shift the carrier's frequency around 440
 * Hz, and a low-pass filter takes the result.
 */
#include <benchmark/benchmark.h>

#include "dsp.h"

// One frame of the voice's oscillator and filter work.
static void BM_VoiceFrame(benchmark::State& state) {
    dspOsc carrier, modulator, modulator2;
    dspFilter filter;
    for (auto _ : state) {
        const double q = modulator.square(100.0) * 100.0;
        const double w = modulator2.saw(100.0) * 100.0;
        const double c = carrier.sinewave((440.0 + q) + w);
        benchmark::DoNotOptimize(filter.lowpass(c, 1000.0, 1.0) * 0.5);
    }
}
BENCHMARK(BM_VoiceFrame);
