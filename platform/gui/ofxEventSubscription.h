#pragma once

// A listener on an ofEvent for as long as this object lives: it is removed when
// the subscription is destroyed, reset or assigned over. Main thread only.

#include <utility>

#include "events.h"

template <typename T>
class ofxEventSubscription {
public:
    ofxEventSubscription() = default;
    ofxEventSubscription(ofEvent<T>& event, typename ofEvent<T>::Listener listener,
                         int priority = OF_EVENT_ORDER_AFTER_APP)
        : event(&event), token(event.add(std::move(listener), priority)) {}
    ~ofxEventSubscription() { reset(); }

    ofxEventSubscription(ofxEventSubscription&& other) noexcept
        : event(std::exchange(other.event, nullptr)), token(other.token) {}
    ofxEventSubscription& operator=(ofxEventSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            event = std::exchange(other.event, nullptr);
            token = other.token;
        }
        return *this;
    }

    void reset() {
        if (event) event->remove(token);
        event = nullptr;
    }
    bool active() const { return event != nullptr; }

private:
    ofEvent<T>* event = nullptr;
    typename ofEvent<T>::Token token = 0;
};
