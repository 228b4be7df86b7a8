#pragma once

// Named float parameters shared between the panel, the keys, the settings file
// and the audio callback.
//
// An ofParameter<float> is a handle: copies share one value object (name, value,
// minimum, maximum, change listeners). The value is a lock-free atomic float, so
// the audio thread may read it with get() while the main thread writes it; every
// other member is main-thread only. The parameter never clamps: minimum and
// maximum only serve its slider.

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "events.h"
#include "realtime.h"

// A label as an XML element name: each of  space < > { } [ ] , ( ) / \ . #
// becomes an underscore.
std::string ofEscapeParameterName(const std::string& name);

template <typename T>
class ofParameter;

template <>
class ofParameter<float> {
public:
    ofParameter();

    // Name, then value (listeners notified), then minimum, then maximum.
    ofParameter& set(const std::string& name, float value, float min, float max);
    // Stores the value unclamped, then notifies the change listeners
    // synchronously. A store made from inside its own notification only stores.
    ofParameter& set(float value);
    ofParameter& operator=(float value) { return set(value); }

    // Relaxed atomic load: no lock, no allocation; safe on the audio thread.
    float get() const FMSYNTH_NONBLOCKING { return object->value.load(std::memory_order_relaxed); }
    operator float() const { return get(); }

    const std::string& getName() const { return object->name; }
    std::string getEscapedName() const { return ofEscapeParameterName(object->name); }
    float getMin() const { return object->min; }
    float getMax() const { return object->max; }
    void setName(const std::string& name) { object->name = name; }
    void setMin(float min) { object->min = min; }
    void setMax(float max) { object->max = max; }

    // Listeners receive the new value after each store.
    ofEvent<float>& changed() { return object->changed; }

    // True when both handles share one value object.
    bool sharesValueWith(const ofParameter& other) const { return object == other.object; }

private:
    struct Value {
        std::string name;
        std::atomic<float> value{0.0f};
        float min = std::numeric_limits<float>::lowest();
        float max = std::numeric_limits<float>::max();
        ofEvent<float> changed;
        bool notifying = false;
    };
    static_assert(std::atomic<float>::is_always_lock_free);

    std::shared_ptr<Value> object;
};

// An ordered list of parameters, indexed by escaped name. Adding a second
// parameter of an already indexed escaped name warns, adds it all the same, and
// the index then points to the later one.
class ofParameterGroup {
public:
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Empty names are written as "group" in settings files.
    std::string getEscapedName() const;

    void add(const ofParameter<float>& parameter);

    std::size_t size() const { return parameters.size(); }
    ofParameter<float>& operator[](std::size_t i) { return parameters[i]; }
    const ofParameter<float>& operator[](std::size_t i) const { return parameters[i]; }
    auto begin() { return parameters.begin(); }
    auto end() { return parameters.end(); }
    auto begin() const { return parameters.begin(); }
    auto end() const { return parameters.end(); }

    bool contains(const std::string& escapedName) const { return find(escapedName) != nullptr; }
    // The parameter indexed under the escaped name, or nullptr.
    const ofParameter<float>* find(const std::string& escapedName) const;

private:
    std::string name_;
    std::vector<ofParameter<float>> parameters;
};
