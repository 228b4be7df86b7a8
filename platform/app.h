#pragma once

// The application base class and the runner that drives it.
//
// The platform raises its events through the forms that take event arguments;
// their defaults call the plain forms, which an application overrides. Every
// callback but the sound ones runs on the main thread.

#include "events.h"
#include "sound.h"

class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int /*width*/, int /*height*/) {}

    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseScrolled(int /*x*/, int /*y*/, float /*scrollX*/, float /*scrollY*/) {}

    virtual void setup(ofEventArgs&) { setup(); }
    virtual void update(ofEventArgs&) { update(); }
    virtual void draw(ofEventArgs&) { draw(); }
    virtual void exit(ofEventArgs&) { exit(); }

    virtual void windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }

    virtual void keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
    virtual void keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }

    virtual void mouseMoved(ofMouseEventArgs& mouse) { mouseMoved(int(mouse.x), int(mouse.y)); }
    virtual void mouseDragged(ofMouseEventArgs& mouse) { mouseDragged(int(mouse.x), int(mouse.y), mouse.button); }
    virtual void mousePressed(ofMouseEventArgs& mouse) { mousePressed(int(mouse.x), int(mouse.y), mouse.button); }
    virtual void mouseReleased(ofMouseEventArgs& mouse) { mouseReleased(int(mouse.x), int(mouse.y), mouse.button); }
    virtual void mouseScrolled(ofMouseEventArgs& mouse) {
        mouseScrolled(int(mouse.x), int(mouse.y), mouse.scrollX, mouse.scrollY);
    }
};

// The program runs in a window; there is no full-screen mode.
enum ofWindowMode : int {
    OF_WINDOW = 0,
};

// Creates the window, hidden, with its OpenGL 2.1 context current on this
// thread. If no window can be made it logs the reason and ends the process with
// status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Takes ownership of the application (it deletes it even when no window was set
// up), runs it in the window made by ofSetupOpenGL until Escape, the close button
// or a termination signal ends the loop, and returns once the application is
// deleted and the window closed: 0, the signal's number after a signal, or 1
// when there was no window to run in.
int ofRunApp(ofBaseApp* app);
