"""What the program plays is its tone to the bit: every block, on both channels,
from the first on, and after key 1 the "wobbly bass" preset from a block boundary."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import tone  # noqa: E402

SECONDS_BEFORE_KEY = 5.5
SECONDS_AFTER_KEY = 2.0


class NoBoundaryFits(AssertionError):
    """The preset's assignments overlapped the computing of a block."""


def play_and_record(session):
    """Runs the program, presses 1 after SECONDS_BEFORE_KEY, Escape after SECONDS_AFTER_KEY more;
    returns the recording's bytes and the program's standard output."""
    recorder = session.record()
    started = time.monotonic()
    program = session.start_program(own_data_folder=True)
    window = program.find_window()
    time.sleep(max(0.0, started + SECONDS_BEFORE_KEY - time.monotonic()))
    harness.press_keys(session, window, "1")
    time.sleep(SECONDS_AFTER_KEY)
    harness.press_keys(session, window, "Escape")
    status = program.wait()
    recording = recorder.stop().tobytes()
    if status != 0:
        raise AssertionError(f"the program ended with status {status}:\n{program.stderr()}")
    return recording, program.stdout()


def check_switch_to_preset(recording):
    """The tone matches the plain rendering up to some block, and from that block's
    start on a rendering that presses 1 there."""
    blocks = tone.blocks_for(recording)
    plain = tone.Comparison(recording, tone.render(blocks))
    if plain.difference is None:
        raise AssertionError(f"the tone never changed after key 1 ({plain.matched_frames} frames matched)")
    min_frames = int((SECONDS_BEFORE_KEY - 0.5) * harness.SAMPLE_RATE)
    if plain.matched_frames < min_frames:
        raise AssertionError("before key 1 the recording departs from the rendering at " + plain.describe_difference())

    block, frame_in_block = divmod(plain.matched_frames, tone.BLOCK_FRAMES)
    if frame_in_block != 0:
        raise NoBoundaryFits("the tone changed inside a block, so no block boundary fits: "
                             + plain.describe_difference())
    switched = tone.Comparison(recording, tone.render(blocks, ("1", block)))
    if switched.difference is not None:
        raise NoBoundaryFits(f"with key 1 before block {block}, the recording departs from the rendering at "
                             + switched.describe_difference())
    if switched.matched_frames < plain.matched_frames + harness.SAMPLE_RATE:
        raise AssertionError(f"less than a second of the preset's tone recorded ({switched.matched_frames} "
                             f"frames in all, the preset from frame {plain.matched_frames})")
    return switched


class RecordedTone(unittest.TestCase):
    def test_tone_is_the_rendering_to_the_bit_and_key_1_switches_to_wobbly_bass(self):
        # A block is computed in a burst of some 30 us every 11.6 ms and the
        # preset's eight assignments take microseconds, so they almost always fall
        # between two blocks; one unlucky run may be repeated.
        for attempt in (1, 2):
            with harness.Session() as session:
                recording, stdout = play_and_record(session)
            try:
                switched = check_switch_to_preset(recording)
                break
            except NoBoundaryFits as failure:
                if attempt == 2:
                    raise
                print(f"attempt 1: {failure}; running once more", file=sys.stderr)

        self.assertEqual(stdout.splitlines()[-2:], ["49", "27"])
        print(f"{switched.matched_frames} frames after {switched.offset} frames of silence matched; "
              f"attempts: {attempt}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
