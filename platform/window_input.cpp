/*
 * Translates GLFW's keys, buttons, pointer moves, scrolling and resizes into notifications on
 * ofEvents(). Pointer position and held buttons are remembered between calls, because GLFW reports
 * a button or a scroll without a position and a move without the buttons.
 */
#include "window_input.h"

#include <GLFW/glfw3.h>

#include "events.h"
#include "keys.h"
#include "renderer.h"

namespace {
ofMouseEventArgs mouseArgs(ofMouseEventArgs::Type type, float x, float y) {
    ofMouseEventArgs args;
    args.type = type;
    args.x = x;
    args.y = y;
    return args;
}
}  // namespace

int ofMouseButtonFromGlfw(int glfwButton) {
    switch (glfwButton) {
        case GLFW_MOUSE_BUTTON_RIGHT: return OF_MOUSE_BUTTON_RIGHT;
        case GLFW_MOUSE_BUTTON_MIDDLE: return OF_MOUSE_BUTTON_MIDDLE;
        // The left button and any extra ones keep GLFW's number.
        default: return glfwButton;
    }
}

int ofModifiersFromGlfw(int glfwMods) {
    // Bits other than these four, such as the lock keys', are dropped.
    int modifiers = 0;
    if (glfwMods & GLFW_MOD_SHIFT) modifiers |= OF_KEY_MOD_SHIFT;
    if (glfwMods & GLFW_MOD_CONTROL) modifiers |= OF_KEY_MOD_CONTROL;
    if (glfwMods & GLFW_MOD_ALT) modifiers |= OF_KEY_MOD_ALT;
    if (glfwMods & GLFW_MOD_SUPER) modifiers |= OF_KEY_MOD_SUPER;
    return modifiers;
}

// The renderer is not owned and may be null; it must outlive the last resize delivered here.
ofWindowInput::ofWindowInput(ofLayoutLookup layout, ofBaseRenderer* renderer)
    : layout(std::move(layout)), renderer(renderer) {}

// One key action may be notified several times, once per code that ofKeyCodesForPress lists, until
// a listener returns true. Releases go through the same list, and a repeat counts as a press with
// isRepeat set.
void ofWindowInput::key(int glfwKey, int scancode, int action, int glfwMods) {
    const bool released = action == GLFW_RELEASE;
    ofKeyEventArgs args;
    args.type = released ? ofKeyEventArgs::Released : ofKeyEventArgs::Pressed;
    args.keycode = glfwKey;
    args.scancode = scancode;
    // Shift alone: Caps Lock is deliberately left out, so r gives 114 whether or
    // not it is on.
    args.codepoint = layout(scancode, (glfwMods & GLFW_MOD_SHIFT) != 0);
    args.isRepeat = action == GLFW_REPEAT;
    args.modifiers = ofModifiersFromGlfw(glfwMods);

    ofEvent<ofKeyEventArgs>& event = released ? ofEvents().keyReleased : ofEvents().keyPressed;
    for (const int code : ofKeyCodesForPress(glfwKey, args.codepoint)) {
        // A fresh copy for each code, so nothing a listener changes carries over to the next.
        ofKeyEventArgs delivered = args;
        delivered.key = code;
        // A listener that takes a modifier's generic code also takes its own code.
        if (event.notify(delivered)) break;
    }
}

void ofWindowInput::mouseButton(int glfwButton, int action, int glfwMods) {
    const bool pressed = action == GLFW_PRESS;
    ofMouseEventArgs args =
        mouseArgs(pressed ? ofMouseEventArgs::Pressed : ofMouseEventArgs::Released, pointerX, pointerY);
    args.button = ofMouseButtonFromGlfw(glfwButton);
    args.modifiers = ofModifiersFromGlfw(glfwMods);
    // One bit per button: left (0) is 1 and right (1) is 2, so both held make 3, and releasing
    // right leaves 1, which still counts as dragging.
    const unsigned bit = 1u << glfwButton;
    if (pressed) {
        heldButtons |= bit;
        // A move reports no button, so drags carry the one pressed last.
        dragButton = args.button;
        ofEvents().mousePressed.notify(args);
    } else {
        heldButtons &= ~bit;
        ofEvents().mouseReleased.notify(args);
    }
}

void ofWindowInput::cursorMoved(float x, float y) {
    // Stored before any listener runs, for the button and scroll events that follow.
    pointerX = x;
    pointerY = y;
    if (heldButtons == 0) {
        ofMouseEventArgs args = mouseArgs(ofMouseEventArgs::Moved, x, y);
        ofEvents().mouseMoved.notify(args);
        return;
    }
    ofMouseEventArgs args = mouseArgs(ofMouseEventArgs::Dragged, x, y);
    args.button = dragButton;
    ofEvents().mouseDragged.notify(args);
}

void ofWindowInput::scrolled(float scrollX, float scrollY) {
    ofMouseEventArgs args = mouseArgs(ofMouseEventArgs::Scrolled, pointerX, pointerY);
    args.scrollX = scrollX;
    args.scrollY = scrollY;
    ofEvents().mouseScrolled.notify(args);
}

void ofWindowInput::framebufferResized(int width, int height) {
    // The renderer gets the new size first, so listeners to the resize already find it updated.
    if (renderer) renderer->setWindowSize(width, height);
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    ofEvents().windowResized.notify(args);
}
