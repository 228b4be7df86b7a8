#include "mainloop.h"

#include <atomic>
#include <csignal>

#include "keys.h"
#include "sound.h"

namespace {

constexpr int terminationSignals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};

// The signal that asked the loop to close, 0 while none has. Written by the
// handler on whatever thread the signal lands, read by the loop.
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

void setSignalAction(int signal, void (*handler)(int)) {
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Async-signal-safe: sigaction and a lock-free store, nothing else.
void onTerminationSignal(int signal) {
    for (int s : terminationSignals) setSignalAction(s, SIG_DFL);
    caughtSignal.store(signal, std::memory_order_relaxed);
}

void installSignalHandlers() {
    caughtSignal.store(0, std::memory_order_relaxed);
    for (int s : terminationSignals) setSignalAction(s, onTerminationSignal);
}

// Adds one of the application's event-argument callbacks to an event, in the
// application's place; returns what removes it again. The application never
// takes an event.
template <typename Args>
std::function<void()> listenTo(ofEvent<Args>& event, ofBaseApp* app, void (ofBaseApp::*callback)(Args&)) {
    const auto token = event.add(
        [app, callback](Args& args) {
            (app->*callback)(args);
            return false;
        },
        OF_EVENT_ORDER_APP);
    return [&event, token] { event.remove(token); };
}

}  // namespace

ofMainLoop::ofMainLoop(std::unique_ptr<ofAppBaseWindow> window) : window(std::move(window)) {}

ofMainLoop::~ofMainLoop() { release(); }

int ofMainLoop::run(std::shared_ptr<ofBaseApp> runApp) {
    installSignalHandlers();
    app = std::move(runApp);
    listen();
    // The close button: the exit callback runs at once, while events are polled;
    // the window and the application go at the next iteration.
    window->setCloseHandler([this] { notifyExitOnce(); });

    ofEventArgs args;
    ofEvents().setup.notify(args);
    while (!stopRequested() && !window->isCloseRequested()) runFrame();

    notifyExitOnce();
    release();
    return status;
}

void ofMainLoop::shouldClose(int closeStatus) {
    stop = true;
    status = closeStatus;
}

void ofMainLoop::listen() {
    ofCoreEvents& events = ofEvents();
    ofBaseApp* a = app.get();
    removeListeners = {
        listenTo(events.setup, a, &ofBaseApp::setup),
        listenTo(events.update, a, &ofBaseApp::update),
        listenTo(events.draw, a, &ofBaseApp::draw),
        listenTo(events.exit, a, &ofBaseApp::exit),
        listenTo(events.keyPressed, a, &ofBaseApp::keyPressed),
        listenTo(events.keyReleased, a, &ofBaseApp::keyReleased),
        listenTo(events.mouseMoved, a, &ofBaseApp::mouseMoved),
        listenTo(events.mouseDragged, a, &ofBaseApp::mouseDragged),
        listenTo(events.mousePressed, a, &ofBaseApp::mousePressed),
        listenTo(events.mouseReleased, a, &ofBaseApp::mouseReleased),
        listenTo(events.mouseScrolled, a, &ofBaseApp::mouseScrolled),
        listenTo(events.windowResized, a, &ofBaseApp::windowResized),
    };
    // Escape quits, after the application has seen it, unless a listener before
    // the application (an open text entry) took it.
    const auto escape = events.keyPressed.add(
        [this](ofKeyEventArgs& key) {
            if (key.key == OF_KEY_ESC) shouldClose(0);
            return false;
        },
        OF_EVENT_ORDER_AFTER_APP);
    removeListeners.push_back([escape] { ofEvents().keyPressed.remove(escape); });
}

// One frame; the window is shown once the first update has run.
void ofMainLoop::runFrame() {
    ofSoundStreamReleaseIfFailed();
    ofEventArgs args;
    ofEvents().update.notify(args);
    if (!shown) {
        window->show();
        shown = true;
    }
    window->startFrame();
    ofEvents().draw.notify(args);
    window->swapBuffers();
    ++ofEvents().frameNum;
    window->pollEvents();
}

bool ofMainLoop::stopRequested() {
    if (const int signal = caughtSignal.exchange(0, std::memory_order_relaxed)) shouldClose(signal);
    return stop;
}

// Two close requests in one poll, or a close request followed by Escape, still
// give the application one exit callback.
void ofMainLoop::notifyExitOnce() {
    if (exitNotified) return;
    exitNotified = true;
    ofEventArgs args;
    ofEvents().exit.notify(args);
}

// The application's listeners go first, then the application itself (while its
// window still exists), then the window.
void ofMainLoop::release() {
    for (const auto& remove : removeListeners) remove();
    removeListeners.clear();
    app.reset();
    if (!window) return;
    window->close();
    window.reset();
}
