"""The sound server dies while the tone plays: the program reports it once, lets
the dead stream go and runs on silent, as when there was no server at the start."""

import os
import signal
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

GUITAR_BUZZ = {"carrier_frequency": "530", "mod_frequency": "175", "mod_index": "215", "gain": "0.3",
               "cutoff": "6425", "resonance": "20"}

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def thread_cpu_seconds(pid):
    """Thread id -> (name, processor time used so far in seconds), for every thread."""
    times = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as stat:
                name, rest = stat.read().rsplit(")", 1)
            fields = rest.split()  # from the state on: utime and stime are the 12th and 13th
            times[int(tid)] = (name.split("(", 1)[1], (int(fields[11]) + int(fields[12])) / CLOCK_TICKS)
        except FileNotFoundError:
            pass  # ended meanwhile
    return times


def busy_threads(pid, seconds=1.0, share=0.5):
    """The threads other than the main one that used more than `share` of a core
    over `seconds`: (id, name, share). Under Xvfb the main thread's frame loop takes
    most of a core by itself, and the GL driver's helpers a little."""
    before = thread_cpu_seconds(pid)
    time.sleep(seconds)
    after = thread_cpu_seconds(pid)
    used = {tid: (name, (cpu - before.get(tid, (name, 0))[1]) / seconds) for tid, (name, cpu) in after.items()}
    return [(tid, name, round(s, 2)) for tid, (name, s) in used.items() if tid != pid and s > share]


class LostSoundServer(ui.SessionTestCase):
    def test_one_error_line_no_busy_thread_and_a_silent_working_program(self):
        program, window = self.start()
        time.sleep(1)  # the tone plays
        self.assertEqual(busy_threads(program.pid), [], "busy threads while the tone plays")
        os.kill(self.session.pulse.server_pid(), signal.SIGKILL)
        time.sleep(1)
        busy = busy_threads(program.pid)
        harness.press_keys(self.session, window, "2")
        shot = ui.screenshot_after_frames(self.session, window)
        saved = ui.click_save(self.session, window, program, ui.Panel())
        self.quit(program, window)

        stderr = program.stderr().splitlines()
        self.assertLessEqual(len(stderr), 5, "standard error:\n" + "\n".join(stderr[:20]))
        errors = [line for line in stderr if line.startswith("[ error ] ")]
        self.assertEqual(len(errors), 1, "standard error:\n" + program.stderr())
        self.assertIn("Connection terminated", errors[0])
        self.assertEqual(busy, [], "threads (id, name, share of a core) still busy after the loss")
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["50", "27"])
        self.assertFlatLine(shot)
        self.assertEqual(ui.settings_values(saved), GUITAR_BUZZ)


class EndingsAfterTheLoss(unittest.TestCase):
    """The close button and the signals still end the run with status 0: each run
    with a sound server of its own, since the loss kills it."""

    def test_close_button_and_signals_end_with_status_0(self):
        endings = {"close button": lambda session, program, window: harness.close_window(session, window)}
        for number in (signal.SIGINT, signal.SIGTERM):
            endings[number.name] = lambda session, program, window, number=number: program.send_signal(number)
        for name, end in endings.items():
            with self.subTest(ending=name), harness.Session() as session:
                program = session.start_program()
                window = program.find_window()
                time.sleep(0.5)  # the tone plays
                os.kill(session.pulse.server_pid(), signal.SIGKILL)
                harness.wait_until(lambda: "[ error ] " in program.stderr(), 10, what="the loss's error line")
                end(session, program, window)
                self.assertEqual(program.wait(), 0, program.stderr())
                errors = [line for line in program.stderr().splitlines() if line.startswith("[ error ] ")]
                self.assertEqual(len(errors), 1, program.stderr())


if __name__ == "__main__":
    unittest.main(verbosity=2)
