#include "renderer.h"

#include <utility>

namespace {
// The static is built on first use, so it is ready even for calls made during static
// initialisation.
std::shared_ptr<ofBaseRenderer>& currentRenderer() {
    static std::shared_ptr<ofBaseRenderer> renderer;
    return renderer;
}
}  // namespace

void ofSetCurrentRenderer(std::shared_ptr<ofBaseRenderer> renderer) { currentRenderer() = std::move(renderer); }

std::shared_ptr<ofBaseRenderer> ofGetCurrentRenderer() { return currentRenderer(); }
