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
        self.check_flat_line(silent)
        self.assertEqual(ui.slider_values(after_preset, panel), GUITAR_BUZZ)
        # Halfway along the cutoff's range of 500 to 8000.
        self.assertEqual(ui.slider_values(after_drag, panel), GUITAR_BUZZ[:ui.CUTOFF] + ["4250"] +
                         GUITAR_BUZZ[ui.CUTOFF + 1:])

    def check_flat_line(self, shot):
        """The same five rows (the line's width) around y = 384 in every column
        from x = 0 to 1021 (the last point at 511/512 of the width), and no ink
        right of it."""
        below_panel = ui.Panel().box()[3] + 1
        rows = {x: ui.ink_rows(shot, x, below_panel) for x in range(shot.width)}
        first = rows[0]
        self.assertEqual(first, list(range(first[0], first[0] + 5)) if first else [], "five rows at x = 0")
        self.assertLessEqual(abs(sum(first) / 5 - 384), 1, f"rows {first} at x = 0 around y = 384")
        uneven = {x: r for x, r in rows.items() if x < 1022 and r != rows[0]}
        self.assertEqual(uneven, {}, f"columns (x: ink rows) where the line leaves rows {first}")
        self.assertEqual({x: r for x, r in rows.items() if x >= 1022 and r}, {}, "ink right of the last point")


if __name__ == "__main__":
    unittest.main(verbosity=2)
