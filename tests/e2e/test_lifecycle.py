"""The program starts with its window and sound stream, and ends cleanly by
Escape, the close button or a termination signal."""

import os
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402


def error_lines(text):
    return [line for line in text.splitlines() if "[ error ]" in line]


class WithSound(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = harness.Session().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def start(self):
        program = self.session.start_program()
        return program, program.find_window()

    def test_window_and_stream_open_and_escape_ends_with_status_0(self):
        recorder = self.session.record()
        program, window = self.start()
        self.assertEqual(harness.window_geometry(self.session, window)[2:], (1024, 768))
        shot = harness.screenshot(self.session, window)
        self.assertEqual((shot.width, shot.height), (1024, 768))
        streams = self.session.pulse.pactl("list", "short", "sink-inputs")
        self.assertIn("float32le 2ch 44100Hz", streams)
        time.sleep(1)

        harness.press_keys(self.session, window, "Escape")
        self.assertEqual(program.wait(), 0)
        samples = recorder.stop()

        self.assertEqual(program.stdout().splitlines()[-1:], ["27"])
        self.assertEqual(error_lines(program.stderr()), [])
        # The stream played the whole second (and more) the program ran.
        self.assertGreaterEqual(len(samples) // harness.CHANNELS, harness.SAMPLE_RATE)

    def test_each_termination_signal_ends_with_status_0(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGABRT):
            with self.subTest(signal=number.name):
                program, _ = self.start()
                program.send_signal(number)
                self.assertEqual(program.wait(), 0)
                self.assertEqual(error_lines(program.stderr()), [])

    def test_second_sigint_during_shutdown_ends_the_process_at_once(self):
        # A paused sound server holds the shutdown in the stream's stop, which
        # waits for the server to take what is buffered.
        program, _ = self.start()
        server = self.session.pulse.server_pid()
        os.kill(server, signal.SIGSTOP)
        try:
            program.send_signal(signal.SIGINT)
            time.sleep(1)
            self.assertFalse(harness.has_exited(program.pid), "shutdown should be held by the paused server")
            program.send_signal(signal.SIGINT)
            self.assertEqual(program.wait(5), -signal.SIGINT)
        finally:
            os.kill(server, signal.SIGCONT)

    def test_close_button_ends_with_status_0(self):
        program, window = self.start()
        harness.close_window(self.session, window)
        self.assertEqual(program.wait(), 0)
        self.assertNotIn("27", program.stdout().splitlines())


class WithoutServers(unittest.TestCase):
    def test_no_sound_server_one_error_line_window_stays_and_escape_ends(self):
        with harness.Session(audio="none") as session:
            program = session.start_program()
            window = program.find_window()
            time.sleep(1)
            self.assertFalse(harness.has_exited(program.pid))
            self.assertEqual(program.find_window(timeout=1), window)

            harness.press_keys(session, window, "Escape")
            self.assertEqual(program.wait(), 0)
            errors = error_lines(program.stderr())
            self.assertEqual(len(errors), 1, program.stderr())
            self.assertTrue(errors[0].startswith("[ error ] "), errors[0])
            self.assertEqual(program.stdout().splitlines()[-1:], ["27"])

    def test_no_display_reports_why_and_exits_1(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        result = subprocess.run([harness.PROGRAM], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.startswith("[ fatal ] "), result.stderr)
        self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
