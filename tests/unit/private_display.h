#pragma once

// A private Xvfb for unit tests that need an X display (with GLX, for OpenGL):
// started by the test under `timeout`, so that it ends by itself even if the test
// dies, found through -displayfd, ended by its PID. Every wait is bounded.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

using Clock = std::chrono::steady_clock;

// Starts args[0] from PATH with its standard streams on /dev/null; descriptors
// without close-on-exec stay open in it. Returns the PID, or -1 if it cannot start.
inline pid_t spawnQuiet(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Waits up to `limit` for the child to exit; returns its wait status, or -1 if it
// is still running.
inline int waitBounded(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Ends the child by PID: SIGTERM, then SIGKILL if it has not gone within a second.
inline void endProcess(pid_t pid) {
    kill(pid, SIGTERM);
    if (waitBounded(pid, std::chrono::seconds(1)) != -1) return;
    kill(pid, SIGKILL);
    waitBounded(pid, std::chrono::seconds(1));
}

// Runs a helper program to its end; true if it exited with status 0 in time.
inline bool runBounded(const std::vector<std::string>& args, std::chrono::milliseconds limit) {
    const pid_t pid = spawnQuiet(args);
    if (pid < 0) return false;
    const int status = waitBounded(pid, limit);
    if (status == -1) {
        endProcess(pid);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads the display number that Xvfb writes once it accepts connections.
inline std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    std::string number;
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (poll(&readable, 1, int(left.count()) + 1) <= 0) break;
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

class PrivateXvfb {
public:
    // Longest the server lives; a test program takes seconds.
    static constexpr std::chrono::seconds lifetime{300};

    // Starts the server; started() tells whether it is up, name() gives ":N".
    // Ending `timeout` by its PID passes the signal on to the server.
    PrivateXvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        pid = spawnQuiet({"timeout", std::to_string(lifetime.count()), "Xvfb", "-displayfd",
                          std::to_string(fds[1]), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                          "+extension", "GLX"});
        close(fds[1]);
        if (pid > 0) {
            const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(10));
            if (!number.empty()) display = ":" + number;
        }
        close(fds[0]);
    }
    ~PrivateXvfb() {
        if (pid > 0) endProcess(pid);
    }
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool started() const { return !display.empty(); }
    const std::string& name() const { return display; }

private:
    pid_t pid = -1;
    std::string display;
};

// True if `program` can be found on PATH.
inline bool onPath(const std::string& program) {
    return runBounded({"sh", "-c", "command -v " + program}, std::chrono::seconds(5));
}

}  // namespace testing_support
