/*
 * Runs ofMainLoop with a fake window and app that write each call into one shared journal, so a
 * test can compare the whole order of events. Input is played from inside pollEvents, where a
 * callback gets the poll's number and may press keys, ask the window to close or raise a signal.
 * Each script must do something that ends the loop, or runLoop would not return. Events are
 * global, so listeners have to be gone before the next test.
 */
#include "mainloop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "captured_output.h"
#include "keys.h"

namespace {

using Journal = std::vector<std::string>;

// A window that writes what the loop asks of it into the journal; `onPoll` plays
// the input that arrives during the n-th poll (from 0).
class FakeWindow : public ofAppBaseWindow {
public:
    // The journal is held by reference and must outlive the window, which still writes to it when
    // closed.
    FakeWindow(Journal& journal, std::function<void(FakeWindow&, int)> onPoll)
        : journal(journal), onPoll(std::move(onPoll)) {}
    void show() override { journal.push_back("show"); }
    void startFrame() override { journal.push_back("clear"); }
    void swapBuffers() override { journal.push_back("swap"); }
    void pollEvents() override {
        // Written before the callback runs, so whatever the input causes stands behind "poll" in
        // the journal.
        journal.push_back("poll");
        onPoll(*this, polls++);
    }
    void close() override { journal.push_back("window closed"); }

private:
    Journal& journal;
    std::function<void(FakeWindow&, int)> onPoll;
    int polls = 0;
};

class JournalApp : public ofBaseApp {
public:
    explicit JournalApp(Journal& journal) : journal(journal) {}
    // Makes the moment of deletion visible, so that its place between exit and the closing of the
    // window can be checked.
    ~JournalApp() override { journal.push_back("destroyed"); }
    void setup() override { journal.push_back("setup"); }
    void update() override { journal.push_back("update"); }
    void draw() override { journal.push_back("draw"); }
    void exit() override { journal.push_back("exit"); }
    void keyPressed(int key) override { journal.push_back("key " + std::to_string(key)); }

private:
    Journal& journal;
};

void press(int key) {
    ofKeyEventArgs args;
    args.key = key;
    ofEvents().keyPressed.notify(args);
}

// Runs a JournalApp in a FakeWindow to its end; returns the loop's status.
int runLoop(Journal& journal, std::function<void(FakeWindow&, int)> onPoll) {
    ofMainLoop loop(std::make_unique<FakeWindow>(journal, std::move(onPoll)));
    // No pointer to the app is kept here, so nothing in the test delays its deletion.
    return loop.run(std::make_shared<JournalApp>(journal));
}

// The window is shown only after setup and the first update, just before the first clear.
const Journal firstFrame{"setup", "update", "show", "clear", "draw", "swap", "poll"};
const Journal laterFrame{"update", "clear", "draw", "swap", "poll"};

Journal concat(std::initializer_list<Journal> parts) {
    Journal all;
    for (const Journal& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(MainLoop, EscapeReachesTheAppThenExitDeletionAndWindowCloseFollow) {
    Journal journal;
    // The frame number carries on across loops in one process, so only its growth is checked:
    // polls 0 and 1 make two frames.
    const uint64_t framesBefore = ofGetFrameNum();
    const int status = runLoop(journal, [](FakeWindow&, int poll) {
        if (poll == 1) press(OF_KEY_ESC);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(journal, concat({firstFrame, laterFrame, {"key 27", "exit", "destroyed", "window closed"}}));
    EXPECT_EQ(ofGetFrameNum(), framesBefore + 2);
    const ofCoreEvents& events = ofEvents();
    // A listener left behind would be called by later tests after its app is gone.
    for (const std::size_t listeners : {events.setup.size(), events.update.size(), events.draw.size(),
                                        events.exit.size(), events.keyPressed.size(), events.mousePressed.size(),
                                        events.windowResized.size()})
        EXPECT_EQ(listeners, 0u);
}

TEST(MainLoop, CloseButtonRunsExitDuringThePollOnceAndNoFrameAfterIt) {
    Journal journal;
    const int status = runLoop(journal, [](FakeWindow& window, int poll) {
        if (poll != 0) return;
        window.requestClose();
        window.requestClose();  // a second close request in the same poll
        press('a');             // input behind the request in the same poll still arrives
    });

    EXPECT_EQ(status, 0);
    // "exit" comes before "key 97", so it ran inside the poll, while deletion waited for the poll
    // to finish. The second request adds no entry.
    EXPECT_EQ(journal, concat({firstFrame, {"exit", "key 97", "destroyed", "window closed"}}));
}

TEST(MainLoop, EscapeAndCloseButtonInOnePollGiveOneExit) {
    Journal journal;
    runLoop(journal, [](FakeWindow& window, int) {
        press(OF_KEY_ESC);
        window.requestClose();
    });
    EXPECT_EQ(journal, concat({firstFrame, {"key 27", "exit", "destroyed", "window closed"}}));
}

TEST(MainLoop, EscapeTakenBeforeTheAppNeitherReachesItNorEndsTheLoop) {
    Journal journal;
    // Returning true takes the event, and the order value puts this listener ahead of the app's.
    const auto textEntry =
        ofEvents().keyPressed.add([](ofKeyEventArgs& key) { return key.key == OF_KEY_ESC; }, OF_EVENT_ORDER_BEFORE_APP);
    runLoop(journal, [](FakeWindow& window, int poll) {
        if (poll == 0) press(OF_KEY_ESC);
        // Escape in poll 0 was taken, so a second frame runs and this request is what ends the
        // loop.
        if (poll == 1) window.requestClose();
    });
    // Left in place, it would swallow Escape in later tests.
    ofEvents().keyPressed.remove(textEntry);

    EXPECT_EQ(journal, concat({firstFrame, laterFrame, {"exit", "destroyed", "window closed"}}));
}

void expectDefaultAction(int signal) {
    struct sigaction current{};
    // With a null new action, sigaction only reads the current one.
    sigaction(signal, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL) << "signal " << signal;
}

TEST(MainLoop, TerminationSignalEndsTheLoopLikeEscapeAndRestoresDefaultActions) {
    const int signals[] = {SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT};
    for (const int signal : signals) {
        Journal journal;
        const int status = runLoop(journal, [signal](FakeWindow&, int poll) {
            // The signal is handled before raise returns; under the default action it would end
            // the test process instead.
            if (poll == 0) std::raise(signal);
        });

        EXPECT_EQ(status, signal);
        EXPECT_EQ(journal, concat({firstFrame, {"exit", "destroyed", "window closed"}})) << "signal " << signal;
        // All five are checked after each run, not just the one raised.
        for (const int s : signals) expectDefaultAction(s);
    }
}

TEST(MainLoop, RunAppWithoutAWindowDeletesTheAppUnrun) {
    Journal journal;
    int status = 0;
    // The app is passed as a raw pointer and not deleted here, so "destroyed" proves that ofRunApp
    // takes ownership even when it fails.
    const auto output = testing_support::captureOutput([&] { status = ofRunApp(new JournalApp(journal)); });

    EXPECT_NE(status, 0);
    EXPECT_EQ(journal, Journal{"destroyed"});
    // rfind from position 0 can only match at the very start, so this tests for a prefix.
    EXPECT_EQ(output.err.rfind("[ error ] ", 0), 0u) << output.err;
}

}  // namespace
