"""One scripted session of the real program, for the checking builds (thread and
real-time sanitizers). While the sound stream plays, the main thread loads the
three presets, randomises, drags and scrolls sliders, loads and saves the
settings file and freezes the view; then Escape ends the run. It fails unless
the program ends with status 0, prints no sanitizer report, played sound, and
the load and the save both reached the file.

    FMSYNTH_BIN=build-tsan/bin/fmsynth python3 tests/e2e/checked_session.py

The program runs as a copy in a temporary folder, with a data folder of its own.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# Sanitized programs start and run several times slower (seconds).
WINDOW_TIMEOUT = 60
EXIT_TIMEOUT = 60
# Between groups of input, so that frames and blocks interleave (seconds).
SETTLE = 0.3

# The panel's layout in window pixels: at (10, 10), 200 wide, an 18-pixel
# header holding the load and save icons at its right end, then one 18-pixel
# slider per parameter, the first 2 pixels below the header, 1 pixel apart.
LOAD_ICON = (183, 19)
SAVE_ICON = (201, 19)


def slider_centre_y(index):
    return 30 + 19 * index + 9


GAIN, CUTOFF = 3, 4

# What the panel writes for these values. The file loaded carries a comment on
# top, which a save drops: so the saved bytes show both that the load set these
# values and that the save wrote them.
SAVED_SETTINGS = ('<?xml version="1.0"?>\n<group>\n'
                  "\t<carrier_frequency>300</carrier_frequency>\n"
                  "\t<mod_frequency>50</mod_frequency>\n"
                  "\t<mod_index>120</mod_index>\n"
                  "\t<gain>0.25</gain>\n"
                  "\t<cutoff>20000</cutoff>\n"
                  "\t<resonance>5</resonance>\n"
                  "</group>\n")
LOADED_SETTINGS = "<!-- written by hand -->\n" + SAVED_SETTINGS

# The first line of a sanitizer's report (statistics lines at exit do not count).
SANITIZER_REPORT = re.compile(r"(WARNING|ERROR): \w+Sanitizer|runtime error:")


def settings_of(program):
    with open(os.path.join(program.data_folder, "settings.xml")) as f:
        return f.read()


def play_with_the_program(session, window):
    harness.press_keys(session, window, "1", "2", "3", "r", "KP_1")
    time.sleep(SETTLE)
    gain_y = slider_centre_y(GAIN)
    harness.drag(session, window, [(20, gain_y), (80, gain_y), (200, gain_y), (120, gain_y)])
    harness.scroll(session, window, 100, slider_centre_y(CUTOFF), 3)
    time.sleep(SETTLE)
    harness.click(session, window, *LOAD_ICON)
    time.sleep(SETTLE)
    harness.click(session, window, *SAVE_ICON)
    harness.press_keys(session, window, "space", "r", "space")
    time.sleep(SETTLE)
    harness.press_keys(session, window, "Escape")


def failures_of_one_session():
    with harness.Session() as session:
        recorder = session.record()
        program = session.start_program(own_data_folder=True,
                                        data_files={"settings.xml": LOADED_SETTINGS.encode()})
        failures = []
        try:
            window = program.find_window(timeout=WINDOW_TIMEOUT)
            time.sleep(SETTLE)
            play_with_the_program(session, window)
            status = program.wait(timeout=EXIT_TIMEOUT)
            if status != 0:
                failures.append(f"exit status {status}")
        # A sanitizer that halts the program leaves the input with no window.
        except (harness.HarnessError, subprocess.CalledProcessError) as error:
            failures.append(f"the session broke off: {error}")
        samples = recorder.stop()

        stderr = program.stderr()
        if SANITIZER_REPORT.search(stderr):
            failures.append("a sanitizer report")
        if sum(1 for s in samples if s != 0.0) < harness.SAMPLE_RATE:
            failures.append(f"less than a second of sound ({len(samples) // harness.CHANNELS} frames recorded)")
        if settings_of(program) != SAVED_SETTINGS:
            failures.append("settings file after load and save:\n" + settings_of(program))
        if failures:
            failures.append("standard error:\n" + stderr)
        return failures


def main():
    failures = failures_of_one_session()
    for failure in failures:
        print(failure, file=sys.stderr)
    print("checked session:", "FAILED" if failures else "passed", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
