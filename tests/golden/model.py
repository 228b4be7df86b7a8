#!/usr/bin/env python3
"""An independent model of the synthesis arithmetic, and the golden tables it gives.

The oscillator, the filter and the voice are written here once more, in Python,
whose floats are IEEE doubles and whose math module calls the same C maths
library (sin, cos, pow, sqrt) as the C++. golden_test.cpp replays every table
against the real dspOsc, dspFilter and ofApp::audioOut and compares to the bit.

    model.py --write   regenerate the tables in this folder
    model.py --check   rerun the model and fail unless it gives the committed tables
"""

import math
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent
SAMPLE_RATE = 44100
TWO_PI = 6.283185307179586
INF = math.inf
NAN = math.nan


# IEEE operations that Python would otherwise turn into exceptions ------------------

def divide(a, b):
    """a / b as C does it: a zero divisor gives an infinity or NaN, never an error."""
    if b != 0.0:
        return a / b
    if a == 0.0 or math.isnan(a):
        return NAN
    return math.copysign(INF, a) * math.copysign(1.0, b)


def sine(x):
    """C's sin: NaN for an infinite argument."""
    return NAN if math.isinf(x) else math.sin(x)


def to_float32(x):
    """The nearest 32-bit float, widened back; too large a value becomes an infinity,
    as a C conversion gives it."""
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(INF, x)


# The primitives ------------------------------------------------------------------

def oscillator_step(frequency):
    """Phase increment per sample: the rate divided by the frequency, then 1 by that."""
    return divide(1.0, divide(float(SAMPLE_RATE), frequency))


class Oscillator:
    """One phase shared by three output methods; each returns, then wraps, then steps."""

    def __init__(self):
        self.phase = 0.0
        self.last_output = 0.0

    def _restart_if_not_finite(self):
        if not math.isfinite(self.phase):
            self.phase = 0.0

    def _advance(self, frequency, wrap_by):
        if self.phase >= 1.0:
            self.phase = self.phase - wrap_by
        self.phase = self.phase + oscillator_step(frequency)

    def sinewave(self, frequency):
        self._restart_if_not_finite()
        self.last_output = sine(TWO_PI * self.phase)
        self._advance(frequency, 1.0)
        return self.last_output

    def square(self, frequency):
        self._restart_if_not_finite()
        if self.phase < 0.5:
            self.last_output = -1.0
        if self.phase > 0.5:
            self.last_output = 1.0
        self._advance(frequency, 1.0)
        return self.last_output

    def saw(self, frequency):
        self._restart_if_not_finite()
        self.last_output = self.phase
        self._advance(frequency, 2.0)
        return self.last_output


class Filter:
    """Resonant low-pass: a velocity pulled by the input, moving a position."""

    def __init__(self):
        self.velocity = 0.0
        self.position = 0.0
        self.cutoff_cosine = 0.0
        self.stiffness = 0.0

    def resonance_coefficient(self, resonance):
        below_one = self.cutoff_cosine - 1.0
        if below_one == 0.0:
            return 1.0  # the cutoff at the rate: 0/0 otherwise
        numerator = math.sqrt(2.0) * math.sqrt(-math.pow(below_one, 3.0)) + resonance * below_one
        return divide(numerator, resonance * below_one)

    def lowpass(self, sample, cutoff, resonance):
        if not (math.isfinite(self.velocity) and math.isfinite(self.position)):
            self.velocity = 0.0
            self.position = 0.0
        rate = float(SAMPLE_RATE)
        clamped = cutoff
        if clamped < 10.0:
            clamped = 10.0
        if clamped > rate:
            clamped = rate
        if resonance < 1.0:
            resonance = 1.0
        self.cutoff_cosine = math.cos((TWO_PI * clamped) / rate)
        self.stiffness = 2.0 - 2.0 * self.cutoff_cosine
        r = self.resonance_coefficient(resonance)
        self.velocity = self.velocity + (sample - self.position) * self.stiffness
        self.position = self.position + self.velocity
        self.velocity = self.velocity * r
        return self.position


# The voice -----------------------------------------------------------------------

PARAMETERS = ('carrierFrequency', 'modFrequency', 'modIndex', 'gain',
              'cutoff', 'resonance', 'modFrequency2', 'modIndex2')
STATE = ('carrier.phase', 'modulator.phase', 'modulator2.phase', 'filter.velocity',
         'filter.position', 'modulatorOutput', 'modulator2Output', 'carrierOutput',
         'filtered', 'output')


class Voice:
    """Square and saw modulators push the sine carrier's frequency; the filter and
    the gain follow. Parameters are 32-bit floats, all arithmetic is in doubles."""

    def __init__(self):
        self.modulator = Oscillator()
        self.modulator2 = Oscillator()
        self.carrier = Oscillator()
        self.filter = Filter()

    def frame(self, p):
        self.modulator_output = self.modulator.square(p['modFrequency']) * p['modIndex']
        self.modulator2_output = self.modulator2.saw(p['modFrequency2']) * p['modIndex2']
        carrier_hz = (p['carrierFrequency'] + self.modulator_output) + self.modulator2_output
        self.carrier_output = self.carrier.sinewave(carrier_hz)
        self.filtered = self.filter.lowpass(self.carrier_output, p['cutoff'], p['resonance'])
        self.output = self.filtered * p['gain']
        sample = to_float32(self.output)
        return sample if math.isfinite(sample) else 0.0

    def state(self):
        """What a block leaves in doubles, which carries more bits than its samples."""
        return (self.carrier.phase, self.modulator.phase, self.modulator2.phase,
                self.filter.velocity, self.filter.position, self.modulator_output,
                self.modulator2_output, self.carrier_output, self.filtered, self.output)

    def block(self, frames, p):
        return [self.frame(p) for _ in range(frames)]


# The tables ----------------------------------------------------------------------

def number(x):
    """A result, bit-exact: hexadecimal floating point, 'inf' and 'nan' as they are."""
    return float.hex(x)


def argument(x):
    """An argument, readable and still exact: the shortest decimal that reads back as x."""
    return repr(x)


def oscillator_runs():
    """(run name, waveform, [frequency per call]) for fresh oscillators."""
    def steady(f, calls):
        return [f] * calls

    runs = []
    for wave in ('sinewave', 'square', 'saw'):
        wraps_at_441 = 305 if wave == 'saw' else 205
        runs += [
            (f'{wave} 441', wave, steady(441.0, wraps_at_441)),
            (f'{wave} 1234.5678', wave, steady(1234.5678, 110)),
            (f'{wave} 13 then 4410.7', wave, steady(13.0, 3) + steady(4410.7, 30)),
            (f'{wave} 11025', wave, steady(11025.0, 13)),
            (f'{wave} 22050', wave, steady(22050.0, 9)),
            (f'{wave} 50000 then 100000', wave, steady(50000.0, 6) + steady(100000.0, 6)),
            (f'{wave} -441 then 3000.5', wave, steady(-441.0, 25) + steady(3000.5, 40)),
            (f'{wave} 2999.9 then 0', wave, steady(2999.9, 16) + steady(0.0, 5) + steady(-0.0, 2)),
            (f'{wave} NaN mid-run', wave, steady(1500.0, 29) + [NAN] + steady(1500.0, 20)),
            (f'{wave} inf mid-run', wave, steady(2500.0, 10) + [INF] + steady(2500.0, 8)),
            (f'{wave} -inf mid-run', wave, steady(2500.0, 10) + [-INF] + steady(2500.0, 8)),
        ]
    return runs


def oscillator_table():
    rows = [('run', 'waveform', 'frequency', 'output', 'phase')]
    for name, wave, frequencies in oscillator_runs():
        osc = Oscillator()
        for f in frequencies:
            output = getattr(osc, wave)(f)
            rows.append((name, wave, argument(f), number(output), number(osc.phase)))
    return rows


FILTER_CUTOFFS = (-5.0, 0.0, 3.5, 9.999, 10.0, 10.5, 437.318, 500.0, 800.0, 1000.0,
                  2638.0, 3000.0, 5555.55, 7999.5, 8000.0, 12345.678, 22049.5,
                  30000.0, 44099.99, 44100.0, 1e9)
FILTER_RESONANCES = (-1.0, 0.0, 0.5, 1.0, 1.5, 2.25, 4.0, 21.0, 99.9, 1e6)
FILTER_INPUTS = (0.83, -0.41, 0.2718)


def filter_runs():
    """(run name, [(input, cutoff, resonance) per call]) for fresh filters."""
    warm_up = [(0.6, 1000.0, 2.0)]  # leaves both velocity and position non-zero
    runs = [(f'{c!r} Hz, {q!r}', warm_up + [(x, c, q) for x in FILTER_INPUTS])
            for c in FILTER_CUTOFFS for q in FILTER_RESONANCES]
    sweep = [(math.sin(0.37 * k), 10.0 + 37.25 * k, 1.0 + (k % 9) * 0.75) for k in range(215)]
    runs.append(('sweep 10 to 8019 Hz', sweep))
    moving = [(0.5, 1000.0, 3.0)] * 12
    at_the_rate = [(0.5, 44100.0, 3.0), (0.5, 44100.0, 3.0), (-0.25, 1e9, 7.0), (0.25, 1e9, 0.5)]
    runs.append(('at the rate while moving', moving + at_the_rate + [(0.5, 1000.0, 3.0)] * 2))
    runs.append(('overflow at 22050 Hz',
                 [(1e300, 22050.0, 1.0)] * 16 + [(0.5, 1000.0, 1.0)] * 4))
    runs.append(('overflow at 30000 Hz',
                 [(1e300, 30000.0, 1.5)] * 36 + [(0.5, 700.0, 2.0)] * 3))
    runs.append(('non-finite arguments',
                 [(0.5, 1000.0, 2.0)] * 3 + [(NAN, 1000.0, 2.0), (0.5, 1000.0, 2.0), (INF, 1000.0, 2.0),
                                             (0.5, 1000.0, 2.0), (0.5, NAN, 2.0), (0.5, 1000.0, 2.0),
                                             (0.5, 1000.0, NAN), (0.5, 1000.0, 2.0)]))
    return runs


def filter_table():
    rows = [('run', 'input', 'cutoff', 'resonance', 'output', 'velocity', 'position')]
    for name, calls in filter_runs():
        lp = Filter()
        for x, c, q in calls:
            output = lp.lowpass(x, c, q)
            rows.append((name, argument(x), argument(c), argument(q), number(output),
                         number(lp.velocity), number(lp.position)))
    return rows


def slider_values(*values):
    return dict(zip(PARAMETERS, (to_float32(v) for v in values)))


# (frames, parameters) in the order the blocks are rendered on one voice: slider
# values with fractional parts, chosen so that the order of the carrier's
# frequency sum shows in the phase within every block that has two modulator
# terms and more than one frame; a carrier pushed below 0 Hz, a cutoff far above
# the sample rate, a gain that overflows a float, and silence.
VOICE_BLOCKS = (
    (100, slider_values(337.356, 75.425, 325.467, 0.1188, 4519.115, 36.569, 28.999, 253.718)),
    (512, slider_values(161.37, 58.896, 154.241, 0.8253, 1855.448, 58.16, 319.457, 186.199)),
    (37, slider_values(343.072, 111.521, 405.756, 0.9857, 6894.716, 0.7755, 409.166, 369.937)),
    (700, slider_values(20.5, 4.748, 499.641, 0.9573, 10.0, 36.464, 0.0, 8.307)),
    (512, slider_values(516.552, 0.0, 343.871, 0.9833, 1e9, 34.27, 416.143, 353.363)),
    (300, slider_values(472.778, 442.563, 0.0, 3e38, 2284.553, 91.916, 150.754, 351.583)),
    (1, slider_values(509.54, 78.741, 149.786, 0.6021, 1101.746, 68.798, 81.819, 221.594)),
    (512, slider_values(471.265, 485.648, 454.353, 0.0, 6990.638, 97.437, 480.909, 309.935)),
    (333, slider_values(131.969, 90.251, 444.997, 0.5707, 1342.038, 86.217, 126.745, 47.482)),
)


def voice_tables():
    blocks = [('block', 'frames') + PARAMETERS + STATE]
    samples = [('block', 'frame', 'sample')]
    voice = Voice()
    for b, (frames, p) in enumerate(VOICE_BLOCKS):
        samples += [(str(b), str(i), number(s)) for i, s in enumerate(voice.block(frames, p))]
        blocks.append((str(b), str(frames)) + tuple(argument(p[name]) for name in PARAMETERS) +
                      tuple(number(v) for v in voice.state()))
    return blocks, samples


def tables():
    voice_blocks, voice_samples = voice_tables()
    return {'oscillator.tsv': oscillator_table(), 'filter.tsv': filter_table(),
            'voice_blocks.tsv': voice_blocks, 'voice_samples.tsv': voice_samples}


def text(rows):
    return ''.join('\t'.join(row) + '\n' for row in rows)


# The model against the worked examples of the primitives -------------------------

def check_worked_examples():
    assert struct.pack('>d', TWO_PI).hex().upper() == '401921FB54442D18'
    assert math.sqrt(2.0) == 1.4142135623730951
    assert oscillator_step(13.0) == 0.0002947845804988662 != 13.0 / 44100.0
    assert oscillator_step(441.0) == 0.01

    saw = Oscillator()
    ramp = [saw.saw(441.0) for _ in range(301)]
    assert ramp[:3] == [0.0, 0.01, 0.02]
    assert ramp[100] == 1.0000000000000007 and all(v < 1.0 for v in ramp[:100])
    assert ramp[101] == -0.9899999999999993
    assert ramp[300] >= 1.0 and all(v < 1.0 for v in ramp[101:300])

    sine_osc = Oscillator()
    assert sine_osc.sinewave(440.0) == 0.0
    held = [sine_osc.sinewave(0.0) for _ in range(3)]
    assert held[0] == math.sin(TWO_PI * oscillator_step(440.0)) and abs(held[0] - 0.0626) < 1e-4
    assert held == [held[0]] * 3

    square = Oscillator()
    assert [square.square(11025.0) for _ in range(9)] == [-1, -1, -1, 1, 1, -1, -1, 1, 1]

    lp = Filter()
    out = lp.lowpass(0.75, 2638.0, 4.0)
    assert out == lp.stiffness * 0.75
    assert lp.velocity == out * lp.resonance_coefficient(4.0)


def main(argv):
    mode = argv[1] if len(argv) == 2 else ''
    if mode not in ('--write', '--check'):
        sys.exit(f'usage: {argv[0]} --write | --check')
    check_worked_examples()
    stale = []
    for name, rows in tables().items():
        path = HERE / name
        if mode == '--write':
            path.write_text(text(rows))
        elif not path.exists() or path.read_text() != text(rows):
            stale.append(name)
    if stale:
        sys.exit('the model no longer gives the committed ' + ', '.join(stale) +
                 ': run tests/golden/model.py --write and review the difference')


if __name__ == '__main__':
    main(sys.argv)
