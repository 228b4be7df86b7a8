"""A settings file with a value that blows the voice up: a cutoff in the filter's
unstable range, or a carrier frequency that is not a number. After the load no
NaN or infinite sample reaches the sound server, and key 1 brings the tone back:
the recording is, to the bit, the offline rendering of the same load and key."""

import math
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import tone  # noqa: E402
import ui  # noqa: E402

SECONDS_BEFORE_LOAD = 1.5
SECONDS_BEFORE_KEY = 1.5
# The unstable filter's state may stand near 1e308 at the key; at the preset's
# cutoff it rings down to the tone's own level in about 2 s.
SECONDS_AFTER_KEY = 4.0
SECONDS_OF_TONE_BACK = 1.0  # the end of the recording, checked to hold the tone again
# How many blocks before the first departure from the rendering an event may
# have happened: the effect of a key can hide for a while behind samples that
# are silent either way.
BLOCKS_OF_LAG = 3


class NoBoundaryFits(AssertionError):
    """An event's assignments overlapped the computing of a block."""


def play(session, settings):
    """Runs the program with `settings` in its data folder: the load icon after
    SECONDS_BEFORE_LOAD, key 1 after SECONDS_BEFORE_KEY more, Escape after
    SECONDS_AFTER_KEY more. Returns the program and the recorded samples."""
    recorder = session.record()
    program = session.start_program(own_data_folder=True, data_files={"settings.xml": settings})
    window = program.find_window()
    time.sleep(SECONDS_BEFORE_LOAD)
    harness.click(session, window, *ui.Panel().load_icon())
    time.sleep(SECONDS_BEFORE_KEY)
    harness.press_keys(session, window, "1")
    time.sleep(SECONDS_AFTER_KEY)
    harness.press_keys(session, window, "Escape")
    status = program.wait()
    samples = recorder.stop()
    if status != 0:
        raise AssertionError(f"the program ended with status {status}:\n{program.stderr()}")
    return program, samples


def non_finite(samples):
    """(index, value) of the first few samples that are NaN or infinite, and how many there are."""
    found = [(i, x) for i, x in enumerate(samples) if not math.isfinite(x)]
    return found[:5], len(found)


def place_events(recording, events):
    """Finds, one event after the other, the block before which each happened: the
    block among the last few up to the recording's first departure from the
    rendering so far that makes the rendering match furthest. Returns the
    comparison with every event placed, which must match the whole recording."""
    blocks = tone.blocks_for(recording)
    placed = []
    comparison = tone.Comparison(recording, tone.render(blocks))
    for what in events:
        if comparison.difference is None:
            raise AssertionError(f"the tone never changed after {what} ({comparison.matched_frames} frames matched)")
        last = comparison.matched_frames // tone.BLOCK_FRAMES
        trials = [(tone.Comparison(recording, tone.render(blocks, *placed, (what, block))), block)
                  for block in range(last, max(last - BLOCKS_OF_LAG, -1), -1)]
        best, block = max(trials, key=lambda trial: trial[0].matched_frames)
        if best.matched_frames <= comparison.matched_frames:
            raise NoBoundaryFits(f"no block before {what} fits: the recording departs from the rendering at "
                                 + comparison.describe_difference())
        placed.append((what, block))
        comparison = best
    if comparison.difference is not None:
        raise NoBoundaryFits(f"with {placed}, the recording departs from the rendering at "
                             + comparison.describe_difference())
    return comparison


class BadValues(ui.SessionTestCase):
    def check(self, element, text):
        settings = ui.settings_file({**ui.START_FILE, element: text})
        # The key's eight assignments almost always fall between two blocks; one
        # unlucky run may be repeated.
        for attempt in (1, 2):
            program, samples = play(self.session, settings)
            first, count = non_finite(samples)
            self.assertEqual(count, 0, f"non-finite samples reached the sound server, the first (index, value): "
                                       f"{first}")
            self.assertEqual(program.stdout().splitlines()[-2:], ["49", "27"])
            try:
                comparison = place_events(samples.tobytes(), [tone.load_event(ui.settings_path(program)), "1"])
                break
            except NoBoundaryFits as failure:
                if attempt == 2:
                    raise
                print(f"attempt 1: {failure}; running once more", file=sys.stderr)

        tone_frames = int(SECONDS_OF_TONE_BACK * harness.SAMPLE_RATE)
        end = (comparison.offset + comparison.matched_frames) * harness.CHANNELS
        back = samples[end - tone_frames * harness.CHANNELS:end]
        self.assertGreater(max(abs(x) for x in back), 0.05, "the tone did not come back after key 1")
        self.assertLess(max(abs(x) for x in back), 1.0)
        print(f"{comparison.matched_frames} frames matched the rendering; attempts: {attempt}")

    def test_a_cutoff_in_the_unstable_range(self):
        self.check("cutoff", "20000")

    def test_a_carrier_frequency_that_is_not_a_number(self):
        self.check("carrier_frequency", "nan")


if __name__ == "__main__":
    unittest.main(verbosity=2)
