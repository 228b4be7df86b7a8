#include "keyboard.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <optional>

#include "keys.h"

namespace {

struct FixedCode {
    int glfwKey;
    int code;
};

// Keys whose code does not depend on the layout or the modifiers held. The keypad
// gives its characters whether or not Num Lock is on.
constexpr std::array fixedCodes{
    FixedCode{GLFW_KEY_KP_0, '0'},          FixedCode{GLFW_KEY_KP_1, '1'},
    FixedCode{GLFW_KEY_KP_2, '2'},          FixedCode{GLFW_KEY_KP_3, '3'},
    FixedCode{GLFW_KEY_KP_4, '4'},          FixedCode{GLFW_KEY_KP_5, '5'},
    FixedCode{GLFW_KEY_KP_6, '6'},          FixedCode{GLFW_KEY_KP_7, '7'},
    FixedCode{GLFW_KEY_KP_8, '8'},          FixedCode{GLFW_KEY_KP_9, '9'},
    FixedCode{GLFW_KEY_KP_DECIMAL, '.'},    FixedCode{GLFW_KEY_KP_DIVIDE, '/'},
    FixedCode{GLFW_KEY_KP_MULTIPLY, '*'},   FixedCode{GLFW_KEY_KP_SUBTRACT, '-'},
    FixedCode{GLFW_KEY_KP_ADD, '+'},        FixedCode{GLFW_KEY_KP_EQUAL, '='},
    FixedCode{GLFW_KEY_ESCAPE, OF_KEY_ESC}, FixedCode{GLFW_KEY_ENTER, OF_KEY_RETURN},
    FixedCode{GLFW_KEY_KP_ENTER, OF_KEY_RETURN}, FixedCode{GLFW_KEY_TAB, OF_KEY_TAB},
    FixedCode{GLFW_KEY_BACKSPACE, OF_KEY_BACKSPACE}, FixedCode{GLFW_KEY_DELETE, OF_KEY_DEL},
    FixedCode{GLFW_KEY_LEFT, OF_KEY_LEFT},  FixedCode{GLFW_KEY_UP, OF_KEY_UP},
    FixedCode{GLFW_KEY_RIGHT, OF_KEY_RIGHT}, FixedCode{GLFW_KEY_DOWN, OF_KEY_DOWN},
    FixedCode{GLFW_KEY_PAGE_UP, OF_KEY_PAGE_UP}, FixedCode{GLFW_KEY_PAGE_DOWN, OF_KEY_PAGE_DOWN},
    FixedCode{GLFW_KEY_HOME, OF_KEY_HOME},  FixedCode{GLFW_KEY_END, OF_KEY_END},
    FixedCode{GLFW_KEY_INSERT, OF_KEY_INSERT},
};

struct ModifierCodes {
    int glfwKey;
    int generic;
    int own;
};

constexpr std::array modifierCodes{
    ModifierCodes{GLFW_KEY_LEFT_SHIFT, OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT},
    ModifierCodes{GLFW_KEY_RIGHT_SHIFT, OF_KEY_SHIFT, OF_KEY_RIGHT_SHIFT},
    ModifierCodes{GLFW_KEY_LEFT_CONTROL, OF_KEY_CONTROL, OF_KEY_LEFT_CONTROL},
    ModifierCodes{GLFW_KEY_RIGHT_CONTROL, OF_KEY_CONTROL, OF_KEY_RIGHT_CONTROL},
    ModifierCodes{GLFW_KEY_LEFT_ALT, OF_KEY_ALT, OF_KEY_LEFT_ALT},
    ModifierCodes{GLFW_KEY_RIGHT_ALT, OF_KEY_ALT, OF_KEY_RIGHT_ALT},
    ModifierCodes{GLFW_KEY_LEFT_SUPER, OF_KEY_SUPER, OF_KEY_LEFT_SUPER},
    ModifierCodes{GLFW_KEY_RIGHT_SUPER, OF_KEY_SUPER, OF_KEY_RIGHT_SUPER},
};

std::optional<int> fixedCode(int glfwKey) {
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
    for (const FixedCode& entry : fixedCodes)
        if (entry.glfwKey == glfwKey) return entry.code;
    return std::nullopt;
}

const ModifierCodes* findModifier(int glfwKey) {
    for (const ModifierCodes& entry : modifierCodes)
        if (entry.glfwKey == glfwKey) return &entry;
    return nullptr;
}

// A code point beyond the Basic Multilingual Plane is represented by its high
// surrogate, the first of its two UTF-16 units.
int firstUtf16Unit(uint32_t codePoint) {
    if (codePoint <= 0xFFFF) return int(codePoint);
    return int(0xD800 + ((codePoint - 0x10000) >> 10));
}

// The keysym that the key gives in `group` at the Shift and AltGr levels asked for.
// A key lacking the AltGr level falls back to its Shift level, a key lacking that
// to its first level, and a key without symbols in the group to its first group,
// as the X server resolves such keys.
KeySym layoutKeysym(Display* display, KeyCode keycode, int group, bool shift, bool altGr) {
    const int shiftLevel = shift ? 1 : 0;
    const int levels[] = {altGr ? shiftLevel + 2 : shiftLevel, shiftLevel, 0};
    for (int g : {group, 0}) {
        for (int level : levels) {
            const KeySym symbol = XkbKeycodeToKeysym(display, keycode, g, level);
            if (symbol != NoSymbol) return symbol;
        }
    }
    return NoSymbol;
}

}  // namespace

std::vector<int> ofKeyCodesForPress(int glfwKey, uint32_t character) {
    if (const std::optional<int> code = fixedCode(glfwKey)) return {*code};
    if (const ModifierCodes* modifier = findModifier(glfwKey)) return {modifier->generic, modifier->own};
    return {firstUtf16Unit(character)};
}

// Main thread only: it uses GLFW's X connection.
uint32_t ofX11LayoutCharacter(int scancode, bool shift) {
    Display* display = glfwGetX11Display();
    if (display == nullptr || scancode < 8 || scancode > 255) return 0;  // X keycodes are 8 to 255
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return 0;
    // AltGr is whatever real modifier the layout binds its third level to, usually Mod5.
    const unsigned altGrMask = XkbKeysymToModifiers(display, XK_ISO_Level3_Shift);
    const bool altGr = altGrMask != 0 && (state.mods & altGrMask) != 0;
    const KeySym symbol = layoutKeysym(display, KeyCode(scancode), state.group, shift, altGr);
    return symbol == NoSymbol ? 0 : xkb_keysym_to_utf32(xkb_keysym_t(symbol));
}
