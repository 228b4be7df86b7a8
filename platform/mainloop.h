#pragma once

// The frame loop and the order in which a run ends. It drives a window through
// the small interface ofAppBaseWindow (window.h), so the order can be checked
// with a fake window. Main thread only, but for the signal handler, which only
// sets a flag.

#include <functional>
#include <memory>
#include <vector>

#include "app.h"
#include "window.h"

class ofMainLoop {
public:
    explicit ofMainLoop(std::unique_ptr<ofAppBaseWindow> window);
    ~ofMainLoop();
    ofMainLoop(const ofMainLoop&) = delete;
    ofMainLoop& operator=(const ofMainLoop&) = delete;

    // Runs the application to its end (setup, frames, exit, deletion, window
    // closed) and returns the loop's status.
    int run(std::shared_ptr<ofBaseApp> app);

    // Ends the loop before its next iteration with this status.
    void shouldClose(int status);

private:
    void listen();
    void runFrame();
    bool stopRequested();
    void notifyExitOnce();
    void release();

    std::unique_ptr<ofAppBaseWindow> window;
    std::shared_ptr<ofBaseApp> app;
    std::vector<std::function<void()>> removeListeners;
    bool stop = false;
    bool shown = false;
    bool exitNotified = false;
    int status = 0;
};
