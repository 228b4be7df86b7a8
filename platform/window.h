#pragma once

// The program's one window: what the main loop needs of a window, and the GLFW
// window that provides it. Main thread only.

#include <functional>
#include <memory>

#include "renderer.h"
#include "window_input.h"

// What the main loop needs of a window; tests drive the loop with a fake one.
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

struct GLFWwindow;

// GLFW with an OpenGL 2.1 context with vertical sync, resizable, drawn through
// the GL renderer, its input fed to ofEvents().
class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    // Initialises GLFW and creates the window hidden, its context current and its
    // renderer installed as the current one. Null, after logging why, when GLFW or
    // the window cannot be set up.
    static std::unique_ptr<ofAppGLFWWindow> create(int width, int height);
    ~ofAppGLFWWindow() override;

    void show() override;
    void startFrame() override;
    void swapBuffers() override;
    void pollEvents() override;
    void close() override;

private:
    explicit ofAppGLFWWindow(GLFWwindow* window);
    void connectCallbacks();
    static ofAppGLFWWindow& of(GLFWwindow* window);

    GLFWwindow* window;
    std::shared_ptr<ofGLRenderer> renderer;
    ofWindowInput input;
};
