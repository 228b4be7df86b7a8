#include "ofxTextEntry.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <optional>
#include <string_view>

#include "keys.h"

namespace {
// Codes from 0x80 up are no characters here: the keys without one (0xE000 on)
// would otherwise alias ASCII in their low byte.
bool isNumberCharacter(int key) {
    if (key < 0 || key >= 0x80) return false;
    return (key >= '0' && key <= '9') || std::string_view(".-+eE").find(char(key)) != std::string_view::npos;
}

// The whole text as a decimal number, saturated to the float range; nothing when
// it is no number ("", "-", "1e", "1.2.3", or beyond the double range).
std::optional<float> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<float>(std::clamp(value, -double(FLT_MAX), double(FLT_MAX)));
}
}  // namespace

ofxTextEntry::ofxTextEntry(std::size_t capacity, Commit commit) : capacity(capacity), onCommit(std::move(commit)) {}

void ofxTextEntry::open(const std::string& initial) {
    text = initial.substr(0, capacity);
    replacing = true;
    keyListener = ofxEventSubscription<ofKeyEventArgs>(
        ofEvents().keyPressed, [this](ofKeyEventArgs& args) { return keyPressed(args); }, OF_EVENT_ORDER_BEFORE_APP);
}

void ofxTextEntry::close() {
    keyListener.reset();
    text.clear();
    replacing = false;
}

bool ofxTextEntry::keyPressed(const ofKeyEventArgs& args) {
    if (args.key == OF_KEY_RETURN) {
        commit();
    } else if (args.key == OF_KEY_ESC) {
        close();
    } else if (args.key == OF_KEY_BACKSPACE) {
        erase();
    } else if (isNumberCharacter(args.key)) {
        type(static_cast<char>(args.key));
    }
    return true;
}

void ofxTextEntry::type(char c) {
    if (replacing) text.clear();
    replacing = false;
    if (text.size() < capacity) text += c;
}

void ofxTextEntry::erase() {
    if (replacing) text.clear();
    else if (!text.empty()) text.pop_back();
    replacing = false;
}

void ofxTextEntry::commit() {
    const std::optional<float> value = parseNumber(text);
    close();
    if (value) onCommit(*value);
}
