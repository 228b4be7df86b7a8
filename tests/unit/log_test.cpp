/*
 * Checks the text of a log line and the stream it goes to. One test formats lines directly, the
 * other writes through the loggers while both output streams are captured.
 */
#include "log.h"

#include <gtest/gtest.h>

#include <string>

#include "captured_output.h"

namespace {

struct LineCase {
    ofLogLevel level;
    std::string module;
    std::string message;
    std::string line;
};

// The level fills seven characters inside the brackets: "error" has five and gets a space on each
// side, "notice" has six and gets one behind it.
TEST(LogLine, LevelPaddedToSevenThenModuleThenMessage) {
    const LineCase cases[] = {
        {OF_LOG_NOTICE, "", "ready", "[notice ] ready"},
        {OF_LOG_WARNING, "", "Adding another parameter with same name 'mod index' to group ''",
         "[warning] Adding another parameter with same name 'mod index' to group ''"},
        {OF_LOG_ERROR, "", "RtApi::openStream: output device parameter value is invalid.",
         "[ error ] RtApi::openStream: output device parameter value is invalid."},
        {OF_LOG_FATAL_ERROR, "GLFW", "no display", "[ fatal ] GLFW: no display"},
        {OF_LOG_NOTICE, "module", "", "[notice ] module: "},
    };
    for (const LineCase& c : cases) EXPECT_EQ(ofLogFormatLine(c.level, c.module, c.message), c.line);
}

TEST(LogLine, ErrorsGoToStandardErrorOthersToStandardOutputVerboseNowhere) {
    const auto output = testing_support::captureOutput([] {
        ofLogVerbose() << "not shown";
        ofLogNotice() << "value " << 3;
        ofLogError("sound") << "failed";
        ofLogWarning() << "careful";
        ofLogFatalError() << "gone";
    });
    // Both streams are compared whole, so the verbose text would show up in either, as would a
    // wrong order.
    EXPECT_EQ(output.out, "[notice ] value 3\n[warning] careful\n");
    EXPECT_EQ(output.err, "[ error ] sound: failed\n[ fatal ] gone\n");
}

}  // namespace
