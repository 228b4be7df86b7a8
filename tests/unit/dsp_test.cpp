#include <gtest/gtest.h>

#include "dsp.h"

TEST(Oscillator, FirstCallOfEachWaveform) {
    dspOsc a, b, c;
    EXPECT_EQ(a.sinewave(440), 0.0);
    EXPECT_EQ(b.square(440), -1.0);
    EXPECT_EQ(c.saw(440), 0.0);
}
