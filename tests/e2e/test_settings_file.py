"""The panel's settings file: written by the save icon, read by the load icon and
at no other time."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

EDITED = {**ui.START_FILE, "gain": "0.25", "cutoff": "20000"}


class SettingsFile(ui.SessionTestCase):
    def test_save_writes_the_nine_lines_and_load_reads_an_edited_file(self):
        program, window = self.start()
        panel = ui.Panel()
        first_save = ui.click_save(self.session, window, program, panel)
        with open(ui.settings_path(program), "wb") as f:
            f.write(first_save.replace(b">0.5<", b">0.25<").replace(b">10<", b">20000<"))
        harness.click(self.session, window, *panel.load_icon())
        loaded = ui.screenshot_after_frames(self.session, window)
        second_save = ui.click_save(self.session, window, program, panel)
        self.quit(program, window)

        self.assertEqual(first_save.decode(), ui.settings_file(ui.START_FILE).decode())
        # Loaded as written, above the cutoff slider's maximum of 8000.
        self.assertEqual(ui.slider_values(loaded, panel), ["440", "100", "100", "0.25", "20000", "1", "100", "100"])
        self.assertEqual(second_save.decode(), ui.settings_file(EDITED).decode())
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["27"])

    def test_load_without_a_file_changes_nothing_and_prints_nothing(self):
        program, window = self.start()
        panel = ui.Panel()
        before = ui.screenshot_after_frames(self.session, window)
        output_before = program.stdout(), program.stderr()
        harness.click(self.session, window, *panel.load_icon())
        after = ui.screenshot_after_frames(self.session, window)
        output_after = program.stdout(), program.stderr()
        self.quit(program, window)

        self.assertEqual(ui.slider_values(after, panel), ui.slider_values(before, panel))
        self.assertNoPixels([p for p in ui.image_differences(before, after) if ui.inside(panel.box(), *p[:2])],
                            "the panel changed (x, y, before, after)")
        self.assertEqual(output_after, output_before)
        self.assertFalse(os.path.exists(ui.settings_path(program)), "the load icon created the settings file")

    def test_a_file_from_an_earlier_run_is_neither_read_at_start_nor_written_at_the_end(self):
        written = ui.settings_file(EDITED)
        program = self.session.start_program(own_data_folder=True, data_files={"settings.xml": written})
        window = program.find_window()
        shot = ui.screenshot_after_frames(self.session, window)
        self.quit(program, window)

        self.assertEqual(ui.slider_values(shot, ui.Panel()), ui.START_VALUES)
        with open(ui.settings_path(program), "rb") as f:
            self.assertEqual(f.read(), written)


if __name__ == "__main__":
    unittest.main(verbosity=2)
