"""Without any sound server the program reports the stream once and runs silent:
a flat line, while the keys and the sliders still work."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

GUITAR_BUZZ = ["530", "260", "328", "0.3", "6425", "20", "175", "215"]


class NoAudioDevice(ui.SessionTestCase):
    audio = "none"

    def test_one_error_line_a_flat_line_and_working_keys_and_sliders(self):
        program, window = self.start()
        panel = ui.Panel()
        silent = ui.screenshot_after_frames(self.session, window)
        harness.press_keys(self.session, window, "2")
        after_preset = ui.screenshot_after_frames(self.session, window)
        harness.drag(self.session, window, [panel.on_slider(ui.CUTOFF, 0.5)])
        after_drag = ui.screenshot_after_frames(self.session, window)
        self.quit(program, window)

        # The audio library's own lines come first; the program's is the last.
        errors = [line for line in program.stderr().splitlines() if line.startswith("[ error ] ")]
        self.assertEqual(len(errors), 1, "standard error:\n" + program.stderr())
        self.assertEqual(program.stderr().splitlines()[-1], errors[0])
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["50", "27"])
        self.assertFlatLine(silent)
        self.assertEqual(ui.slider_values(after_preset, panel), GUITAR_BUZZ)
        # Halfway along the cutoff's range of 500 to 8000.
        self.assertEqual(ui.slider_values(after_drag, panel), GUITAR_BUZZ[:ui.CUTOFF] + ["4250"] +
                         GUITAR_BUZZ[ui.CUTOFF + 1:])


if __name__ == "__main__":
    unittest.main(verbosity=2)
