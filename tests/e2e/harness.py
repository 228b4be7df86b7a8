"""Runs bin/fmsynth headless for end-to-end tests.

A private X server (Xvfb) and a private sound server (PulseAudio with a null
sink, float32le, 44100 Hz, stereo) are started and ended by PID, every wait has
a time bound, and helpers drive the program's window with xdotool, take
screenshots and record what the program plays.

    with harness.Session() as session:
        recorder = session.record()
        program = session.start_program()
        window = program.find_window()
        harness.press_keys(session, window, "1", "Escape")
        status = program.wait()
        samples = recorder.stop()

Python 3 standard library only.
"""

import array
import contextlib
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

PROGRAM = os.environ.get("FMSYNTH_BIN", "bin/fmsynth")
SAMPLE_RATE = 44100
CHANNELS = 2

# Longest a daemon may live, in seconds, even if this process is killed.
DAEMON_LIFETIME = 900


class HarnessError(Exception):
    pass


def wait_until(condition, timeout, interval=0.1, what="condition"):
    """Polls condition() until it returns something true; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def _die_with_parent():
    """In the child before exec: SIGTERM when the harness goes away."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGTERM)


def has_exited(pid):
    """True once the process has ended, reaped or not (a zombie still answers kill -0)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in ("Z", "X")
    except FileNotFoundError:
        return True


def end_process(process, timeout=5):
    """Ends a child that we started: SIGTERM, then SIGKILL; always reaps it."""
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


def start_child(command, output, env=None, pass_fds=(), stderr_path=None):
    """Starts a child with its output in files (stderr joins stdout without
    stderr_path); `output` is a path, or a file descriptor to write to. The child
    gets SIGTERM should the harness die first."""
    with contextlib.ExitStack() as files:
        out = output if isinstance(output, int) else files.enter_context(open(output, "wb"))
        err = files.enter_context(open(stderr_path, "wb")) if stderr_path else subprocess.STDOUT
        return subprocess.Popen(command, env=env, pass_fds=pass_fds, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=err, preexec_fn=_die_with_parent)


class Daemon:
    """A server under `timeout`, so that it ends by itself even if we cannot end it."""

    def __init__(self, command, log_path, env=None, pass_fds=()):
        self.process = start_child(["timeout", "-k", "5", str(DAEMON_LIFETIME), *command], log_path,
                                   env=env, pass_fds=pass_fds)

    def server_pid(self):
        """The server's own PID, that of the child of `timeout`."""
        pid = self.process.pid
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            return int(children.read().split()[0])

    def stop(self):
        # timeout passes SIGTERM on to the server and exits once it has gone.
        end_process(self.process, timeout=10)


class Xvfb(Daemon):
    def __init__(self, folder, screen="1280x1024x24", timeout=15):
        read_end, write_end = os.pipe()
        try:
            try:
                super().__init__(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset", "+extension", "GLX", "-r"],
                    os.path.join(folder, "xvfb.log"), pass_fds=(write_end,))
            finally:
                os.close(write_end)
            try:
                self.display = ":" + self._read_display_number(read_end, timeout)
            except BaseException:
                self.stop()
                raise
        finally:
            os.close(read_end)

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise HarnessError("Xvfb did not report its display")
            chunk = os.read(fd, 16)
            if not chunk:
                raise HarnessError("Xvfb ended before reporting its display")
            text += chunk
        return text.decode().strip()


def pulse_client_env(folder):
    """The environment that points a client at the sound server in `folder`
    (a folder without a server: no sound server reachable)."""
    runtime = os.path.join(folder, "runtime")
    config = os.path.join(folder, "client.conf")
    os.makedirs(runtime, exist_ok=True)
    with open(config, "w") as f:
        f.write("autospawn = no\n")
    return {"PULSE_SERVER": "unix:" + os.path.join(runtime, "native"),
            "XDG_RUNTIME_DIR": runtime, "PULSE_CLIENTCONFIG": config}


class PulseAudio(Daemon):
    def __init__(self, folder, timeout=15):
        self.client_env = pulse_client_env(folder)
        home = os.path.join(folder, "home")
        os.makedirs(home, exist_ok=True)
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env.update(HOME=home, XDG_CONFIG_HOME=home, XDG_RUNTIME_DIR=self.client_env["XDG_RUNTIME_DIR"],
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        socket = self.client_env["PULSE_SERVER"][len("unix:"):]
        super().__init__(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
             "--use-pid-file=no", "--system=no", "--high-priority=no", "--realtime=no", "--disable-shm=yes",
             "--load=module-null-sink sink_name=out format=float32le rate=44100 channels=2 norewinds=1",
             f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1"],
            os.path.join(folder, "pulseaudio.log"), env=env)
        try:
            wait_until(lambda: self.pactl("info"), timeout, what="PulseAudio to answer")
            for setting in (("set-default-sink", "out"), ("set-default-source", "out.monitor")):
                if self.pactl(*setting) is None:
                    raise HarnessError("cannot select the null sink")
        except BaseException:
            self.stop()
            raise

    def pactl(self, *args):
        """pactl's output, or None when it fails."""
        result = subprocess.run(["pactl", *args], env={**os.environ, **self.client_env},
                                capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else None


class Recorder:
    """Records the null sink's monitor, raw float32le stereo, from before the program starts."""

    def __init__(self, pulse, env, path, timeout=10):
        self.path = path
        self.process = start_child(
            ["parec", "-d", "out.monitor", "--format=float32le", f"--rate={SAMPLE_RATE}",
             f"--channels={CHANNELS}", "--raw", "--latency-msec=10"], path, env=env, stderr_path=path + ".log")
        # Connected, so that it hears the program's first block.
        try:
            wait_until(lambda: pulse.pactl("list", "short", "source-outputs"), timeout, what="parec to connect")
        except BaseException:
            end_process(self.process)
            raise

    def stop(self, after=0.5):
        """Stops recording `after` seconds from now; returns the interleaved samples."""
        time.sleep(after)
        self.process.send_signal(signal.SIGINT)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            end_process(self.process)
        samples = array.array("f")
        with open(self.path, "rb") as f:
            data = f.read()
        samples.frombytes(data[:len(data) - len(data) % samples.itemsize])
        return samples


# glibc fills each fresh heap block with this byte's complement (and freed ones
# with the byte): a member the program leaves unset then reads as garbage, not
# as the zero that new memory from the system happens to hold.
MALLOC_PERTURB = "165"


class Program:
    """bin/fmsynth on a heap whose fresh memory is not zero, with its standard
    output and error captured in files, or both written to the file descriptor
    `output`."""

    def __init__(self, env, folder, args=(), executable=None, output=None):
        in_files = output is None
        self.stdout_path = os.path.join(folder, "stdout.txt") if in_files else None
        self.stderr_path = os.path.join(folder, "stderr.txt") if in_files else None
        self.env = env
        env = {**env, "MALLOC_PERTURB_": MALLOC_PERTURB}
        executable = executable or PROGRAM
        # Where the program keeps its settings file: the folder "data" beside it.
        self.data_folder = os.path.join(os.path.dirname(os.path.realpath(executable)), "data")
        self.process = start_child([executable, *args], self.stdout_path if in_files else output, env=env,
                                   stderr_path=self.stderr_path)
        self.pid = self.process.pid

    def stdout(self):
        return self._read(self.stdout_path)

    def stderr(self):
        return self._read(self.stderr_path)

    @staticmethod
    def _read(path):
        """What went to a captured stream; "" when the output went elsewhere."""
        if path is None:
            return ""
        with open(path, errors="replace") as f:
            return f.read()

    def find_window(self, timeout=15):
        """The id of the program's visible window, once it is mapped."""
        def search():
            if has_exited(self.pid):
                raise HarnessError("the program ended before showing its window:\n" + self.stderr())
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                                    env=self.env, capture_output=True, text=True, timeout=10)
            return result.stdout.split()[0] if result.stdout.split() else None
        return wait_until(search, timeout, what="the program's window")

    def send_signal(self, number):
        self.process.send_signal(number)

    def wait(self, timeout=15):
        """The exit status: the process's code, or minus the signal that ended it.
        A program still running after `timeout` is killed and the wait fails."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            end_process(self.process)
            raise HarnessError(f"the program did not end within {timeout} s")


class Session:
    """A private X server and, with audio="pulse", a private sound server; with
    audio="none" the program finds no sound server at all."""

    def __init__(self, audio="pulse"):
        self.audio = audio

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="fmsynth-e2e-")
        self.daemons = []
        self.programs = []
        self.recorders = []
        try:
            self.xvfb = self._keep(Xvfb(self.folder))
            pulse_folder = os.path.join(self.folder, "pulse")
            if self.audio == "pulse":
                self.pulse = self._keep(PulseAudio(pulse_folder))
                client_env = self.pulse.client_env
            else:
                client_env = pulse_client_env(pulse_folder)
            self.env = {**os.environ, **client_env, "DISPLAY": self.xvfb.display}
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for child in self.programs + self.recorders:
            end_process(child.process)
        for daemon in reversed(self.daemons):
            daemon.stop()
        if not os.environ.get("FMSYNTH_E2E_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _keep(self, daemon):
        self.daemons.append(daemon)
        return daemon

    def start_program(self, args=(), own_data_folder=False, data_files=None, output=None):
        """With own_data_folder, a copy of the program runs from its run folder with
        a data folder beside it, so that its settings file stays out of the build's
        bin/data; data_files (name -> bytes) are put there before it starts. With
        `output` (a file descriptor) the program writes both streams there."""
        folder = tempfile.mkdtemp(prefix="run-", dir=self.folder)
        executable = None
        if own_data_folder:
            executable = shutil.copy2(PROGRAM, os.path.join(folder, os.path.basename(PROGRAM)))
            os.mkdir(os.path.join(folder, "data"))
            for name, data in (data_files or {}).items():
                with open(os.path.join(folder, "data", name), "wb") as f:
                    f.write(data)
        program = Program(self.env, folder, args, executable, output)
        self.programs.append(program)
        return program

    def record(self):
        """Starts recording the null sink (audio="pulse" only)."""
        path = os.path.join(tempfile.mkdtemp(prefix="capture-", dir=self.folder), "capture.raw")
        recorder = Recorder(self.pulse, self.env, path)
        self.recorders.append(recorder)
        return recorder

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL)


# Driving the window ---------------------------------------------------------------

def window_geometry(session, window):
    """(x, y, width, height) of the window on the screen."""
    text = subprocess.run(["xwininfo", "-id", str(window)], env=session.env, capture_output=True,
                          text=True, timeout=10, check=True).stdout
    fields = {}
    for line in text.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def press_keys(session, window, *keys, delay_ms=60):
    """Focuses the window, then types the keys (xdotool names: "1", "space", "shift+r",
    "Escape") as a real keyboard would."""
    session.xdotool("windowfocus", "--sync", str(window))
    session.xdotool("key", "--delay", str(delay_ms), *keys)


def click(session, window, x, y, button=1):
    """A click at (x, y) in window pixels; button 3 is the right button.

    The mouse helpers use no `mousemove --sync`: it waits for a move that never
    comes when the pointer is already there. The server handles the fake events in
    order, so the program sees the move before the click."""
    session.xdotool("mousemove", "--window", str(window), str(x), str(y), "click", str(button))


def drag(session, window, points, button=1):
    """Presses at the first point, moves through the others, releases at the last."""
    (x, y), rest = points[0], points[1:]
    args = ["mousemove", "--window", str(window), str(x), str(y), "mousedown", str(button)]
    for x, y in rest:
        args += ["mousemove", "--window", str(window), str(x), str(y)]
    session.xdotool(*args, "mouseup", str(button))


def scroll(session, window, x, y, steps):
    """Scroll wheel over (x, y): positive steps up, negative down."""
    button = "4" if steps > 0 else "5"
    session.xdotool("mousemove", "--window", str(window), str(x), str(y),
                    "click", "--repeat", str(abs(steps)), "--delay", "60", button)


class Image:
    """A screenshot: rows of (r, g, b) tuples."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        return self.pixels[y][x]


def screenshot(session, window):
    data = subprocess.run(["xwd", "-id", str(window), "-silent"], env=session.env, capture_output=True,
                          timeout=30, check=True).stdout
    return parse_xwd(data)


def parse_xwd(data):
    """A ZPixmap XWD file of 24 or 32 bits per pixel as an Image."""
    header = [int.from_bytes(data[i:i + 4], "big") for i in range(0, 100, 4)]
    (header_size, _version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _colormap_entries, ncolors) = header[:20]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise HarnessError(f"unsupported XWD image: format {pixmap_format}, {bits_per_pixel} bits")
    start = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        row = []
        for x in range(0, width * step, step):
            value = int.from_bytes(line[x:x + step], order)
            row.append((channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)))
        rows.append(row)
    return Image(width, height, rows)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(session, window):
    """What a window manager does for the close button: a WM_DELETE_WINDOW client message."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = x11.XOpenDisplay(session.xvfb.display.encode())
    if not display:
        raise HarnessError("cannot open the X display")
    try:
        event = _XEvent()
        client_message = 33
        event.xclient.type = client_message
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(display)
    finally:
        x11.XCloseDisplay(display)
