#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "utils.h"

namespace {

struct Range {
    float low, high;
};

// The randomiser's ranges.
constexpr Range kRanges[] = {{20, 1000}, {0, 500}, {0, 0.3f}, {0, 8000}, {0, 100}};

// The result for a given rand() value, worked out in double with a rounding to
// float after each operation. Doubles hold every float product exactly and are wide
// enough that rounding a double sum to float gives the float sum, so this yields the
// single-precision bits without restating the float expression.
float expectedFor(int r, Range range) {
    auto toFloat = [](double x) { return static_cast<float>(x); };
    const float span = toFloat(double(range.high) - double(range.low));
    const float scaled = toFloat(double(toFloat(double(r))) * double(span));
    const float unit = toFloat(double(scaled) * std::ldexp(1.0, -31));
    const float shifted = toFloat(double(unit) + double(range.low));
    const float value = toFloat(double(shifted) * (1.0 - std::ldexp(1.0, -23)));
    return value < range.low ? range.low : value;
}

// Makes the next rand() return `value` (0 or RAND_MAX), through glibc's additive
// generator: every output is the sum of two state words shifted right by one, so a
// state of equal words w gives (2w mod 2^32) >> 1.
class RandState {
public:
    explicit RandState(uint32_t word) {
        previous = initstate(1, reinterpret_cast<char*>(state.data()), sizeof state);
        std::fill(state.begin() + 1, state.end(), word);  // word 0 encodes the generator's type
    }
    ~RandState() { setstate(previous); }

private:
    alignas(int32_t) std::array<uint32_t, 32> state{};
    char* previous = nullptr;
};

constexpr uint32_t kNextIsZero = 0, kNextIsMax = 0x7FFFFFFF;

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(Random, RandStateGivesTheExtremes) {
    {
        RandState zero(kNextIsZero);
        EXPECT_EQ(std::rand(), 0);
    }
    RandState max(kNextIsMax);
    EXPECT_EQ(std::rand(), RAND_MAX);
}

TEST(Random, EveryResultLiesInTheHalfOpenRangeAndSpansIt) {
    std::srand(12345);
    for (const Range range : kRanges) {
        float lowest = range.high, highest = range.low;
        for (int i = 0; i < 200000; ++i) {
            const float value = ofRandom(range.low, range.high);
            ASSERT_GE(value, range.low) << "range " << range.low << ".." << range.high;
            ASSERT_LT(value, range.high) << "range " << range.low << ".." << range.high;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        const float tolerance = (range.high - range.low) * 1e-3f;
        EXPECT_LT(lowest, range.low + tolerance);
        EXPECT_GT(highest, range.high - tolerance);
    }
}

TEST(Random, ArgumentsInEitherOrderGiveTheSameDraw) {
    for (const Range range : kRanges) {
        std::srand(777);
        const float forward = ofRandom(range.low, range.high);
        std::srand(777);
        EXPECT_EQ(bits(ofRandom(range.high, range.low)), bits(forward));
    }
}

TEST(Random, RandZeroGivesExactlyLow) {
    for (const Range range : kRanges) {
        RandState zero(kNextIsZero);
        EXPECT_EQ(bits(ofRandom(range.low, range.high)), bits(range.low));
    }
}

// rand() = 2^31 - 1 rounds to 2^31 as a float, which alone would reach high.
TEST(Random, LargestRandStaysJustBelowHigh) {
    for (const Range range : kRanges) {
        RandState max(kNextIsMax);
        const float value = ofRandom(range.low, range.high);
        EXPECT_LT(value, range.high);
        EXPECT_GE(value, std::nextafter(std::nextafter(range.high, 0.0f), 0.0f)) << "at most two steps below high";
        EXPECT_EQ(bits(value), bits(expectedFor(RAND_MAX, range)));
    }
}

TEST(Random, MatchesTheSinglePrecisionFormulaToTheBit) {
    for (const Range range : kRanges) {
        std::srand(2024);
        int draws[6];
        for (int& r : draws) r = std::rand();
        std::srand(2024);
        for (const int r : draws) {
            EXPECT_EQ(bits(ofRandom(range.low, range.high)), bits(expectedFor(r, range)))
                << "rand() " << r << ", range " << range.low << ".." << range.high;
        }
    }
}

TEST(Random, EqualBoundsGiveThatValue) {
    for (const float value : {0.0f, 0.3f, 20.0f, 8000.0f}) {
        std::srand(99);
        EXPECT_EQ(bits(ofRandom(value, value)), bits(value));
    }
}

}  // namespace
