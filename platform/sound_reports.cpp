#include "sound_reports.h"

#include <algorithm>
#include <cstring>

namespace {
// A flood: at least this many warnings since the last look, and more per second
// than this many per block the device asks for. A stream reports at most a
// write and a read warning per block; a lost one reports thousands per frame.
constexpr unsigned floodMinimum = 64;
constexpr double floodPerBlock = 8;

// Constant-initialised, so the audio thread's callback needs no guard to reach it.
constinit ofSoundStreamReports defaultReports;
}  // namespace

void ofSoundStreamReports::onError(RtAudioError::Type type, const std::string& text) {
    defaultReports.report(type, text);
}

ofSoundStreamReports& ofSoundStreamReports::current() { return defaultReports; }

void ofSoundStreamReports::report(RtAudioError::Type type, const std::string& text) {
    if (type == RtAudioError::WARNING || type == RtAudioError::DEBUG_WARNING) {
        warningCount.fetch_add(1, std::memory_order_relaxed);
        warning.fill(text);
    } else {
        error.fill(text);
        errorReported.store(true);
    }
}

void ofSoundStreamReports::start(double rate, double now) {
    errorReported.store(false);
    warningCount.store(0);
    error.reset();
    warning.reset();
    blocksPerSecond = rate;
    lastLook = now;
    warningsSeen = 0;
}

bool ofSoundStreamReports::lost(double now) {
    if (errorReported.load()) return true;
    const unsigned count = warningCount.load(std::memory_order_relaxed);
    const unsigned fresh = count - warningsSeen;
    if (fresh >= floodMinimum && fresh > (now - lastLook) * blocksPerSecond * floodPerBlock) return true;
    if (fresh == 0 && warning.filled.load(std::memory_order_acquire)) warning.reset();
    warningsSeen = count;
    lastLook = now;
    return false;
}

std::string ofSoundStreamReports::lostMessage() const {
    return errorReported.load() ? error.read() : warning.read();
}

std::string ofSoundStreamReports::takeError() {
    if (!errorReported.load()) return "";
    std::string message = error.read();
    errorReported.store(false);
    error.reset();
    return message;
}

void ofSoundStreamReports::hold() {
    error.claimed.store(true);
    warning.claimed.store(true);
}

void ofSoundStreamReports::Slot::fill(const std::string& message) {
    if (claimed.exchange(true)) return;
    const std::size_t length = std::min(message.size(), sizeof text - 1);
    std::memcpy(text, message.data(), length);
    text[length] = '\0';
    filled.store(true, std::memory_order_release);
}

// Empty while the claiming report is still writing it.
std::string ofSoundStreamReports::Slot::read() const {
    return filled.load(std::memory_order_acquire) ? std::string(text) : std::string();
}

// Filled first or never claimed: no report is writing the text meanwhile.
void ofSoundStreamReports::Slot::reset() {
    filled.store(false);
    claimed.store(false);
}
