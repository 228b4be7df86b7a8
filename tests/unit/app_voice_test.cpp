#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace {

// The parameters in panel order.
using Values = std::array<float, 8>;
constexpr Values startValues{440, 100, 100, 0.5f, 10, 1, 100, 100};
constexpr Values wobblyBass{417, 170, 293, 0.3f, 2638, 21, 350, 258};

// The order must match that of Values, since assign and the start value test pair the two by
// index. The pointers lead into the application and are good only while it lives.
std::vector<ofParameter<float>*> parametersOf(ofApp& app) {
    return {&app.carrierFrequency, &app.modFrequency, &app.modIndex,      &app.gain,
            &app.cutoff,           &app.resonance,    &app.modFrequency2, &app.modIndex2};
}

void assign(ofApp& app, const Values& values) {
    const auto parameters = parametersOf(app);
    for (std::size_t i = 0; i < values.size(); ++i) *parameters[i] = values[i];
}

// The same voice driven directly on the primitives: square and saw modulators
// push the sine carrier's frequency, the filter and the gain follow.
struct ReferenceVoice {
    dspOsc carrier, modulator, modulator2;
    dspFilter filter;

    // The float parameters are widened to double before the products, and the sums keep their
    // grouping, because another order may round differently and break the bit comparison. On the
    // first call with the start values the square gives -1 and the saw 0, so the carrier is asked
    // for 440 - 100 + 0 = 340 Hz.
    float next(const Values& v) {
        const double square = modulator.square(v[1]) * double(v[2]);
        const double saw = modulator2.saw(v[6]) * double(v[7]);
        const double tone = carrier.sinewave((double(v[0]) + square) + saw);
        return float(filter.lowpass(tone, v[4], v[5]) * double(v[3]));
    }
};

::testing::AssertionResult sameBits(float actual, float expected, std::size_t at) {
    // Comparing bit patterns also tells -0.0 from 0.0, which == would accept as equal.
    if (std::bit_cast<uint32_t>(actual) == std::bit_cast<uint32_t>(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "sample " << at << ": " << actual << " instead of " << expected;
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float largest = std::numeric_limits<float>::max();

// Fails at the first sample of the block, or of the live half, that is not finite.
::testing::AssertionResult allFinite(const std::vector<float>& block, const ofApp& app) {
    for (std::size_t i = 0; i < block.size(); ++i)
        if (!std::isfinite(block[i])) return ::testing::AssertionFailure() << "sample " << i << " is " << block[i];
    for (int i = 0; i < 512; ++i)
        if (!std::isfinite(app.waveform[i].load()))
            return ::testing::AssertionFailure() << "live half " << i << " is " << app.waveform[i].load();
    return ::testing::AssertionSuccess();
}

float peak(const std::vector<float>& block) {
    float found = 0;
    for (float sample : block) found = std::max(found, std::fabs(sample));
    return found;
}

class Voice : public SetUpApp {};

TEST_F(Voice, SetupGivesTheParametersTheirStartValuesAndTheStreamItsFormat) {
    const auto parameters = parametersOf(*app);
    for (std::size_t i = 0; i < parameters.size(); ++i) EXPECT_EQ(parameters[i]->get(), startValues[i]) << i;
    EXPECT_EQ(app->sampleRate, 44100);
    EXPECT_EQ(app->bufferSize, 512);
}

TEST_F(Voice, SetupWarnsOnceForEachRepeatedLabel) {
    // The second use of a label brings the warning, and setup gives both modulators the same two
    // labels. The text was captured by the fixture while setup ran.
    EXPECT_EQ(setupOutput.out,
              "[warning] Adding another parameter with same name 'mod frequency' to group ''\n"
              "[warning] Adding another parameter with same name 'mod index' to group ''\n");
}

// Blocks of several sizes in a row, with the parameters changed between them,
// must give exactly the reference voice's samples on both channels.
TEST_F(Voice, BlocksMatchTheReferenceVoiceToTheBit) {
    // One reference serves all the blocks, so state that was reset or lost at a block boundary
    // would show in the next block's first samples.
    ReferenceVoice reference;
    struct Block {
        int frames;
        Values values;
    };
    // In the fourth block the low half of the square takes the carrier to 20 - 500 = -480 Hz, and
    // its resonance of 0 lies below the filter's lower bound of 1.
    const Block blocks[] = {{512, startValues}, {100, startValues}, {512, wobblyBass},
                            {1024, {20, 3, 500, 1, 9000, 0, 0, 0}},  // negative carrier, cutoff above its slider
                            {512, {461, 220, 275, 0.3f, 800, 83, 0, 250}}};
    for (const Block& b : blocks) {
        assign(*app, b.values);
        const std::vector<float> out = renderBlock(b.frames);
        for (int i = 0; i < b.frames; ++i) {
            const float expected = reference.next(b.values);
            ASSERT_TRUE(sameBits(out[2 * i], expected, i));
            ASSERT_TRUE(sameBits(out[2 * i + 1], expected, i));
        }
    }
}

TEST_F(Voice, EachFrameGoesToBothChannelsAndTheLiveHalf) {
    const std::vector<float> out = renderBlock(512);
    // Guards against a block of pure silence, which would pass the comparisons without proving
    // anything.
    bool sounding = false;
    for (int i = 0; i < 512; ++i) {
        ASSERT_TRUE(sameBits(out[2 * i + 1], out[2 * i], i));
        ASSERT_TRUE(sameBits(app->waveform[i].load(), out[2 * i], i));
        sounding |= out[2 * i] != 0.0f;
    }
    EXPECT_TRUE(sounding);
}

TEST_F(Voice, BlockSizesReachOnlyTheFirst512FramesOfTheDisplay) {
    renderBlock(512);
    // The snapshot covers both halves, so a write outside the expected range shows as a change.
    std::vector<float> before(1024);
    for (int i = 0; i < 1024; ++i) before[i] = app->waveform[i].load();

    EXPECT_TRUE(renderBlock(0).empty());
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(app->waveform[i].load(), before[i]) << "no frame, no change";

    const std::vector<float> shortBlock = renderBlock(100);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(sameBits(app->waveform[i].load(), shortBlock[2 * i], i));
    for (int i = 100; i < 512; ++i) ASSERT_EQ(app->waveform[i].load(), before[i]) << "kept from the earlier block";

    // Frames from 512 on are still played but must not run over into the upper half, which holds
    // the frozen picture.
    const std::vector<float> longBlock = renderBlock(1024);
    for (int i = 0; i < 512; ++i) ASSERT_TRUE(sameBits(app->waveform[i].load(), longBlock[2 * i], i));
    for (int i = 512; i < 1024; ++i) ASSERT_EQ(app->waveform[i].load(), before[i]) << "frozen half untouched";
    EXPECT_NE(longBlock[2 * 1023], 0.0f) << "every frame of a long block is written";
}

TEST_F(Voice, ExtraChannelsStayZeroAndAMonoBlockStaysInside) {
    const std::vector<float> four = renderBlock(256, 4);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(four[4 * i], four[4 * i + 1]);
        ASSERT_EQ(four[4 * i + 2], 0.0f);
        ASSERT_EQ(four[4 * i + 3], 0.0f);
    }
    // One guard sample after a mono block must stay untouched.
    std::vector<float> mono(65, 0.0f);
    // With one channel, a second sample written for frame 63 would land at index 64, exactly here.
    mono[64] = 123.0f;
    app->audioOut(mono.data(), 64, 1);
    EXPECT_EQ(mono[64], 123.0f);
}

// Silence at gain 0 must not stop the oscillators: the tone comes back in phase.
TEST_F(Voice, ZeroGainSilencesWhileThePhasesRunOn) {
    ReferenceVoice reference;
    Values silent = startValues;
    silent[3] = 0;
    assign(*app, silent);
    // The comparison is by value here, since a negative sample times a gain of 0 gives -0.0.
    for (float sample : renderBlock(512)) ASSERT_EQ(sample, 0.0f);
    // The results are dropped; the calls only bring the reference to the same phases and filter
    // state as the application after its silent block.
    for (int i = 0; i < 512; ++i) reference.next(silent);

    assign(*app, startValues);
    const std::vector<float> out = renderBlock(512);
    for (int i = 0; i < 512; ++i) ASSERT_TRUE(sameBits(out[2 * i], reference.next(startValues), i));
}

}  // namespace

namespace {

// A 440 Hz sine rings up in a filter resonant at 440 Hz, so the filtered tone
// grows past 1. At the largest float gain the tone stays finite, and unclamped,
// while it is below 1 and overflows the float range above; an infinite or NaN
// gain gives no finite sample at all. Whatever is not finite as a float is
// written as 0, on both channels and in the live half.
TEST_F(Voice, NonFiniteSamplesAreWrittenAsZeroAndFiniteOnesUnclamped) {
    ReferenceVoice reference;
    for (float gain : {largest, inf, -inf, notANumber}) {
        SCOPED_TRACE(gain);
        const Values ringing{440, 100, 0, gain, 440, 100, 0, 0};
        assign(*app, ringing);
        int huge = 0, overflowed = 0;
        for (int block = 0; block < 8; ++block) {
            const std::vector<float> out = renderBlock(512);
            for (int i = 0; i < 512; ++i) {
                const float raw = reference.next(ringing);
                const float expected = std::isfinite(raw) ? raw : 0.0f;
                huge += std::fabs(expected) > 1e38f;
                overflowed += !std::isfinite(raw);
                ASSERT_TRUE(sameBits(out[2 * i], expected, i));
                ASSERT_TRUE(sameBits(out[2 * i + 1], expected, i));
                ASSERT_TRUE(sameBits(app->waveform[i].load(), expected, i));
            }
        }
        EXPECT_GT(overflowed, 0);
        if (gain == largest) {
            EXPECT_GT(huge, 0) << "finite samples far beyond 1 pass as they are";
        }
    }
}

// A value that blows the voice up (a cutoff in the filter's unstable range, a
// NaN or infinite carrier frequency, which is also what a settings file's
// "1e39" loads as, an infinite gain) never sends a non-finite sample, and a
// preset brings the tone back once the filter has rung down. One voice runs
// through all of them, each bad value on top of the last preset's tone.
TEST_F(Voice, AfterABadValueNoSampleIsNonFiniteAndAPresetBringsTheToneBack) {
    struct Case {
        const char* what;
        std::size_t parameter;
        float value;
    };
    const Case cases[] = {
        {"cutoff 20000", 4, 20000},
        {"carrier frequency NaN", 0, notANumber},
        {"carrier frequency inf", 0, inf},
        {"carrier frequency -inf", 0, -inf},
        {"carrier frequency 1e39", 0, float(std::strtod("1e39", nullptr))},
        {"gain inf", 3, inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Values bad = startValues;
        bad[c.parameter] = c.value;
        assign(*app, bad);
        for (int block = 0; block < 40; ++block) ASSERT_TRUE(allFinite(renderBlock(512), *app)) << "block " << block;
        assign(*app, wobblyBass);
        std::vector<float> out;
        for (int block = 0; block < 300; ++block) {
            out = renderBlock(512);
            ASSERT_TRUE(allFinite(out, *app)) << "block " << block << " of the preset";
        }
        EXPECT_GT(peak(out), 0.05f);
        EXPECT_LT(peak(out), 1.0f);
    }
}

}  // namespace
