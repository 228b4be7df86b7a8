/*
 * Implements the shared float parameter and the group that looks parameters up by escaped name. A
 * store reaches the atomic first and the change listeners second. A group holds handles, so a
 * change made through it shows in the other copies of that parameter.
 */
#include "parameter.h"

#include <algorithm>
#include <string_view>

#include "log.h"

std::string ofEscapeParameterName(const std::string& name) {
    constexpr std::string_view replaced = " <>{}[],()/\\.#";
    std::string escaped = name;
    std::replace_if(
        escaped.begin(), escaped.end(),
        [&](char c) { return replaced.find(c) != std::string_view::npos; }, '_');
    return escaped;
}

ofParameter<float>::ofParameter() : object(std::make_shared<Value>()) {}

ofParameter<float>& ofParameter<float>::set(const std::string& name, float value, float min, float max) {
    setName(name);
    set(value);
    // Listeners called by the store above see the new name but still the old range.
    setMin(min);
    setMax(max);
    return *this;
}

ofParameter<float>& ofParameter<float>::set(float value) {
    object->value.store(value, std::memory_order_relaxed);
    // If a listener answers 1 by setting 2, the inner call stores 2 and returns here, which stops
    // endless recursion.
    if (object->notifying) return *this;
    object->notifying = true;
    float notified = value;
    object->changed.notify(notified);
    object->notifying = false;
    return *this;
}

std::string ofParameterGroup::getEscapedName() const {
    return name_.empty() ? "group" : ofEscapeParameterName(name_);
}

void ofParameterGroup::add(const ofParameter<float>& parameter) {
    // "a b" and "a.b" clash here, since both escape to "a_b".
    if (contains(parameter.getEscapedName())) {
        ofLogWarning() << "Adding another parameter with same name '" << parameter.getName()
                       << "' to group '" << name_ << "'";
    }
    parameters.push_back(parameter);
}

// The pointer leads into the vector, so a later add() may invalidate it.
const ofParameter<float>* ofParameterGroup::find(const std::string& escapedName) const {
    // The index holds the latest parameter added under a name.
    auto it = std::find_if(parameters.rbegin(), parameters.rend(), [&](const ofParameter<float>& p) {
        return p.getEscapedName() == escapedName;
    });
    return it == parameters.rend() ? nullptr : &*it;
}
