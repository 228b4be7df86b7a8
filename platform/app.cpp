#include "app.h"

#include <cstdlib>
#include <memory>

#include "log.h"
#include "mainloop.h"
#include "utils.h"
#include "window.h"

namespace {
// The window made by ofSetupOpenGL, waiting for ofRunApp.
std::unique_ptr<ofAppBaseWindow>& pendingWindow() {
    static std::unique_ptr<ofAppBaseWindow> window;
    return window;
}
}  // namespace

void ofSetupOpenGL(int width, int height, ofWindowMode /*mode*/) {
    std::unique_ptr<ofAppGLFWWindow> window = ofAppGLFWWindow::create(width, height);
    if (!window) std::exit(1);  // the reason is logged; there is nothing to run in
    pendingWindow() = std::move(window);
}

int ofRunApp(ofBaseApp* app) {
    std::shared_ptr<ofBaseApp> owner(app);
    if (!pendingWindow()) {
        ofLogError() << "ofRunApp: no window to run in; call ofSetupOpenGL first";
        return 1;
    }
    ofSeedRandom();
    ofMainLoop loop(std::move(pendingWindow()));
    return loop.run(std::move(owner));
}
