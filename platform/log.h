#pragma once

// Console log: one line per message, "[level  ] module: message". Notices and
// warnings go to standard output, errors to standard error; verbose messages are
// not shown. Main thread only (never from the audio callback).
//
//   ofLogWarning() << "text " << 3;
//   ofLogError("module") << "text";

#include <sstream>
#include <string>

enum ofLogLevel { OF_LOG_VERBOSE, OF_LOG_NOTICE, OF_LOG_WARNING, OF_LOG_ERROR, OF_LOG_FATAL_ERROR };

// The whole line for one message, without its line feed.
std::string ofLogFormatLine(ofLogLevel level, const std::string& module, const std::string& message);

class ofLog {
public:
    ofLog(ofLogLevel level, std::string module = "");
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    ~ofLog();  // writes the line

    template <typename T>
    ofLog& operator<<(const T& value) {
        message << value;
        return *this;
    }

private:
    ofLogLevel level;
    std::string module;
    std::ostringstream message;
};

struct ofLogVerbose : ofLog { explicit ofLogVerbose(std::string module = "") : ofLog(OF_LOG_VERBOSE, std::move(module)) {} };
struct ofLogNotice : ofLog { explicit ofLogNotice(std::string module = "") : ofLog(OF_LOG_NOTICE, std::move(module)) {} };
struct ofLogWarning : ofLog { explicit ofLogWarning(std::string module = "") : ofLog(OF_LOG_WARNING, std::move(module)) {} };
struct ofLogError : ofLog { explicit ofLogError(std::string module = "") : ofLog(OF_LOG_ERROR, std::move(module)) {} };
struct ofLogFatalError : ofLog { explicit ofLogFatalError(std::string module = "") : ofLog(OF_LOG_FATAL_ERROR, std::move(module)) {} };
