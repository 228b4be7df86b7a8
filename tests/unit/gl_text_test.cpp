// The OpenGL renderer's text, read back from a real framebuffer on a private
// X server, must land on exactly the pixels the bitmap font lists (and so on
// what the recording renderer's anchor and text describe).

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bitmapfont.h"
#include "private_display.h"
#include "renderer.h"

namespace {
constexpr int windowWidth = 160, windowHeight = 64;

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of the back buffer whose red channel passes the threshold, in
// window coordinates (y downwards).
PixelSet litPixels(const std::vector<unsigned char>& rgba, int threshold) {
    // OpenGL hands back the bottom row first, so row 0 becomes y 63 and row 63 becomes y 0. Each
    // pixel takes four bytes, the first of them red.
    PixelSet lit;
    for (int row = 0; row < windowHeight; ++row) {
        for (int x = 0; x < windowWidth; ++x) {
            if (rgba[(row * windowWidth + x) * 4] >= threshold) lit.insert({x, windowHeight - 1 - row});
        }
    }
    return lit;
}

class GLTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started()) << "Xvfb did not report a display within 10 s";
        // glfwInit connects to the display named here, so the variable must be set before it.
        setenv("DISPLAY", server.name().c_str(), 1);
        ASSERT_TRUE(glfwInit());
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
        window = glfwCreateWindow(windowWidth, windowHeight, "gl text test", nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        glfwMakeContextCurrent(window);
        renderer.setWindowSize(windowWidth, windowHeight);
        renderer.setup();
        // Black, so that red in the read-back comes from the text and a threshold can pick out its
        // pixels.
        renderer.background = ofColor::grey(0);
        renderer.startFrame();
    }

    // GoogleTest calls this even after a failed assertion in SetUp, when window may still be null.
    void TearDown() override {
        if (window) glfwDestroyWindow(window);
        glfwTerminate();
    }

    // Reads the back buffer without swapping first, since a swap leaves its contents undefined.
    // The result is four bytes a pixel with no row padding, which is the layout litPixels indexes.
    std::vector<unsigned char> readBack() {
        glFinish();
        std::vector<unsigned char> rgba(windowWidth * windowHeight * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    testing_support::PrivateXvfb server;
    GLFWwindow* window = nullptr;
    ofGLRenderer renderer;
};
}  // namespace

TEST_F(GLTextTest, TextLandsOnTheFontsPixels) {
    // Covers a space, a line break and a character of two UTF-8 bytes. The sets must be equal, so
    // a missing pixel fails as surely as a stray one.
    const std::string text = "Ag|\n x_\xC3\xA9";
    renderer.style.color = ofColor::grey(255);
    renderer.drawBitmapString(text, 10, 20);

    PixelSet expected;
    for (const ofVec2& p : ofBitmapStringPixels(text, 10, 20)) expected.insert({int(p.x), int(p.y)});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(litPixels(readBack(), 128), expected);
}

TEST_F(GLTextTest, TextBlendsWithItsAlpha) {
    renderer.style.color = ofColor{255, 255, 255, 128};
    renderer.drawBitmapString("H", 4, 30);
    const std::vector<unsigned char> rgba = readBack();
    const ofVec2 inked = ofBitmapStringPixels("H", 4, 30).front();
    // The same flip as in litPixels, the other way round: a pixel at y 20 is in row 43.
    const int row = windowHeight - 1 - int(inked.y);
    const int red = rgba[(row * windowWidth + int(inked.x)) * 4];
    // White at alpha 128 over black gives 255 * 128 / 255 = 128; the margin of 2 allows for
    // rounding.
    EXPECT_NEAR(red, 128, 2);
    // Threshold 1 also counts faint pixels, so a blurred edge around the letter would raise the
    // count above the font's.
    EXPECT_EQ(litPixels(rgba, 1).size(), ofBitmapStringPixels("H", 4, 30).size());
}
