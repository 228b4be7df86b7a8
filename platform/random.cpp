#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "utils.h"

// Single precision throughout. rand() gives 0 to 2^31 - 1; the final factor keeps
// a (float) r that rounds up to 2^31 below the top of the range.
float ofRandom(float a, float b) {
    const float low = std::min(a, b), high = std::max(a, b);
    const float r = float(std::rand());
    const float value = (r * (high - low) * 0x1p-31f + low) * (1.0f - 0x1p-23f);
    return value < low ? low : value;
}

void ofSeedRandom() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::srand(unsigned(now.tv_sec) ^ unsigned(now.tv_usec) ^ unsigned(getpid()));
}
