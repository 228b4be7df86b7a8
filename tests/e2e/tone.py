"""The program's tone rendered offline, and recordings compared with it to the bit.

A recording of the null sink's monitor starts with the sink's silence (all-zero
bytes), then holds the program's blocks as it played them, then silence again
once the program has stopped. The offline rendering (tests/tools/render_tone)
starts from the constructed state, as the program's first block does.

Alignment: the tone's first frame is exactly zero (the carrier starts at phase
0 and the filter at rest), so it cannot be told from the silence before it. The
first non-zero frame of the recording is therefore pinned to the first non-zero
frame of the rendering; everything recorded before the tone must be all-zero
bytes, and everything after it too.
"""

import os
import subprocess
import struct

import harness

RENDER = os.environ.get("FMSYNTH_RENDER", "build/tests/render_tone")
BLOCK_FRAMES = 512
SAMPLE_BYTES = 4
FRAME_BYTES = SAMPLE_BYTES * harness.CHANNELS
BLOCK_BYTES = BLOCK_FRAMES * FRAME_BYTES


def render(blocks, *events):
    """`blocks` blocks of the tone as raw float32le stereo bytes. Each event is a
    pair (what, before_block): what happens just before that block, a key "1",
    "2" or "3", or load_event(path)."""
    args = [RENDER, str(blocks)] + [str(part) for event in events for part in event]
    result = subprocess.run(args, capture_output=True, timeout=120)
    if result.returncode != 0:
        raise harness.HarnessError(f"{' '.join(args)} failed:\n{result.stderr.decode(errors='replace')}")
    return result.stdout


def load_event(path):
    """The event that loads the settings file at `path`, as the load icon does."""
    return "load:" + os.path.abspath(path)


def blocks_for(recording):
    """Enough rendered blocks to cover the whole recording."""
    return len(recording) // BLOCK_BYTES + 1


def first_nonzero_frame(data, start=0):
    """Index of the first frame at or after `start` with a non-zero byte, or None."""
    stripped = data[start * FRAME_BYTES:].lstrip(b"\0")
    if not stripped:
        return None
    return (len(data) - len(stripped)) // FRAME_BYTES


def first_differing_sample(a, b):
    """Index of the first sample (4 bytes) where a and b differ, within their common length, or None."""
    length = min(len(a), len(b))
    chunk = 1 << 16
    at = 0
    while at < length and a[at:at + chunk] == b[at:at + chunk]:
        at += chunk
    while at < length and a[at:at + SAMPLE_BYTES] == b[at:at + SAMPLE_BYTES]:
        at += SAMPLE_BYTES
    return at // SAMPLE_BYTES if at < length else None


def sample_value(data, index):
    raw = data[index * SAMPLE_BYTES:(index + 1) * SAMPLE_BYTES]
    return f"{struct.unpack('<f', raw)[0]!r} (0x{raw[::-1].hex()})" if len(raw) == SAMPLE_BYTES else "nothing"


def describe_sample(index):
    frame, channel = divmod(index, harness.CHANNELS)
    block, frame_in_block = divmod(frame, BLOCK_FRAMES)
    return f"sample {index} (frame {frame}, channel {channel}; block {block}, frame {frame_in_block} of it)"


class Comparison:
    """A recording against a rendering, aligned at the tone's start.

    `matched_frames`: how many frames from the tone's start on equal the rendering
    bit for bit. `difference`: None when the recording, after those frames, holds
    only silence (the program stopped there); otherwise the index (from the tone's
    start) of the first recorded sample that differs while the tone goes on.
    """

    def __init__(self, recording, rendering):
        self.recording, self.rendering = recording, rendering
        recorded_start = first_nonzero_frame(recording)
        rendered_start = first_nonzero_frame(rendering)
        if recorded_start is None or rendered_start is None or recorded_start < rendered_start:
            raise AssertionError(f"no tone in the recording ({len(recording) // FRAME_BYTES} frames, all silent "
                                 "or starting too early)")
        self.offset = recorded_start - rendered_start  # frames of silence before the tone
        self.tone = recording[self.offset * FRAME_BYTES:]
        differing = first_differing_sample(self.tone, rendering)
        if differing is None:
            if len(self.tone) > len(rendering):
                raise AssertionError("the rendering is shorter than the recording")
            differing = len(self.tone) // SAMPLE_BYTES
        self.matched_frames = differing // harness.CHANNELS
        after = first_nonzero_frame(self.tone, self.matched_frames)
        self.difference = None if after is None else differing

    def describe_difference(self):
        index = self.difference
        return (f"{describe_sample(index)} after the tone's start ({self.offset} frames of silence first): "
                f"recorded {sample_value(self.tone, index)}, rendered {sample_value(self.rendering, index)}")

    def assert_whole_tone_matches(self, min_frames):
        """The recording is silence, then the rendering to the bit for at least
        `min_frames` frames, then silence."""
        if self.difference is not None:
            raise AssertionError("the recording departs from the rendering at " + self.describe_difference())
        if self.matched_frames < min_frames:
            raise AssertionError(f"only {self.matched_frames} frames of tone recorded, expected {min_frames}")
