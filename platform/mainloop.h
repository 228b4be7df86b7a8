#pragma once

// The frame loop and the order in which a run ends. It drives a window through
// the small interface below, so the order can be checked with a fake window.
// Main thread only, but for the signal handler, which only sets a flag.

#include <functional>
#include <memory>
#include <vector>

#include "app.h"

// What the loop needs of a window.
class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;

    virtual void show() = 0;
    virtual void startFrame() = 0;  // clears to the background colour
    virtual void swapBuffers() = 0;
    virtual void pollEvents() = 0;  // delivers pending input to ofEvents()
    // Clears the callbacks, hides the window, releases the renderer and
    // destroys the native window. Called once, last.
    virtual void close() = 0;

    // The close button: marks the window and tells the loop at once.
    void requestClose();
    bool isCloseRequested() const { return closeRequested; }
    void setCloseHandler(std::function<void()> handler) { onCloseRequest = std::move(handler); }

private:
    bool closeRequested = false;
    std::function<void()> onCloseRequest;
};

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
