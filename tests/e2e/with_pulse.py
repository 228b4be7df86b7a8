"""Runs a command with a private PulseAudio (null sink) as its default sound
device and exits with the command's status:

    python3 with_pulse.py PROGRAM [ARGS...]
"""

import os
import shutil
import subprocess
import sys
import tempfile

import harness

COMMAND_TIMEOUT = 300  # seconds


def main(command):
    folder = tempfile.mkdtemp(prefix="fmsynth-pulse-")
    pulse = harness.PulseAudio(folder)
    try:
        status = subprocess.run(command, env={**os.environ, **pulse.client_env}, timeout=COMMAND_TIMEOUT).returncode
    finally:
        pulse.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
