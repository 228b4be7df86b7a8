#pragma once

// What a piece of code writes to standard output and standard error (the file
// descriptors, so libraries' own writes are caught too).

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct CapturedOutput {
    std::string out, err;
};

template <typename Run>
CapturedOutput captureOutput(Run&& run) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run();
    CapturedOutput captured;
    captured.out = testing::internal::GetCapturedStdout();
    captured.err = testing::internal::GetCapturedStderr();
    return captured;
}

}  // namespace testing_support
