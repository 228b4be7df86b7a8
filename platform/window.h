#pragma once

// The program's one window: GLFW, an OpenGL 2.1 context with vertical sync,
// resizable, drawn through the GL renderer, its input fed to ofEvents().
// Main thread only.

#include <memory>

#include "app.h"
#include "mainloop.h"
#include "renderer.h"
#include "window_input.h"

struct GLFWwindow;

class ofAppGLFWWindow : public ofAppBaseWindow {
public:
    // Initialises GLFW and creates the window hidden, its context current and its
    // renderer installed as the current one. Null, after logging why, when GLFW or
    // the window cannot be set up.
    static std::unique_ptr<ofAppGLFWWindow> create(int width, int height, ofWindowMode mode);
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
