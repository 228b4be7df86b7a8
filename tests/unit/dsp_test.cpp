/*
 * Pins the sample-by-sample behaviour of the oscillator and the filter, mostly down to the bit.
 * The helpers drive a fresh oscillator for a number of calls and give back its outputs or the
 * calls on which its phase wrapped. The oscillator tests rest on one order within a call: the
 * output comes from the phase as it stands, then the phase wraps, then the step is added. The
 * filter tests feed samples through a velocity and a position that carry over from call to call,
 * so the order of calls decides the results.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "dsp.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Exact comparison: the same IEEE bit pattern (so -0.0 differs from 0.0 and NaN
// equals NaN).
::testing::AssertionResult sameBits(double actual, double expected) {
    // Comparing with == would let -0.0 pass for 0.0 and would fail on two equal NaNs.
    if (std::bit_cast<uint64_t>(actual) == std::bit_cast<uint64_t>(expected))
        return ::testing::AssertionSuccess();
    // Hexadecimal output shows a difference in the last bit, which rounded decimals could hide.
    return ::testing::AssertionFailure() << std::hexfloat << actual << " is not " << expected;
}

enum class Wave { Sine, Square, Saw };

double call(dspOsc& osc, Wave wave, double frequency) {
    switch (wave) {
        case Wave::Sine: return osc.sinewave(frequency);
        case Wave::Square: return osc.square(frequency);
        case Wave::Saw: return osc.saw(frequency);
    }
    return 0;
}

// Starts from a new oscillator, so out[0] is the output at phase 0 and out[i] belongs to call i +
// 1, one off from the numbering in wrapCalls.
std::vector<double> run(Wave wave, double frequency, int calls) {
    dspOsc osc;
    std::vector<double> out;
    for (int i = 0; i < calls; ++i) out.push_back(call(osc, wave, frequency));
    return out;
}

// Calls (1-based) on which the phase came back down: the wraps.
std::vector<int> wrapCalls(Wave wave, double frequency, int calls) {
    dspOsc osc;
    std::vector<int> wraps;
    for (int i = 1; i <= calls; ++i) {
        // Comparing the phase around the call finds wraps only for a positive step smaller than
        // the wrap. At 441 Hz the phase goes from just over 1 to about 0.01 on call 101. A
        // negative frequency would lower it on every call and count each one.
        const double before = osc.phase;
        call(osc, wave, frequency);
        if (osc.phase < before) wraps.push_back(i);
    }
    return wraps;
}

}  // namespace

// The expected numbers below depend on this rate: 441 Hz gives a step of 0.01 and 11025 Hz one of
// 0.25.
TEST(SampleRate, Is44100) { EXPECT_EQ(dspSettings::sampleRate, 44100); }

TEST(Oscillator, FirstCallDependsOnNoFrequency) {
    // The frequency only enters through the step added after the output is taken, so even NaN
    // can't affect the first sample.
    for (double f : {440.0, 0.0, -441.0, 1e9, inf, -inf, notANumber}) {
        SCOPED_TRACE(f);
        dspOsc sine, square, saw;
        EXPECT_TRUE(sameBits(sine.sinewave(f), 0.0));
        EXPECT_TRUE(sameBits(square.square(f), -1.0));
        EXPECT_TRUE(sameBits(saw.saw(f), 0.0));
    }
}

// The rate is divided by the frequency, then 1 by that: not always frequency / rate.
TEST(Oscillator, StepIsOneOverRateOverFrequency) {
    dspOsc osc;
    osc.sinewave(13);
    // After one call from phase 0 the phase is the step itself. Two rounded divisions leave it a
    // little off 13 / 44100, which the next check confirms.
    EXPECT_TRUE(sameBits(osc.phase, 0.0002947845804988662));
    EXPECT_FALSE(sameBits(osc.phase, 13.0 / 44100.0));
}

TEST(Oscillator, FrequencyShowsFromTheNextCall) {
    dspOsc osc;
    const double step440 = 1.0 / (44100.0 / 440.0);
    EXPECT_TRUE(sameBits(osc.sinewave(440), 0.0));
    // The first call moved the phase by 440 / 44100, about 0.00998. At frequency 0 the rate over
    // the frequency is infinite and one over that is 0, so the phase stays there.
    const double held = std::sin(6.283185307179586 * step440);
    EXPECT_NEAR(held, 0.0626, 1e-4);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(sameBits(osc.sinewave(0), held));
}

TEST(Oscillator, At441HzSineAndSquareWrapEvery100Calls) {
    const std::vector<int> expected{101, 201, 301};
    EXPECT_EQ(wrapCalls(Wave::Sine, 441, 350), expected);
    EXPECT_EQ(wrapCalls(Wave::Square, 441, 350), expected);
}

TEST(Oscillator, At441HzSawRampsOver200CallsAfterTheFirst) {
    const std::vector<double> out = run(Wave::Saw, 441, 302);
    EXPECT_TRUE(sameBits(out[0], 0.0));
    EXPECT_TRUE(sameBits(out[1], 0.01));
    // A hundred additions of 0.01 round to slightly more than 1. The saw returns that value before
    // wrapping, then subtracts 2 and adds 0.01, giving about -0.99. Climbing 2 in steps of 0.01
    // takes 200 calls, hence wraps at 101 and 301.
    EXPECT_TRUE(sameBits(out[100], 1.0000000000000007));
    EXPECT_TRUE(sameBits(out[101], -0.9899999999999993));
    EXPECT_EQ(wrapCalls(Wave::Saw, 441, 302), (std::vector<int>{101, 301}));
    EXPECT_GE(out[300], 1.0);
    EXPECT_LT(out[299], 1.0);
}

TEST(Oscillator, SquareSequences) {
    struct Case {
        double frequency;
        std::vector<double> expected;
    };
    // At 22050 Hz the phases are 0, 0.5, 1, 0.5, 1 and so on. The second call repeats -1, the
    // third sees 1 and gives 1, and from then on each 0.5 repeats that 1. At -441 Hz the phase
    // never rises above 0.
    const Case cases[] = {
        // the call that finds the phase at exactly 0.5 repeats the previous -1
        {11025, {-1, -1, -1, 1, 1, -1, -1, 1, 1, -1, -1, 1, 1}},
        {22050, {-1, -1, 1, 1, 1, 1, 1, 1}},
        {30000, {-1, 1, 1, 1, 1, 1, 1, 1}},
        {-441, std::vector<double>(300, -1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        EXPECT_EQ(run(Wave::Square, c.frequency, int(c.expected.size())), c.expected);
    }
}

TEST(Oscillator, ZeroFrequencyHoldsEachWaveform) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw}) {
        dspOsc osc;
        call(osc, wave, 441);
        call(osc, wave, 441);
        const double first = call(osc, wave, 0);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBits(call(osc, wave, 0), first));
    }
}

TEST(Oscillator, ZeroFrequencySawHeldAboveOneDropsByTwoOnce) {
    dspOsc osc;
    for (int i = 0; i < 100; ++i) osc.saw(441);  // phase now at or above 1
    const double top = osc.phase;
    ASSERT_GE(top, 1.0);
    // The wrap comes after the output, so the first held call still returns the value above 1 and
    // the drop shows one call later.
    EXPECT_TRUE(sameBits(osc.saw(0), top));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sameBits(osc.saw(0), top - 2.0));
}

TEST(Oscillator, NegativeFrequencyFallsWithoutBound) {
    const std::vector<double> saw = run(Wave::Saw, -441, 44100);
    EXPECT_TRUE(sameBits(saw[1], -0.01));
    EXPECT_TRUE(sameBits(saw[2], -0.02));
    // Call 44100 has 44099 steps of -0.01 behind it; the tolerance covers their accumulated
    // rounding.
    EXPECT_NEAR(saw.back(), -440.99, 1e-6);

    const std::vector<double> sine = run(Wave::Sine, -441, 25);
    EXPECT_TRUE(sameBits(sine[0], 0.0));
    // The phase runs from -0.01 to -0.24, where the sine is below zero.
    for (int i = 1; i < 25; ++i) EXPECT_LT(sine[i], 0.0);
}

TEST(Oscillator, StepAboveOneGrowsThePhaseBoundedAtExactlyOne) {
    struct Case {
        Wave wave;
        double frequency;  // Hz
        double growthPerCall;
    };
    // A call subtracts the wrap at most once, so growth is the step minus the wrap. With step 3
    // and wrap 2 the saw's phase goes 3, 4, 5.
    const Case cases[] = {
        {Wave::Sine, 44100, 0.0},    // step exactly 1
        {Wave::Square, 88200, 1.0},  // step 2, wrap by 1
        {Wave::Saw, 88200, 0.0},     // step exactly 2, wrap by 2
        {Wave::Saw, 132300, 1.0},    // step 3, wrap by 2
    };
    for (const Case& c : cases) {
        dspOsc osc;
        // Warming up skips the first call, which adds the step without a wrap.
        for (int i = 0; i < 10; ++i) call(osc, c.wave, c.frequency);
        const double before = osc.phase;
        call(osc, c.wave, c.frequency);
        EXPECT_TRUE(sameBits(osc.phase - before, c.growthPerCall)) << c.frequency;
    }
}

TEST(Oscillator, NaNFrequencyRestartsThePhaseOnTheNextCall) {
    dspOsc sine, square, saw;
    for (dspOsc* o : {&sine, &square, &saw}) {
        o->phase = 0.7;
        o->lastOutput = 0;
    }
    // The call given NaN still sounds the old phase of 0.7; the call after it starts again from 0.
    EXPECT_TRUE(sameBits(sine.sinewave(notANumber), std::sin(6.283185307179586 * 0.7)));
    EXPECT_TRUE(sameBits(square.square(notANumber), 1.0));
    EXPECT_TRUE(sameBits(saw.saw(notANumber), 0.7));
    EXPECT_TRUE(sameBits(sine.sinewave(440), 0.0));
    EXPECT_TRUE(sameBits(square.square(440), -1.0));
    EXPECT_TRUE(sameBits(saw.saw(440), 0.0));
}

TEST(Oscillator, InfiniteFrequencyRestartsThePhaseOnTheNextCall) {
    // The rate over an infinite frequency is zero, and one over that is an infinite step.
    for (double f : {inf, -inf}) {
        SCOPED_TRACE(f);
        dspOsc sine, square, saw;
        sine.sinewave(f);
        square.square(f);
        saw.saw(f);
        EXPECT_TRUE(sameBits(sine.sinewave(440), 0.0));
        EXPECT_TRUE(sameBits(square.square(440), -1.0));
        EXPECT_TRUE(sameBits(saw.saw(440), 0.0));
    }
}

// Values computed independently in double precision with the same maths library.
TEST(Filter, FirstStepsToTheBit) {
    struct Step {
        double input, cutoff, resonance;
        double output, velocity;
    };
    // The rows run in order through one filter, so each expected result depends on the rows above
    // it. The stored velocity is already damped: the first row outputs about 0.0203 but keeps
    // about 0.0174.
    const Step steps[] = {
        {1.0, 1000, 1, 0x1.4c05cc849b040p-6, 0x1.1cc1e7a58c9ccp-6},
        {1.0, 1000, 1, 0x1.d70982422e2d2p-5, 0x1.059a8f73d4134p-5},
        {-0.5, 2638, 21, 0x1.7c2a25302ea98p-7, -0x1.714e5a95627d2p-5},
        {0.25, 800, 83, -0x1.f1d7338db42c2p-6, -0x1.577d47f743dc7p-5},
    };
    dspFilter filter;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cutoff);
        EXPECT_TRUE(sameBits(filter.lowpass(s.input, s.cutoff, s.resonance), s.output));
        EXPECT_TRUE(sameBits(filter.velocity, s.velocity));
        EXPECT_TRUE(sameBits(filter.lastOutput, filter.position));
    }
}

TEST(Filter, FirstCallReturnsStiffnessTimesInput) {
    dspFilter filter;
    const double out = filter.lowpass(0.75, 3000, 4);
    // From rest, the velocity becomes stiffness times input and the position moves by just that
    // much.
    EXPECT_TRUE(sameBits(out, filter.stiffness * 0.75));
    EXPECT_TRUE(sameBits(filter.clampedCutoff, 3000.0));
}

// Out-of-range arguments must act exactly as the bound they are clamped to.
TEST(Filter, CutoffBelowTenAndResonanceBelowOneActAsTheBounds) {
    struct Case {
        double cutoff, resonance;
    };
    const Case bounded[] = {{0, 5}, {-100, 5}, {9.999, 5}, {10, 0}, {10, -3}, {10, 0.5}, {-1, -1}};
    for (const Case& c : bounded) {
        SCOPED_TRACE(c.cutoff);
        dspFilter a, b;
        for (int i = 0; i < 50; ++i) {
            // A varying input keeps the filter moving, so differing coefficients would show in the
            // outputs.
            const double input = std::sin(i * 0.3);
            EXPECT_TRUE(sameBits(a.lowpass(input, c.cutoff, c.resonance),
                                 b.lowpass(input, 10, std::max(c.resonance, 1.0))));
        }
        EXPECT_TRUE(sameBits(a.clampedCutoff, 10.0));
    }
}

TEST(Filter, MirrorCutoffGivesTheSameCosine) {
    for (double f : {1000.0, 8000.0, 20000.0}) {
        dspFilter a, b;
        a.lowpass(0, f, 1);
        b.lowpass(0, 44100 - f, 1);
        // The cosine is the same at an angle and at a full turn minus it, but the two angles round
        // differently, hence a tolerance instead of a bit comparison.
        EXPECT_NEAR(a.cutoffCosine, b.cutoffCosine, 1e-12) << f;
    }
}

TEST(Filter, ParameterChangeKeepsTheState) {
    dspFilter filter;
    for (int i = 0; i < 10; ++i) filter.lowpass(1, 1000, 2);
    // Read before the next call, which overwrites both; the stiffness is read after it, once the
    // new cutoff has set it.
    const double velocity = filter.velocity, position = filter.position;
    filter.lowpass(1, 5000, 50);
    // The new coefficients act from this call on the carried-over state.
    const double expectedVelocity = velocity + (1 - position) * filter.stiffness;
    EXPECT_TRUE(sameBits(filter.position, position + expectedVelocity));
}

TEST(Filter, ConstantInputSettlesWhereTheStepIsStable) {
    struct Case {
        double cutoff, resonance;
    };
    const Case settling[] = {{10, 1}, {500, 1}, {1000, 5}, {8000, 1}, {8000, 100}, {2638, 21}};
    for (const Case& c : settling) {
        dspFilter filter;
        double out = 0;
        // 400000 calls are about nine seconds of sound, which leaves time for slow or strongly
        // ringing settings to settle. At rest the velocity is 0 and the position equals the input.
        for (int i = 0; i < 400000; ++i) out = filter.lowpass(0.5, c.cutoff, c.resonance);
        EXPECT_NEAR(out, 0.5, 1e-9) << c.cutoff << " Hz, resonance " << c.resonance;
        EXPECT_NEAR(filter.velocity, 0.0, 1e-9);
    }
}

TEST(Filter, ConstantInputGrowsWhereTheStepIsUnstable) {
    struct Case {
        double cutoff, resonance;
    };
    const Case growing[] = {{10000, 1}, {22050, 1}, {22050, 100}, {30000, 1}};
    for (const Case& c : growing) {
        dspFilter filter;
        int steps = 0;
        while (steps < 100000 && std::fabs(filter.lowpass(0.5, c.cutoff, c.resonance)) < 1e6) ++steps;
        EXPECT_LT(steps, 100000) << c.cutoff << " Hz, resonance " << c.resonance;
    }
}

// At the sample rate the coefficient is 0 / 0; the filter must stay finite and
// recover once the cutoff comes down again.
TEST(Filter, CutoffAtTheSampleRateStaysFinite) {
    dspFilter filter;
    // The second call at each cutoff runs on the state the first one left, so a NaN stored there
    // would show.
    for (double cutoff : {44100.0, 1e9}) {
        EXPECT_TRUE(std::isfinite(filter.lowpass(0.5, cutoff, 1)));
        EXPECT_TRUE(std::isfinite(filter.lowpass(0.5, cutoff, 1)));
        EXPECT_TRUE(sameBits(filter.stiffness, 0.0));
    }
    double out = 0;
    for (int i = 0; i < 100000; ++i) out = filter.lowpass(0.5, 1000, 1);
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_NEAR(out, 0.5, 1e-6);
}
