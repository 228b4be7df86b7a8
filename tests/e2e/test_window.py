"""The window's picture: the grey background, the panel with its eight sliders,
the help text and the waveform line; the line after a resize; the space bar's
freeze of the waveform view."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

# At the start values the tone through the 10 Hz filter is a few pixels at most.
QUIET_LINE_SPREAD = 20


class Window(ui.SessionTestCase):
    def test_picture_at_start(self):
        program, window = self.start()
        shot = ui.screenshot_after_frames(self.session, window)
        self.quit(program, window)
        self.assertEqual((shot.width, shot.height), (1024, 768))
        panel = ui.Panel()
        help_box = ui.text_box(ui.HELP_TEXT, *ui.HELP_ANCHOR)
        line_band = (0, 384 - QUIET_LINE_SPREAD, 1024, 384 + QUIET_LINE_SPREAD)

        with self.subTest("background"):
            self.assertNoPixels(ui.pixels_not(shot, ui.BACKGROUND, ui.whole_window(shot),
                                              exclude=(panel.box(), help_box, line_band)),
                                "not background outside the panel, help text and line")
        with self.subTest("panel"):
            self.check_panel_frame(shot, panel)
            self.check_sliders(shot, panel)
        with self.subTest("help text"):
            self.assertNoPixels(ui.text_differences(shot, ui.HELP_TEXT, *ui.HELP_ANCHOR, ui.INK, ui.BACKGROUND),
                                "help text")
        with self.subTest("waveform line"):
            self.check_line_spans_window(shot, line_band)

    def check_panel_frame(self, shot, panel):
        """Grey 250 right around (10, 10)-(210, 181), none inside; a dark header
        without title; dark one-pixel gaps between the sliders."""
        left, top, right, bottom = panel.box()
        for strip in ui.frame_around(panel.box()):
            self.assertNoPixels(ui.pixels_not(shot, ui.BACKGROUND, strip), "not background around the panel")
        self.assertNoPixels(ui.pixels_where(shot, panel.box(), lambda found: found == ui.BACKGROUND),
                            "background inside the panel")
        header_left_of_icons = (left, top, right - 2 * ui.Panel.ROW_HEIGHT, top + ui.Panel.ROW_HEIGHT)
        self.assertNoPixels(ui.pixels_not(shot, ui.PANEL_BACKGROUND, header_left_of_icons), "header")
        for k in range(len(ui.LABELS)):
            gap = panel.slider_top(k) - 1
            self.assertNoPixels(ui.pixels_not(shot, ui.PANEL_BACKGROUND, (left, gap, right, gap + 1)),
                                f"gap above slider {k}")

    def check_sliders(self, shot, panel):
        self.assertEqual(ui.slider_values(shot, panel), ui.START_VALUES)
        for k, label in enumerate(ui.LABELS):
            baseline = panel.slider_top(k) + ui.Panel.BASELINE
            self.assertNoPixels(ui.text_differences(shot, label, panel.x + ui.Panel.TEXT_PADDING, baseline,
                                                    ui.SLIDER_TEXT), f"label of slider {k}")
        # Below the text, the bar: half of the gain's inner width, none of the
        # cutoff's (10 lies below its range).
        self.assertEqual(self.bar_length(shot, panel, ui.GAIN), 99)
        self.assertEqual(self.bar_length(shot, panel, ui.CUTOFF), 0)

    def bar_length(self, shot, panel, k):
        """The bar's length along the slider's lowest inner row, below the text;
        the field must follow it to the slider's inner right edge."""
        y = panel.slider_top(k) + ui.Panel.ROW_HEIGHT - 2
        left, right = panel.x + 1, panel.x + ui.Panel.WIDTH - 1
        length = next((i for i, x in enumerate(range(left, right)) if shot.pixel(x, y) != ui.SLIDER_BAR),
                      right - left)
        self.assertNoPixels(ui.pixels_not(shot, ui.SLIDER_FIELD, (left + length, y, right, y + 1)),
                            f"slider {k}: not field right of the bar")
        return length

    def check_line_spans_window(self, shot, band):
        """Ink in every column from the left edge to the last point, at 511/512 of
        the width, and none right of it."""
        _, top, width, bottom = band
        last_column = width * 511 // 512
        missing = [x for x in range(last_column) if not ui.ink_rows(shot, x, top, bottom)]
        self.assertEqual(missing, [], f"columns without the line in rows {top} to {bottom}")
        self.assertEqual([x for x in range(last_column, width) if ui.ink_rows(shot, x)], [],
                         "columns right of the last point with ink")

    def test_resize_spreads_the_line_over_the_new_width_at_the_new_half_height(self):
        program, window = self.start()
        self.session.xdotool("windowsize", window, "1200", "900")
        harness.wait_until(lambda: harness.window_geometry(self.session, window)[2:] == (1200, 900), 5,
                           what="the window to take its new size")
        shot = ui.screenshot_after_frames(self.session, window)
        self.quit(program, window)
        self.assertEqual((shot.width, shot.height), (1200, 900))
        below_panel = ui.Panel().box()[3] + 1
        far_from_centre = [(x, rows) for x in range(0, 1197, 7)
                           for rows in [ui.ink_rows(shot, x, below_panel)]
                           if not rows or abs(rows[0] - 450) > QUIET_LINE_SPREAD or
                           abs(rows[-1] - 450) > QUIET_LINE_SPREAD]
        self.assertNoPixels(far_from_centre, "columns (x, ink rows) whose line is not around y = 450")
        self.assertTrue(ui.ink_rows(shot, 1196, below_panel), "the line should reach x = 1196")

    def test_space_freezes_and_releases_the_waveform(self):
        program, window = self.start()
        harness.press_keys(self.session, window, "1")  # a loud, moving tone
        live = self.two_screenshots(window)
        harness.press_keys(self.session, window, "space")
        frozen = self.two_screenshots(window)
        harness.press_keys(self.session, window, "space")
        released = self.two_screenshots(window)
        self.quit(program, window)

        self.assertTrue(ui.image_differences(*live),
                        "the view should start live (not frozen) and change between screenshots")
        self.assertNoPixels(ui.image_differences(*frozen), "frozen view changed (x, y, before, after)")
        self.assertTrue(ui.image_differences(*released), "a second space should bring the live view back")
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["49", "32", "32", "27"])

    def two_screenshots(self, window, apart=0.2):
        first = ui.screenshot_after_frames(self.session, window)
        time.sleep(apart)
        return first, harness.screenshot(self.session, window)


if __name__ == "__main__":
    unittest.main(verbosity=2)
