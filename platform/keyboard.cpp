// Placeholder until the full key table lands: Escape and plain letters and digits.
#include "keyboard.h"

#include <GLFW/glfw3.h>

std::vector<int> ofKeyCodesForPress(int glfwKey, int, int, const ofLayoutLookup&) {
    if (glfwKey == GLFW_KEY_ESCAPE) return {27};
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) return {glfwKey - GLFW_KEY_A + 'a'};
    if (glfwKey >= 32 && glfwKey < 127) return {glfwKey};
    return {0};
}

uint32_t ofX11LayoutCharacter(int, bool) { return 0; }
