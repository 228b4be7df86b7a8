#pragma once

// Translation of window key presses into the codes that ofBaseApp::keyPressed(int)
// receives. Pure functions, testable without a display.

#include <cstdint>
#include <functional>
#include <vector>

// The character (Unicode code point) that the keyboard layout gives an X keycode,
// with Shift applied when `shift` is true and Caps Lock not applied; 0 if none.
using ofLayoutLookup = std::function<uint32_t(int scancode, bool shift)>;

// The codes one GLFW key press or repeat delivers, in order: a single code, or for
// a modifier key its generic code, then its left or right code. `character` is
// what the layout gives the key (ofLayoutLookup); only keys without a fixed code
// use it.
std::vector<int> ofKeyCodesForPress(int glfwKey, uint32_t character);

// The lookup on the X display that GLFW is connected to.
uint32_t ofX11LayoutCharacter(int scancode, bool shift);
