"""What fmsynth's window shows and where its controls are, for the end-to-end
tests: its colours, the panel's geometry, text read back from screenshots in the
program's own bitmap font, pixel comparisons that say where they differ, and the
panel's settings file.

Python 3 standard library only.
"""

import os
import sys
import time
import unittest
import xml.etree.ElementTree as ElementTree

import harness

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "tools"))
import psf_glyphs  # noqa: E402

# The console font the build compiles in (platform/CMakeLists.txt).
FONT = "/usr/share/consolefonts/Lat15-Fixed13.psf.gz"
GLYPH_WIDTH = 8
GLYPH_HEIGHT = 13
GLYPH_ASCENT = 11  # glyph rows above the baseline
LINE_HEIGHT = 16

# What set-up prints on standard output before any key.
SETUP_LINES = ["[warning] Adding another parameter with same name 'mod frequency' to group ''",
               "[warning] Adding another parameter with same name 'mod index' to group ''"]

BACKGROUND = (250, 250, 250)
INK = (50, 50, 50)  # the waveform line and the help text
PANEL_BACKGROUND = (30, 30, 30)
SLIDER_FIELD = (62, 62, 62)
SLIDER_TEXT = (232, 232, 232)
SLIDER_BAR = (84, 124, 176)

HELP_TEXT = "press 1 for wobbly bass\n press 2 for guitar buzz \n press 3 for hum"
HELP_ANCHOR = (500, 50)

LABELS = ["carrier frequency", "mod frequency", "mod index", "gain", "cutoff", "resonance", "mod frequency",
          "mod index"]
START_VALUES = ["440", "100", "100", "0.5", "10", "1", "100", "100"]
CARRIER, MOD_FREQUENCY, MOD_INDEX, GAIN, CUTOFF, RESONANCE, MOD_FREQUENCY_2, MOD_INDEX_2 = range(8)

# Frames run every few milliseconds: this is ample for a change to be drawn.
FRAME_WAIT = 0.25


class Panel:
    """The slider panel with its top-left corner at (x, y), in window pixels."""

    WIDTH = 200
    ROW_HEIGHT = 18  # the header and each slider
    FIRST_SLIDER = 20  # below the panel's top
    SLIDER_PITCH = 19
    HEIGHT = 171
    TEXT_PADDING = 4
    BASELINE = 13  # of a row's text, below the row's top

    def __init__(self, x=10, y=10):
        self.x, self.y = x, y

    def box(self):
        """(left, top, right, bottom), right and bottom exclusive."""
        return self.x, self.y, self.x + self.WIDTH, self.y + self.HEIGHT

    def slider_top(self, k):
        return self.y + self.FIRST_SLIDER + k * self.SLIDER_PITCH

    def on_slider(self, k, fraction):
        """The point at `fraction` of slider k's width, halfway down it."""
        return self.x + round(fraction * self.WIDTH), self.slider_top(k) + self.ROW_HEIGHT // 2

    def on_header(self):
        """A point of the header left of its icons, where a press grabs the panel."""
        return self.x + 40, self.y + self.ROW_HEIGHT // 2

    def load_icon(self):
        return self.x + self.WIDTH - 27, self.y + self.ROW_HEIGHT // 2

    def save_icon(self):
        return self.x + self.WIDTH - 9, self.y + self.ROW_HEIGHT // 2


# Text in the bitmap font ------------------------------------------------------------

def _load_glyphs():
    glyphs, mapping = psf_glyphs.read_font(FONT)
    fallback = mapping.get(0xFFFD, mapping.get(ord("?")))
    return lambda char: glyphs[mapping.get(ord(char), fallback)]


glyph_rows = _load_glyphs()
NUMBER_CHARACTERS = "0123456789.-+e"


def _inked(rows, column, row):
    return bool(rows[row] & (0x80 >> column))


def _cell_top(baseline):
    return baseline - GLYPH_ASCENT


def glyph_at(shot, left, baseline, colour, alphabet):
    """The character of `alphabet` whose glyph the pixels of `colour` in the cell
    at `left` form exactly, or None."""
    top = _cell_top(baseline)
    found = [sum(0x80 >> c for c in range(GLYPH_WIDTH) if shot.pixel(left + c, top + r) == colour)
             for r in range(GLYPH_HEIGHT)]
    return next((char for char in alphabet if list(glyph_rows(char)) == found), None)


def slider_value(shot, panel, k):
    """The number drawn at the right end of slider k, read right to left up to the
    first cell that holds no part of a number."""
    right = panel.x + Panel.WIDTH - Panel.TEXT_PADDING
    baseline = panel.slider_top(k) + Panel.BASELINE
    text = ""
    while right - GLYPH_WIDTH >= panel.x:
        char = glyph_at(shot, right - GLYPH_WIDTH, baseline, SLIDER_TEXT, NUMBER_CHARACTERS)
        if char is None:
            break
        text = char + text
        right -= GLYPH_WIDTH
    return text


def slider_values(shot, panel):
    return [slider_value(shot, panel, k) for k in range(len(LABELS))]


def text_differences(shot, text, x, baseline, ink, paper=None):
    """Pixels in the cells of `text` (lines 16 pixels apart, anchored at x on the
    first line's baseline) that are not `ink` where the font inks them, or that are
    `ink` (with `paper`: not `paper`) where it does not.
    Each as (x, y, found colour, expected colour or "not ink")."""
    differences = []
    for line_number, line in enumerate(text.split("\n")):
        top = _cell_top(baseline + line_number * LINE_HEIGHT)
        for column, char in enumerate(line):
            rows = glyph_rows(char)
            left = x + column * GLYPH_WIDTH
            for r in range(GLYPH_HEIGHT):
                for c in range(GLYPH_WIDTH):
                    found = shot.pixel(left + c, top + r)
                    if _inked(rows, c, r):
                        wrong, expected = found != ink, ink
                    elif paper:
                        wrong, expected = found != paper, paper
                    else:
                        wrong, expected = found == ink, "not ink"
                    if wrong:
                        differences.append((left + c, top + r, found, expected))
    return differences


def text_box(text, x, baseline):
    """(left, top, right, bottom) of the cells of `text`, right and bottom exclusive."""
    lines = text.split("\n")
    top = _cell_top(baseline)
    return (x, top, x + GLYPH_WIDTH * max(len(line) for line in lines),
            top + LINE_HEIGHT * (len(lines) - 1) + GLYPH_HEIGHT)


# Pixels -----------------------------------------------------------------------------

def inside(box, x, y):
    left, top, right, bottom = box
    return left <= x < right and top <= y < bottom


def pixels_where(shot, box, condition, exclude=()):
    """(x, y, found) of the pixels in `box` whose colour meets `condition`,
    leaving out the boxes in `exclude`."""
    left, top, right, bottom = box
    return [(x, y, shot.pixel(x, y)) for y in range(top, bottom) for x in range(left, right)
            if condition(shot.pixel(x, y)) and not any(inside(e, x, y) for e in exclude)]


def pixels_not(shot, colour, box, exclude=()):
    return pixels_where(shot, box, lambda found: found != colour, exclude)


def frame_around(box):
    """The four one-pixel strips that touch `box` from outside, as boxes."""
    left, top, right, bottom = box
    return [(left - 1, top - 1, right + 1, top), (left - 1, bottom, right + 1, bottom + 1),
            (left - 1, top, left, bottom), (right, top, right + 1, bottom)]


def image_differences(a, b):
    """(x, y, colour in a, colour in b) of every pixel where two screenshots of one
    size differ."""
    return [(x, y, pa, pb) for y, (row_a, row_b) in enumerate(zip(a.pixels, b.pixels))
            for x, (pa, pb) in enumerate(zip(row_a, row_b)) if pa != pb]


def describe(items, limit=12):
    """The first few pixels (or other tuples), one a line, and how many there are."""
    shown = "\n".join("  " + ", ".join(map(str, item)) for item in items[:limit])
    more = f"\n  ... {len(items) - limit} more" if len(items) > limit else ""
    return f"{len(items)} found:\n{shown}{more}"


def ink_rows(shot, x, top=0, bottom=None):
    """The rows of column x, from top to bottom (exclusive), that hold ink."""
    bottom = shot.height if bottom is None else bottom
    return [y for y in range(top, bottom) if shot.pixel(x, y) == INK]


def whole_window(shot):
    return 0, 0, shot.width, shot.height


# Driving ------------------------------------------------------------------------------

def screenshot_after_frames(session, window):
    """A screenshot once what was just done has been drawn."""
    time.sleep(FRAME_WAIT)
    return harness.screenshot(session, window)


def wait_for_lines(program, count, timeout=10):
    """Standard output's lines once it holds at least `count` of them."""
    def lines():
        found = program.stdout().splitlines()
        return found if len(found) >= count else None
    return harness.wait_until(lines, timeout, what=f"{count} lines on standard output")


def type_into_slider(session, window, text):
    """Types `text` (digits, '.', '-') into an open text entry and presses Return."""
    names = {".": "period", "-": "minus"}
    harness.press_keys(session, window, *(names.get(char, char) for char in text), "Return")


def ctrl_click(session, window, x, y):
    session.xdotool("keydown", "Control_L")
    try:
        harness.click(session, window, x, y)
    finally:
        session.xdotool("keyup", "Control_L")


# The settings file ------------------------------------------------------------------

def settings_path(program):
    return os.path.join(program.data_folder, "settings.xml")


def _modified(path):
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return None


def click_save(session, window, program, panel, timeout=5):
    """Clicks the save icon and returns the file's bytes once it has been written."""
    path = settings_path(program)
    before = _modified(path)
    harness.click(session, window, *panel.save_icon())
    harness.wait_until(lambda: _modified(path) not in (None, before), timeout, interval=0.02,
                       what="the save icon to write " + path)
    time.sleep(FRAME_WAIT)  # the whole write takes a fraction of that
    with open(path, "rb") as f:
        return f.read()


def settings_file(values):
    """The file a save writes where none existed: element name -> text, in order."""
    lines = ['<?xml version="1.0"?>', "<group>"]
    lines += [f"\t<{name}>{text}</{name}>" for name, text in values.items()]
    lines += ["</group>", ""]
    return "\n".join(lines).encode()


START_FILE = {"carrier_frequency": "440", "mod_frequency": "100", "mod_index": "100", "gain": "0.5",
              "cutoff": "10", "resonance": "1"}


def settings_values(data):
    """Element name -> text of a settings file's `group`."""
    return {child.tag: child.text for child in ElementTree.fromstring(data)}


# Test cases ---------------------------------------------------------------------------

class SessionTestCase(unittest.TestCase):
    """Tests sharing one private X server and sound server (class attribute
    `audio` as for harness.Session); each test runs programs of its own."""

    audio = "pulse"

    @classmethod
    def setUpClass(cls):
        cls.session = harness.Session(audio=cls.audio).__enter__()
        cls.addClassCleanup(cls.session.__exit__, None, None, None)

    def start(self):
        """A program with a data folder of its own, and its window."""
        program = self.session.start_program(own_data_folder=True)
        self.addCleanup(harness.end_process, program.process)  # when the test stops half-way
        return program, program.find_window()

    def quit(self, program, window):
        harness.press_keys(self.session, window, "Escape")
        self.assertEqual(program.wait(), 0, program.stderr())

    def assertNoPixels(self, pixels, what):
        """Fails listing the pixels (x, y, colours...) or other tuples, if any."""
        if pixels:
            self.fail(f"{what}: {describe(pixels)}")

    def assertNoErrorLine(self, program):
        errors = [line for line in program.stderr().splitlines() if "[ error ]" in line]
        self.assertEqual(errors, [], "standard error:\n" + program.stderr())

    def assertFlatLine(self, shot):
        """The same five rows (the line's width) around y = 384 in every column
        from x = 0 to 1021 (the last point at 511/512 of the width), and no ink
        right of it."""
        below_panel = Panel().box()[3] + 1
        rows = {x: ink_rows(shot, x, below_panel) for x in range(shot.width)}
        first = rows[0]
        self.assertEqual(first, list(range(first[0], first[0] + 5)) if first else [], "five rows at x = 0")
        self.assertLessEqual(abs(sum(first) / 5 - 384), 1, f"rows {first} at x = 0 around y = 384")
        uneven = {x: r for x, r in rows.items() if x < 1022 and r != rows[0]}
        self.assertEqual(uneven, {}, f"columns (x: ink rows) where the line leaves rows {first}")
        self.assertEqual({x: r for x, r in rows.items() if x >= 1022 and r}, {}, "ink right of the last point")
