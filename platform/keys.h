#pragma once

// Key codes handed to ofBaseApp::keyPressed(int) for keys that produce no
// character, modifier bits of event arguments, and mouse buttons.

enum ofKey : int {
    // generic modifier codes, delivered first when a modifier key goes down
    OF_KEY_SHIFT = 1,
    OF_KEY_CONTROL = 2,
    OF_KEY_ALT = 4,     // Option
    OF_KEY_SUPER = 16,  // Command

    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,

    OF_KEY_F1 = 0xE000,
    OF_KEY_F12 = 0xE00B,
    OF_KEY_LEFT = 0xE00C,
    OF_KEY_UP = 0xE00D,
    OF_KEY_RIGHT = 0xE00E,
    OF_KEY_DOWN = 0xE00F,
    OF_KEY_PAGE_UP = 0xE010,
    OF_KEY_PAGE_DOWN = 0xE011,
    OF_KEY_HOME = 0xE012,
    OF_KEY_END = 0xE013,
    OF_KEY_INSERT = 0xE014,

    // the modifier key's own code, delivered right after its generic code
    OF_KEY_LEFT_SHIFT = 0xE60,
    OF_KEY_RIGHT_SHIFT = 0xE61,
    OF_KEY_LEFT_CONTROL = 0xE62,
    OF_KEY_RIGHT_CONTROL = 0xE63,
    OF_KEY_LEFT_ALT = 0xE64,
    OF_KEY_RIGHT_ALT = 0xE65,
    OF_KEY_LEFT_SUPER = 0xE66,
    OF_KEY_RIGHT_SUPER = 0xE67,
};

// Bits of ofKeyEventArgs::modifiers and ofMouseEventArgs::modifiers.
enum ofKeyModifier : int {
    OF_KEY_MOD_SHIFT = 1,
    OF_KEY_MOD_CONTROL = 2,
    OF_KEY_MOD_ALT = 4,
    OF_KEY_MOD_SUPER = 8,
};

enum ofMouseButton : int {
    OF_MOUSE_BUTTON_LEFT = 0,
    OF_MOUSE_BUTTON_MIDDLE = 1,
    OF_MOUSE_BUTTON_RIGHT = 2,
};
