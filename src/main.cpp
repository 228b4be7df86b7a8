#include "ofApp.h"
#include "ofMain.h"

int main() {
    ofSetupOpenGL(1024, 768, OF_WINDOW);
    // Value-initialised: every member without a constructor starts at zero. The
    // runner owns the object from here on.
    ofRunApp(new ofApp());
    return 0;
}
