/*
 * Holds the installed renderer in a function-local static, null until one is set, and builds grey
 * colours.
 */
#include "renderer.h"

namespace {
std::shared_ptr<ofBaseRenderer>& currentRenderer() {
    static std::shared_ptr<ofBaseRenderer> renderer;
    return renderer;
}
}  // namespace

void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer) { currentRenderer() = std::move(renderer); }

std::shared_ptr<ofBaseRenderer> ofGetCurrentRenderer() { return currentRenderer(); }

ofColor ofColor::grey(int level, int alpha) {
    // The cast keeps the low eight bits, so 256 becomes 0.
    const auto g = static_cast<unsigned char>(level);
    return {g, g, g, static_cast<unsigned char>(alpha)};
}
