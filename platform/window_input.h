#pragma once

// Turns the window system's input (GLFW key, button and scroll codes) into the
// platform's events on ofEvents(). Free of any display, so tests can feed it
// synthetic codes. Main thread only.

#include "keyboard.h"

class ofBaseRenderer;

class ofWindowInput {
public:
    // `layout` gives the characters of keys; `renderer` (may be null) follows the
    // framebuffer size.
    ofWindowInput(ofLayoutLookup layout, ofBaseRenderer* renderer);

    // A GLFW key action: a press or repeat becomes one press event per code of the
    // key, in order, until a listener takes one; a release, release events alike.
    void key(int glfwKey, int scancode, int action, int glfwMods);
    // Positions in window pixels, origin top-left. A button or scroll event takes
    // the position of the last move reported before it, not where the pointer is
    // when the event is handled: the pointer may have moved on by then.
    void cursorMoved(float x, float y);  // dragged while a button is held, moved otherwise
    void mouseButton(int glfwButton, int action, int glfwMods);
    void scrolled(float scrollX, float scrollY);
    void framebufferResized(int width, int height);

private:
    ofLayoutLookup layout;
    ofBaseRenderer* renderer;
    float pointerX = 0, pointerY = 0;
    unsigned heldButtons = 0;  // bit per GLFW button
    int dragButton = 0;        // the OF button pressed last
};

// GLFW's right (1) and middle (2) buttons swap places; the others keep theirs.
int ofMouseButtonFromGlfw(int glfwButton);
// GLFW_MOD_* bits to OF_KEY_MOD_* bits (Caps Lock and Num Lock dropped).
int ofModifiersFromGlfw(int glfwMods);
