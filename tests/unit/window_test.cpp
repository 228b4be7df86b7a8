// The real window, set up and run as the program does, on a private X server.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app.h"
#include "keys.h"
#include "private_display.h"

namespace {

using Journal = std::vector<std::string>;

// Notes at each callback whether the window is on the screen, and presses Escape
// at the first draw.
class VisibilityProbe : public ofBaseApp {
public:
    explicit VisibilityProbe(Journal& journal) : journal(journal) {}
    void setup() override { note("setup"); }
    void update() override { note("update"); }
    void draw() override {
        note("draw");
        ofKeyEventArgs escape;
        escape.key = OF_KEY_ESC;
        ofEvents().keyPressed.notify(escape);
    }

private:
    void note(const std::string& callback) {
        const bool shown = glfwGetWindowAttrib(glfwGetCurrentContext(), GLFW_VISIBLE) == GLFW_TRUE;
        journal.push_back(callback + (shown ? " shown" : " hidden"));
    }
    Journal& journal;
};

// Set-up may take long; until the first update has run, no half-made window shows.
TEST(Window, HiddenThroughSetupAndTheFirstUpdateShownForTheFirstDraw) {
    testing_support::PrivateXvfb server;
    ASSERT_TRUE(server.started()) << "Xvfb did not report a display within 10 s";
    setenv("DISPLAY", server.name().c_str(), 1);

    ofSetupOpenGL(320, 240, OF_WINDOW);
    Journal journal;
    EXPECT_EQ(ofRunApp(new VisibilityProbe(journal)), 0);
    EXPECT_EQ(journal, (Journal{"setup hidden", "update hidden", "draw shown"}));
}

}  // namespace
