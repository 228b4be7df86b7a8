"""Output into a pipe whose reader has gone (`bin/fmsynth | head -n 1`): the lines
are lost, while the keys still act and Escape still ends the program with 0."""

import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

GUITAR_BUZZ = ["530", "260", "328", "0.3", "6425", "20", "175", "215"]


class ClosedPipe(ui.SessionTestCase):
    def test_keys_act_and_escape_ends_with_0_after_the_reader_has_gone(self):
        read_end, write_end = os.pipe()
        first_line_path = os.path.join(self.session.folder, "first-line.txt")
        with open(first_line_path, "wb") as first_line:
            reader = subprocess.Popen(["head", "-n", "1"], stdin=read_end, stdout=first_line)
        self.addCleanup(harness.end_process, reader)
        try:
            program = self.session.start_program(own_data_folder=True, output=write_end)
        finally:
            # The two children hold the only ends left.
            os.close(read_end)
            os.close(write_end)
        self.addCleanup(harness.end_process, program.process)
        window = program.find_window()
        # The reader leaves after the first warning; every line after it meets a
        # pipe without a reader.
        self.assertEqual(reader.wait(10), 0)

        harness.press_keys(self.session, window, "1", "r", "2")
        shot = ui.screenshot_after_frames(self.session, window)
        self.assertFalse(harness.has_exited(program.pid), "the program ended at a key press")
        harness.press_keys(self.session, window, "Escape")
        self.assertEqual(program.wait(), 0)

        with open(first_line_path) as f:
            self.assertEqual(f.read(), ui.SETUP_LINES[0] + "\n")
        self.assertEqual(ui.slider_values(shot, ui.Panel()), GUITAR_BUZZ)


if __name__ == "__main__":
    unittest.main(verbosity=2)
