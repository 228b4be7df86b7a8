#pragma once

// Event arguments and ordered listener lists. A listener returns true to take an
// event, which then visits no later listener. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// Listener priorities: lower runs first. The panel listens before the
// application, the main loop's own handlers after it.
enum ofEventOrder : int {
    OF_EVENT_ORDER_BEFORE_APP = 0,
    OF_EVENT_ORDER_APP = 100,
    OF_EVENT_ORDER_AFTER_APP = 200,
};

struct ofEventArgs {};

struct ofKeyEventArgs : ofEventArgs {
    enum Type { Pressed, Released };
    Type type = Pressed;
    int key = 0;            // the code handed to ofBaseApp::keyPressed(int)
    int keycode = 0;        // GLFW key
    int scancode = 0;       // X keycode
    uint32_t codepoint = 0; // the character the layout produces, 0 if none
    bool isRepeat = false;
    int modifiers = 0;      // OF_KEY_*_MOD bits held at the event
};

struct ofMouseEventArgs : ofEventArgs {
    enum Type { Pressed, Moved, Released, Dragged, Scrolled };
    Type type = Moved;
    float x = 0, y = 0;     // window pixels, origin top-left
    int button = 0;         // OF_MOUSE_BUTTON_*
    float scrollX = 0, scrollY = 0;
    int modifiers = 0;
};

struct ofResizeEventArgs : ofEventArgs {
    int width = 0, height = 0;
};

template <typename T>
class ofEvent {
public:
    using Listener = std::function<bool(T&)>;
    using Token = uint64_t;

    // Listeners of equal priority run in the order they were added.
    Token add(Listener listener, int priority = OF_EVENT_ORDER_AFTER_APP) {
        const Token token = ++lastToken;
        auto at = std::upper_bound(entries.begin(), entries.end(), priority,
                                   [](int p, const Entry& e) { return p < e.priority; });
        entries.insert(at, Entry{priority, token, std::move(listener)});
        return token;
    }

    void remove(Token token) {
        std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
    }

    void clear() { entries.clear(); }
    std::size_t size() const { return entries.size(); }

    // Visits the listeners in order; returns true when one took the event.
    // Listeners may add or remove listeners while it runs: it walks a snapshot and
    // skips those removed meanwhile.
    bool notify(T& args) {
        const std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot) {
            if (!contains(e.token)) continue;
            if (e.listener(args)) return true;
        }
        return false;
    }

private:
    struct Entry {
        int priority;
        Token token;
        Listener listener;
    };

    bool contains(Token token) const {
        return std::any_of(entries.begin(), entries.end(),
                           [token](const Entry& e) { return e.token == token; });
    }

    std::vector<Entry> entries;
    Token lastToken = 0;
};

// The window's events. There is one window, so one set.
struct ofCoreEvents {
    ofEvent<ofEventArgs> setup, update, draw, exit;
    ofEvent<ofKeyEventArgs> keyPressed, keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved, mouseDragged, mousePressed, mouseReleased, mouseScrolled;
    ofEvent<ofResizeEventArgs> windowResized;

    uint64_t frameNum = 0;  // frames completed so far; the loop counts it
};

ofCoreEvents& ofEvents();
uint64_t ofGetFrameNum();
