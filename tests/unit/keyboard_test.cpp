/*
 * Tests the two steps from a key press to the codes the application receives. ofX11LayoutCharacter
 * asks the X server which character a scancode gives with or without Shift, and ofKeyCodesForPress
 * turns the GLFW key and that character into one or two codes. The KeyCodes tests feed the second
 * step with made-up characters and need no display. The X11 tests run the first step against a
 * private server whose layout, group and locked modifiers they set beforehand.
 */
#include "keyboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "keys.h"
#include "private_display.h"

// Last: the X headers define macros (None, Bool, Status) that clash with GoogleTest's.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// X keycodes of the evdev keyboard.
constexpr int kScancode1 = 10, kScancodeQ = 24, kScancodeR = 27, kScancodeY = 29, kScancodeSpace = 65;

std::vector<int> press(int glfwKey, uint32_t character) { return ofKeyCodesForPress(glfwKey, character); }

struct FixedCase {
    int glfwKey;
    int code;
};

TEST(KeyCodes, LayoutFreeKeysGiveTheirFixedCodeWhateverTheCharacter) {
    const FixedCase cases[] = {
        {GLFW_KEY_KP_0, 48},         {GLFW_KEY_KP_1, 49},          {GLFW_KEY_KP_2, 50},
        {GLFW_KEY_KP_3, 51},         {GLFW_KEY_KP_9, 57},          {GLFW_KEY_KP_DECIMAL, 46},
        {GLFW_KEY_KP_DIVIDE, 47},    {GLFW_KEY_KP_MULTIPLY, 42},   {GLFW_KEY_KP_SUBTRACT, 45},
        {GLFW_KEY_KP_ADD, 43},       {GLFW_KEY_KP_EQUAL, 61},      {GLFW_KEY_ESCAPE, 27},
        {GLFW_KEY_ENTER, 13},        {GLFW_KEY_KP_ENTER, 13},      {GLFW_KEY_TAB, 9},
        {GLFW_KEY_BACKSPACE, 8},     {GLFW_KEY_DELETE, 127},       {GLFW_KEY_F1, 0xE000},
        {GLFW_KEY_F2, 0xE001},       {GLFW_KEY_F12, 0xE00B},       {GLFW_KEY_LEFT, 0xE00C},
        {GLFW_KEY_UP, 0xE00D},       {GLFW_KEY_RIGHT, 0xE00E},     {GLFW_KEY_DOWN, 0xE00F},
        {GLFW_KEY_PAGE_UP, 0xE010},  {GLFW_KEY_PAGE_DOWN, 0xE011}, {GLFW_KEY_HOME, 0xE012},
        {GLFW_KEY_END, 0xE013},      {GLFW_KEY_INSERT, 0xE014},
    };
    // With Num Lock off the keypad 1 key's character may be none, or another one
    // on an unusual layout: the key's code must not depend on it.
    for (const FixedCase& c : cases) {
        // No character, an ordinary one and one beyond U+FFFF: none may displace the fixed code.
        for (uint32_t character : {0u, uint32_t('x'), 0x1F3B9u}) {
            EXPECT_EQ(press(c.glfwKey, character), std::vector<int>{c.code})
                << "GLFW key " << c.glfwKey << ", character " << character;
        }
    }
}

// F13 falls through to the character rule, and without a character that gives a single 0. Counting
// on from F12's 0xE00B would give 0xE00C, which is the Left arrow's code.
TEST(KeyCodes, FunctionKeysBeyondF12AreNotFixedCodes) { EXPECT_EQ(press(GLFW_KEY_F13, 0), std::vector<int>{0}); }

// The order is part of the result: the code shared by both sides comes first, then the one for
// that side. Left Shift gives 1 and then 3680, right Shift 1 and then 3681. A character passed
// along with the key changes nothing.
TEST(KeyCodes, ModifierKeysGiveTheGenericCodeThenTheirOwn) {
    struct ModifierCase {
        int glfwKey;
        std::vector<int> codes;
    };
    const ModifierCase cases[] = {
        {GLFW_KEY_LEFT_SHIFT, {1, 3680}},    {GLFW_KEY_RIGHT_SHIFT, {1, 3681}},
        {GLFW_KEY_LEFT_CONTROL, {2, 3682}},  {GLFW_KEY_RIGHT_CONTROL, {2, 3683}},
        {GLFW_KEY_LEFT_ALT, {4, 3684}},      {GLFW_KEY_RIGHT_ALT, {4, 3685}},
        {GLFW_KEY_LEFT_SUPER, {16, 3686}},   {GLFW_KEY_RIGHT_SUPER, {16, 3687}},
    };
    for (const ModifierCase& c : cases) {
        for (uint32_t character : {0u, uint32_t('r')}) {
            EXPECT_EQ(press(c.glfwKey, character), c.codes) << "GLFW key " << c.glfwKey << ", character " << character;
        }
    }
}

// A character above U+FFFF is cut to the first half of its UTF-16 pair. For 0x1F3B9, subtracting
// 0x10000 leaves 0xF3B9, whose upper bits (shifted right by 10) are 0x3C, and 0xD800 + 0x3C is
// 0xD83C. A key without a character still gives one code, 0, and not an empty list.
TEST(KeyCodes, CharacterKeysGiveTheirCharacterAsOneUtf16Unit) {
    struct CharacterCase {
        const char* what;
        int glfwKey;
        uint32_t character;
        int code;
    };
    const CharacterCase cases[] = {
        {"r", GLFW_KEY_R, 'r', 114},
        {"R", GLFW_KEY_R, 'R', 82},
        {"space", GLFW_KEY_SPACE, ' ', 32},
        {"main-row 1", GLFW_KEY_1, '1', 49},
        {"main-row 2", GLFW_KEY_2, '2', 50},
        {"main-row 3", GLFW_KEY_3, '3', 51},
        {"Shift+1 on a US layout", GLFW_KEY_1, '!', '!'},
        {"the character, not GLFW's key name, decides", GLFW_KEY_Y, 'z', 'z'},
        {"a key GLFW does not know", GLFW_KEY_UNKNOWN, 0xE9, 0xE9},
        {"no character on the layout", GLFW_KEY_MENU, 0, 0},
        {"no character for the key of Caps Lock itself", GLFW_KEY_CAPS_LOCK, 0, 0},
        {"a character beyond U+FFFF gives its high surrogate", GLFW_KEY_UNKNOWN, 0x1F3B9, 0xD83C},
        {"U+FFFF is a single unit", GLFW_KEY_UNKNOWN, 0xFFFF, 0xFFFF},
        {"U+10000 gives the first high surrogate", GLFW_KEY_UNKNOWN, 0x10000, 0xD800},
    };
    for (const CharacterCase& c : cases) {
        EXPECT_EQ(press(c.glfwKey, c.character), std::vector<int>{c.code}) << c.what;
    }
}

// The lookup through GLFW's connection to a real X server. Xvfb starts with the
// evdev rules and the US layout; the second fixture adds a German second group.
class X11Layout : public ::testing::Test {
protected:
    // The order matters: DISPLAY must name the private server before glfwInit connects, and the
    // layout must be in place before GLFW reads the keyboard to build its scancode table.
    void SetUp() override {
        ASSERT_TRUE(server.started()) << "Xvfb did not report a display within 10 s";
        setenv("DISPLAY", server.name().c_str(), 1);
        ASSERT_TRUE(setLayout()) << "setxkbmap did not set the layout";
        ASSERT_EQ(glfwInit(), GLFW_TRUE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        // The tests need GLFW's X connection and key table but draw nothing, so no OpenGL context
        // is made.
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window = glfwCreateWindow(64, 64, "keys", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    // Also runs when SetUp stopped early, so the window may be null. The server is a member and
    // outlives this call, so GLFW can still close its connection in order.
    void TearDown() override {
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }
    // Called by SetUp once the server runs and before GLFW starts. The base class keeps the layout
    // the server came up with; returning false fails the test.
    virtual bool setLayout() { return true; }

    // Locks the modifiers in `mask` on or off, as a lock key would.
    static void lockModifiers(unsigned mask, bool on) {
        Display* display = glfwGetX11Display();
        // The mask says which modifiers to change and the last argument their new state, so the
        // other modifiers keep theirs.
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
        // Xlib buffers requests; this waits until the server has handled the lock, so the next
        // lookup sees it.
        XSync(display, False);
    }

    testing_support::PrivateXvfb server;
    GLFWwindow* window = nullptr;
};

TEST_F(X11Layout, RKeyGivesLowerAndUpperR) {
    // On X11 GLFW's scancode is the X keycode, which the lookup expects. It is -1 for a key the
    // layout lacks, hence the check below.
    const int r = glfwGetKeyScancode(GLFW_KEY_R);
    ASSERT_GT(r, 0);
    EXPECT_EQ(ofX11LayoutCharacter(r, false), 114u);
    EXPECT_EQ(ofX11LayoutCharacter(r, true), 82u);
    // Chains both steps as a real press would: scancode to character, then character to code.
    EXPECT_EQ(ofKeyCodesForPress(GLFW_KEY_R, ofX11LayoutCharacter(r, true)), std::vector<int>{82});
}

// With Caps Lock on, the Shift argument alone must still decide the case: 114 without it, 82 with
// it.
TEST_F(X11Layout, CapsLockIsNotApplied) {
    const int r = glfwGetKeyScancode(GLFW_KEY_R);
    lockModifiers(LockMask, true);
    EXPECT_EQ(ofX11LayoutCharacter(r, false), 114u);
    EXPECT_EQ(ofX11LayoutCharacter(r, true), 82u);
}

TEST_F(X11Layout, KeysWithoutACharacterAndOutOfRangeKeycodesGiveZero) {
    EXPECT_EQ(ofX11LayoutCharacter(glfwGetKeyScancode(GLFW_KEY_LEFT_SHIFT), false), 0u);
    EXPECT_EQ(ofX11LayoutCharacter(0, false), 0u);
    // 256 + 27 is 283, beyond the highest X keycode of 255. Cut to a byte it would be 27 again and
    // wrongly give an r.
    EXPECT_EQ(ofX11LayoutCharacter(256 + kScancodeR, false), 0u);
}

// Adds German as a second group, so the tests can switch layouts by locking a group, without
// running setxkbmap again.
class X11TwoGroupLayout : public X11Layout {
protected:
    bool setLayout() override {
        // A missing tool fails the set-up instead of quietly testing the US layout alone.
        if (!testing_support::onPath("setxkbmap")) return false;
        return testing_support::runBounded({"setxkbmap", "-display", server.name(), "-layout", "us,de"},
                                           std::chrono::seconds(10));
    }
    // Groups count from 0 in the order given to setxkbmap: 0 is US, 1 is German.
    static void lockGroup(unsigned group) {
        Display* display = glfwGetX11Display();
        XkbLockGroup(display, XkbUseCoreKbd, group);
        XSync(display, False);
    }
    static void lockAltGr(bool on) {
        // Which modifier carries AltGr depends on the keymap, so its mask is looked up from the
        // key symbol and not written in.
        lockModifiers(XkbKeysymToModifiers(glfwGetX11Display(), XK_ISO_Level3_Shift), on);
    }
};

// The character depends on the locked group, the AltGr state and Shift together. Keycode 29 gives
// y in group 0 and z in group 1; keycode 24 in group 1 gives @ once AltGr is locked. Where a key
// lacks the group or the level asked for, the lookup must fall back to one it has and not return
// 0.
TEST_F(X11TwoGroupLayout, CurrentGroupAndAltGrLevelDecide) {
    struct LayoutCase {
        const char* what;
        unsigned group;
        bool altGr;
        int scancode;
        bool shift;
        uint32_t character;
    };
    const LayoutCase cases[] = {
        {"US y", 0, false, kScancodeY, false, 'y'},
        {"German z on the same key", 1, false, kScancodeY, false, 'z'},
        {"German Shift+Z", 1, false, kScancodeY, true, 'Z'},
        {"German AltGr+q", 1, true, kScancodeQ, false, '@'},
        {"German AltGr+1", 1, true, kScancode1, false, 0xB9},
        {"US key without an AltGr level keeps its Shift level", 0, true, kScancodeR, true, 'R'},
        {"space, defined in the first group only", 1, false, kScancodeSpace, false, ' '},
        {"space without Shift or AltGr levels", 1, true, kScancodeSpace, true, ' '},
    };
    for (const LayoutCase& c : cases) {
        // Both locks are set anew for each case, on or off, because they stay in force on the
        // server and would otherwise carry over from the case before.
        lockGroup(c.group);
        lockAltGr(c.altGr);
        EXPECT_EQ(ofX11LayoutCharacter(c.scancode, c.shift), c.character) << c.what;
    }
}

}  // namespace
