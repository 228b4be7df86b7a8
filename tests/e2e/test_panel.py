"""The slider panel under the mouse: drags, the scroll wheel, the text entry by
right-click and Control-click, and moving the panel by its header. The values
are read back from the numbers drawn and, exactly, from a saved settings file."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402


class Panel(ui.SessionTestCase):
    def test_drag_and_scroll_set_values_within_the_range(self):
        program, window = self.start()
        panel = ui.Panel()
        # Halfway along the carrier's slider gives the middle of 20 to 1000.
        harness.drag(self.session, window, [panel.on_slider(ui.CARRIER, f) for f in (0.2, 0.7, 0.5)])
        # Past the slider's right end: clamped to the maximum.
        harness.drag(self.session, window, [panel.on_slider(ui.MOD_FREQUENCY_2, f) for f in (0.5, 1.3)])
        # 1/800 of the range per step: 100/800 and 500/800; from 10, below the
        # cutoff's range, one step down ends on its minimum.
        harness.scroll(self.session, window, *panel.on_slider(ui.RESONANCE, 0.5), 3)
        harness.scroll(self.session, window, *panel.on_slider(ui.MOD_INDEX_2, 0.5), -2)
        harness.scroll(self.session, window, *panel.on_slider(ui.CUTOFF, 0.5), -1)
        shot = ui.screenshot_after_frames(self.session, window)
        saved = ui.click_save(self.session, window, program, panel)
        self.quit(program, window)

        self.assertEqual(ui.slider_values(shot, panel), ["510", "100", "100", "0.5", "500", "1.375", "500", "98.75"])
        self.assertEqual(saved.decode(), ui.settings_file({
            "carrier_frequency": "510", "mod_frequency": "500", "mod_index": "98.75", "gain": "0.5",
            "cutoff": "500", "resonance": "1.375"}).decode())
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["27"])

    def test_text_entry_sets_on_return_and_escape_only_closes_it(self):
        program, window = self.start()
        panel = ui.Panel()
        harness.click(self.session, window, *panel.on_slider(ui.GAIN, 0.5), button=3)
        ui.type_into_slider(self.session, window, "0.25")
        ui.ctrl_click(self.session, window, *panel.on_slider(ui.CARRIER, 0.5))
        ui.type_into_slider(self.session, window, "321")
        # A typed value goes through the slider's clamping.
        harness.click(self.session, window, *panel.on_slider(ui.RESONANCE, 0.5), button=3)
        ui.type_into_slider(self.session, window, "250")
        set_by_entry = ui.screenshot_after_frames(self.session, window)
        saved = ui.click_save(self.session, window, program, panel)

        harness.click(self.session, window, *panel.on_slider(ui.CARRIER, 0.5), button=3)
        harness.press_keys(self.session, window, "9", "Escape")
        time.sleep(0.5)
        self.assertFalse(harness.has_exited(program.pid), "Escape in the text entry ended the program")
        after_escape = harness.screenshot(self.session, window)
        self.quit(program, window)

        self.assertEqual(ui.slider_values(set_by_entry, panel), ["321", "100", "100", "0.25", "10", "100", "100", "100"])
        self.assertEqual(ui.settings_values(saved), {**ui.START_FILE, "carrier_frequency": "321", "gain": "0.25",
                                                     "resonance": "100"})
        self.assertEqual(ui.slider_values(after_escape, panel), ui.slider_values(set_by_entry, panel))
        # Only the Control key of the Control-click and the last Escape reach the
        # application: nothing typed into an entry is logged.
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["2", "3682", "27"])

    def test_header_drag_moves_the_panel_and_its_sliders_work_there(self):
        program, window = self.start()
        start, moved = ui.Panel(), ui.Panel(720, 150)
        grab_x, grab_y = start.on_header()
        dx, dy = moved.x - start.x, moved.y - start.y
        harness.drag(self.session, window, [(grab_x, grab_y), (grab_x + dx // 2, grab_y + dy // 3),
                                            (grab_x + dx, grab_y + dy)])
        after_move = ui.screenshot_after_frames(self.session, window)
        harness.drag(self.session, window, [moved.on_slider(ui.CARRIER, 0.25)])
        after_slide = ui.screenshot_after_frames(self.session, window)
        saved = ui.click_save(self.session, window, program, moved)
        self.quit(program, window)

        self.assertNoPixels(ui.pixels_not(after_move, ui.BACKGROUND, start.box()), "left where the panel was")
        self.assertEqual(ui.slider_values(after_move, moved), ui.START_VALUES)
        self.assertEqual(ui.slider_values(after_slide, moved)[ui.CARRIER], "265")
        self.assertEqual(ui.settings_values(saved)["carrier_frequency"], "265")


if __name__ == "__main__":
    unittest.main(verbosity=2)
