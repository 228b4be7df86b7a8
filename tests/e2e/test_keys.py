"""Keys as a user types them: what set-up prints before any, the line each press
prints, the presets of 1, 2 and 3 (main row and keypad) and the randomiser."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402

# What r draws each saved parameter from: [low, high).
RANDOM_RANGES = {"carrier_frequency": (20, 1000), "mod_frequency": (0, 500), "mod_index": (0, 500),
                 "gain": (0, 0.3), "cutoff": (0, 8000), "resonance": (0, 100)}

# The saved file holds the saw modulator's frequency and depth for the repeated labels.
PRESET_FILES = {
    "wobbly bass": {"carrier_frequency": "417", "mod_frequency": "350", "mod_index": "258", "gain": "0.3",
               "cutoff": "2638", "resonance": "21"},
    "guitar buzz": {"carrier_frequency": "530", "mod_frequency": "175", "mod_index": "215", "gain": "0.3",
                "cutoff": "6425", "resonance": "20"},
    "hum": {"carrier_frequency": "461", "mod_frequency": "0", "mod_index": "250", "gain": "0.3",
                "cutoff": "800", "resonance": "83"},
}

# The keypad's 1, 2 and 3 by their keysyms with Num Lock off, so that xdotool
# presses the key alone rather than with Num Lock around it.
KEYPAD_PRESETS = [("KP_End", "wobbly bass"), ("KP_Down", "guitar buzz"), ("KP_Next", "hum")]


class Keys(ui.SessionTestCase):
    def test_each_press_prints_its_code_in_order(self):
        program, window = self.start()
        panel = ui.Panel()
        ui.wait_for_lines(program, len(ui.SETUP_LINES))
        setup_output = program.stdout().splitlines()
        harness.press_keys(self.session, window, "1", "2", "3", "r")
        ui.wait_for_lines(program, len(ui.SETUP_LINES) + 4)
        randomised = ui.settings_values(ui.click_save(self.session, window, program, panel))
        # Shift+R is another key: it prints 82 and leaves the values alone.
        harness.press_keys(self.session, window, "space", "shift+r", "Shift_L")
        ui.wait_for_lines(program, len(ui.SETUP_LINES) + 10)
        after_shift_r = ui.settings_values(ui.click_save(self.session, window, program, panel))
        self.quit(program, window)

        self.assertEqual(setup_output, ui.SETUP_LINES, "before any key")
        self.assertNoErrorLine(program)
        self.assertEqual(program.stdout().splitlines()[len(ui.SETUP_LINES):],
                         ["49", "50", "51", "114", "32", "1", "3680", "82", "1", "3680", "27"])
        self.assertNotEqual(randomised, PRESET_FILES["hum"], "r after 3 left the preset")
        out_of_range = {name: text for name, text in randomised.items()
                        if not RANDOM_RANGES[name][0] <= float(text) < RANDOM_RANGES[name][1]}
        self.assertEqual(out_of_range, {}, "random values outside what r draws from")
        self.assertEqual(after_shift_r, randomised)

    def test_keypad_1_2_3_load_the_presets(self):
        program, window = self.start()
        panel = ui.Panel()
        saved = {}
        for count, (key, preset) in enumerate(KEYPAD_PRESETS, start=1):
            harness.press_keys(self.session, window, key)
            ui.wait_for_lines(program, len(ui.SETUP_LINES) + count)
            saved[preset] = ui.settings_values(ui.click_save(self.session, window, program, panel))
        self.quit(program, window)

        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["49", "50", "51", "27"])
        self.assertEqual(saved, PRESET_FILES)


if __name__ == "__main__":
    unittest.main(verbosity=2)
