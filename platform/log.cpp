/*
 * Collects one message through the stream operator and writes it as a single line when the log
 * object is destroyed, which for a temporary is the end of the statement.
 */
#include "log.h"

#include <iostream>

namespace {
// Names are padded to seven characters so that the text after the bracket lines up.
const char* levelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "verbose";
        case OF_LOG_NOTICE: return "notice ";
        case OF_LOG_WARNING: return "warning";
        case OF_LOG_ERROR: return " error ";
        case OF_LOG_FATAL_ERROR: return " fatal ";
    }
    return "";
}
}  // namespace

std::string ofLogFormatLine(ofLogLevel level, const std::string& module, const std::string& message) {
    std::string line = "[";
    line += levelName(level);
    line += "] ";
    if (!module.empty()) line += module + ": ";
    return line + message;
}

ofLog::ofLog(ofLogLevel level, std::string module) : level(level), module(std::move(module)) {}

ofLog::~ofLog() {
    if (level == OF_LOG_VERBOSE) return;
    // Relies on the enumerators being ordered by severity.
    std::ostream& out = level >= OF_LOG_ERROR ? std::cerr : std::cout;
    out << ofLogFormatLine(level, module, message.str()) << '\n' << std::flush;
}
