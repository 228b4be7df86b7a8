"""Saves that cannot go through: on a full disk the user's file stays byte for
byte, and onto a FIFO the save returns at once, so Escape still ends the run."""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import ui  # noqa: E402


def users_own_file():
    """4094 bytes of the user's own notes and the start values, laid out as a save
    lays it out: after the first preset (longer texts) a save crosses the 4 KiB page."""
    notes = "".join(f"\t<note id=\"{i}\">a line of my own</note>\n" for i in range(50))
    around = ui.settings_file(ui.START_FILE).replace(b"<group>\n", b"<group>\n" + notes.encode() + b"\t<pad></pad>\n")
    padding = b"x" * (4094 - len(around))
    return around.replace(b"<pad></pad>", b"<pad>" + padding + b"</pad>")


class SaveFaults(ui.SessionTestCase):
    @unittest.skipUnless(os.geteuid() == 0, "mounting a small tmpfs needs root")
    def test_a_save_on_a_full_disk_leaves_the_users_file_as_it_was(self):
        program, window = self.start()
        data = program.data_folder
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", data], check=True, timeout=10)
        self.addCleanup(subprocess.run, ["umount", "-l", data], timeout=10)
        own = users_own_file()
        self.assertEqual(len(own), 4094)
        with open(ui.settings_path(program), "wb") as f:
            f.write(own)
        subprocess.run(["dd", "if=/dev/zero", "of=" + os.path.join(data, "fill"), "bs=4096"],
                       capture_output=True, timeout=10)
        before = os.listdir(data)

        harness.press_keys(self.session, window, "1")
        harness.click(self.session, window, *ui.Panel().save_icon())
        time.sleep(ui.FRAME_WAIT)
        self.quit(program, window)

        with open(ui.settings_path(program), "rb") as f:
            self.assertEqual(f.read(), own)
        self.assertEqual(sorted(os.listdir(data)), sorted(before), "a temporary file was left behind")
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["49", "27"])
        self.assertNoErrorLine(program)

    def test_a_save_onto_a_fifo_returns_and_escape_ends_the_run(self):
        program, window = self.start()
        os.mkfifo(ui.settings_path(program))
        harness.click(self.session, window, *ui.Panel().save_icon())
        time.sleep(ui.FRAME_WAIT)
        harness.press_keys(self.session, window, "Escape")
        self.assertEqual(program.wait(timeout=5), 0)
        self.assertEqual(program.stdout().splitlines(), ui.SETUP_LINES + ["27"])
        self.assertNoErrorLine(program)


if __name__ == "__main__":
    unittest.main(verbosity=2)
