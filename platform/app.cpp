#include "app.h"

#include <csignal>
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
    // Console lines are the program's only output and may go into a pipe whose
    // reader has left: the write then fails with EPIPE and the line is lost,
    // rather than the signal ending the program.
    std::signal(SIGPIPE, SIG_IGN);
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
