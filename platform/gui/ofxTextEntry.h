#pragma once

// The editing behind a slider's one-line field for typing a number (the slider
// draws it). While open it listens on ofEvents().keyPressed ahead of the
// application and takes every key press, so no key reaches the application or
// the main loop's Escape.
//
// Opening shows the current text selected: the first typed character replaces
// it, the first Backspace clears it. Digits . - + e E type; Backspace deletes
// the last character; Return closes and commits the text if it is a number;
// Escape closes without change. Other keys are taken and ignored.

#include <cstddef>
#include <functional>
#include <string>

#include "events.h"
#include "ofxEventSubscription.h"

class ofxTextEntry {
public:
    using Commit = std::function<void(float)>;

    // capacity: the most characters that fit the field.
    ofxTextEntry(std::size_t capacity, Commit commit);

    void open(const std::string& text);
    void close();  // without change
    bool isOpen() const { return keyListener.active(); }

    const std::string& getText() const { return text; }
    bool isReplacing() const { return replacing; }  // the whole text is selected

private:
    bool keyPressed(const ofKeyEventArgs& args);
    void type(char c);
    void erase();
    void commit();

    std::size_t capacity;
    Commit onCommit;
    ofxEventSubscription<ofKeyEventArgs> keyListener;
    std::string text;
    bool replacing = false;
};
