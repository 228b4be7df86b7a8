/*
 * Owns the GLFW window, its OpenGL context and the renderer, and hands native events to the input
 * translator. Creation runs in a fixed order: library, hidden window, current context, renderer,
 * callbacks. close first disconnects the callbacks, then lets the renderer go, and ends with the
 * window and the library.
 */
#include "window.h"

#include <GLFW/glfw3.h>

#include <cerrno>

#include "keyboard.h"
#include "log.h"

namespace {
void logGlfwFailure(const char* what) {
    // Stays null when GLFW has no error recorded; reading the error also clears it.
    const char* description = nullptr;
    glfwGetError(&description);
    ofLogFatalError() << what << ": " << (description ? description : "unknown GLFW error");
}

GLFWwindow* createNativeWindow(int width, int height) {
    // Hints persist between window creations, so each one starts from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown after the first update
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    return glfwCreateWindow(width, height, program_invocation_short_name, nullptr, nullptr);
}
}  // namespace

void ofAppBaseWindow::requestClose() {
    // Set before the handler runs, so a handler that asks isCloseRequested already gets true.
    closeRequested = true;
    if (onCloseRequest) onCloseRequest();
}

std::unique_ptr<ofAppGLFWWindow> ofAppGLFWWindow::create(int width, int height) {
    if (!glfwInit()) {
        logGlfwFailure("cannot initialise GLFW");
        return nullptr;
    }
    GLFWwindow* native = createNativeWindow(width, height);
    if (!native) {
        logGlfwFailure("cannot create the window");
        glfwTerminate();
        return nullptr;
    }
    // The constructor sets up the renderer, whose glewInit needs a current context;
    // glfwSwapInterval needs one too.
    glfwMakeContextCurrent(native);
    glfwSwapInterval(1);
    return std::unique_ptr<ofAppGLFWWindow>(new ofAppGLFWWindow(native));
}

ofAppGLFWWindow::ofAppGLFWWindow(GLFWwindow* window)
    : window(window), renderer(std::make_shared<ofGLRenderer>()), input(ofX11LayoutCharacter, renderer.get()) {
    renderer->setup();
    int framebufferWidth = 0, framebufferHeight = 0;
    glfwGetFramebufferSize(window, &framebufferWidth, &framebufferHeight);
    // The viewport is measured in framebuffer pixels, which can differ from the window size on
    // scaled displays.
    renderer->setWindowSize(framebufferWidth, framebufferHeight);
    ofSetCurrentRenderer(renderer);
    // Connected last, so no event reaches a window whose renderer is not ready.
    connectCallbacks();
}

// Does nothing more after an explicit close, which leaves window null.
ofAppGLFWWindow::~ofAppGLFWWindow() { close(); }

// Valid only from connectCallbacks until close, which clears the user pointer.
ofAppGLFWWindow& ofAppGLFWWindow::of(GLFWwindow* window) {
    return *static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(window));
}

void ofAppGLFWWindow::connectCallbacks() {
    // GLFW takes plain function pointers, so the lambdas capture nothing and find their object
    // through this pointer.
    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        of(w).input.key(key, scancode, action, mods);
    });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
        of(w).input.mouseButton(button, action, mods);
    });
    glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
        of(w).input.cursorMoved(float(x), float(y));
    });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double scrollX, double scrollY) {
        of(w).input.scrolled(float(scrollX), float(scrollY));
    });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
        of(w).input.framebufferResized(width, height);
    });
    glfwSetWindowCloseCallback(window, [](GLFWwindow* w) { of(w).requestClose(); });
}

void ofAppGLFWWindow::show() { glfwShowWindow(window); }

void ofAppGLFWWindow::startFrame() { renderer->startFrame(); }

void ofAppGLFWWindow::swapBuffers() { glfwSwapBuffers(window); }

// The callbacks connected above run inside this call, on the calling thread.
void ofAppGLFWWindow::pollEvents() { glfwPollEvents(); }

void ofAppGLFWWindow::close() {
    if (!window) return;
    // The callbacks go first: input holds a plain pointer to the renderer released below.
    glfwSetKeyCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, nullptr);
    glfwSetCursorPosCallback(window, nullptr);
    glfwSetScrollCallback(window, nullptr);
    glfwSetFramebufferSizeCallback(window, nullptr);
    glfwSetWindowCloseCallback(window, nullptr);
    glfwSetWindowUserPointer(window, nullptr);
    glfwHideWindow(window);
    ofSetCurrentRenderer(nullptr);
    // Released before glfwDestroyWindow, which destroys the context along with the window.
    renderer.reset();
    glfwDestroyWindow(window);
    window = nullptr;
    glfwTerminate();
}
