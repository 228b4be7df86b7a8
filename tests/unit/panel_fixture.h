#pragma once

// A panel set up as the synthesizer sets it up, drawn on the recording renderer,
// and synthetic mouse and key events sent through ofEvents().

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bitmapfont.h"
#include "events.h"
#include "keys.h"
#include "ofxGui.h"
#include "recording_renderer.h"
#include "utils.h"

struct ParameterRow {
    const char* label;
    float start, min, max;
};

// The synthesizer's eight parameters in panel order.
inline constexpr std::array<ParameterRow, 8> synthParameters{{
    {"carrier frequency", 440, 20, 1000},
    {"mod frequency", 100, 0, 500},
    {"mod index", 100, 0, 500},
    {"gain", 0.5f, 0, 1},
    {"cutoff", 10, 500, 8000},
    {"resonance", 1, 0, 100},
    {"mod frequency", 100, 0, 500},
    {"mod index", 100, 0, 500},
}};
inline constexpr std::size_t cutoffSlider = 4;

// Mouse and key events sent through ofEvents(), as the window sends them.
namespace synthetic_input {

inline ofMouseEventArgs mouse(ofMouseEventArgs::Type type, float x, float y, int button, int modifiers = 0) {
    ofMouseEventArgs args;
    args.type = type;
    args.x = x;
    args.y = y;
    args.button = button;
    args.modifiers = modifiers;
    return args;
}
// Each returns true when a listener took the event.
inline bool press(float x, float y, int button = OF_MOUSE_BUTTON_LEFT, int modifiers = 0) {
    ofMouseEventArgs args = mouse(ofMouseEventArgs::Pressed, x, y, button, modifiers);
    return ofEvents().mousePressed.notify(args);
}
inline bool drag(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    ofMouseEventArgs args = mouse(ofMouseEventArgs::Dragged, x, y, button);
    return ofEvents().mouseDragged.notify(args);
}
inline bool release(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    ofMouseEventArgs args = mouse(ofMouseEventArgs::Released, x, y, button);
    return ofEvents().mouseReleased.notify(args);
}
inline bool scroll(float x, float y, float amount) {
    ofMouseEventArgs args = mouse(ofMouseEventArgs::Scrolled, x, y, 0);
    args.scrollY = amount;
    return ofEvents().mouseScrolled.notify(args);
}
inline bool key(int code) {
    ofKeyEventArgs args;
    args.key = code;
    return ofEvents().keyPressed.notify(args);
}
inline void typeKeys(const std::string& keys) {
    for (char c : keys) key(c);
}

}  // namespace synthetic_input

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataFolder = std::filesystem::temp_directory_path() /
                     ("fmsynth-panel-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dataFolder);
        ofSetDataPathRoot(dataFolder.string());
        ofSetCurrentRenderer(renderer);
        ofEvents().frameNum = 0;
        ::testing::internal::CaptureStdout();
        setUpPanel(panel, parameters);
        setUpOutput = ::testing::internal::GetCapturedStdout();
        drawFrame();
    }

    void TearDown() override {
        ofSetCurrentRenderer(nullptr);
        std::filesystem::remove_all(dataFolder);
    }

    static void setUpPanel(ofxPanel& gui, std::array<ofParameter<float>, 8>& params) {
        gui.setup("", "settings.xml", 10, 10);
        for (std::size_t k = 0; k < params.size(); ++k) {
            const ParameterRow& row = synthParameters[k];
            gui.add(params[k].set(row.label, row.start, row.min, row.max));
        }
    }

    // The panel drawn in the current frame, on a fresh recording.
    void drawFrame() {
        renderer->operations.clear();
        panel.draw();
    }
    // The next frame: the counter moves on, then the panel is drawn.
    void nextFrame() {
        ++ofEvents().frameNum;
        drawFrame();
    }

    ofRectangle sliderShape(std::size_t k) const { return panel.getControl(k).getShape(); }
    float sliderMiddleY(std::size_t k) const { return sliderShape(k).y + sliderShape(k).height / 2; }

    // The strings drawn with their anchor inside the box, left to right.
    std::vector<ofRecordedDraw> stringsIn(const ofRectangle& box) const {
        std::vector<ofRecordedDraw> found;
        for (const ofRecordedDraw& s : renderer->strings()) {
            if (box.inside(s.anchor.x, s.anchor.y)) found.push_back(s);
        }
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.anchor.x < b.anchor.x; });
        return found;
    }
    // The filled rectangle drawn last whose top-left corner is the slider's inner corner.
    const ofRecordedDraw* barOf(std::size_t k) const {
        const ofRectangle inner = panel.getControl(k).getInnerShape();
        const ofRecordedDraw* bar = nullptr;
        for (const ofRecordedDraw& op : renderer->operations) {
            if (op.kind == ofRecordedDraw::Rectangle && op.rect.x == inner.x && op.rect.y == inner.y) bar = &op;
        }
        return bar;
    }

    std::filesystem::path dataFolder;
    std::string setUpOutput;  // what the panel's set-up wrote on standard output
    std::shared_ptr<ofRecordingRenderer> renderer = std::make_shared<ofRecordingRenderer>();
    std::array<ofParameter<float>, 8> parameters;
    ofxPanel panel;
};
