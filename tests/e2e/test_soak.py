"""A minute of tone with every core kept busy by other processes: the recording
has no gap, it is the offline rendering to the bit from start to end. The run's
figures (frames, blocks, the program's CPU use per thread, the machine's load)
are printed; the frame loop's CPU share is high under Xvfb, where vertical sync
does not pace the frames, and is reported, not judged."""

import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
import tone  # noqa: E402

RUN_SECONDS = 60
LOAD_LIFETIME = RUN_SECONDS + 60  # a busy loop ends by itself after this, whatever happens here
BUSY_LOOP = f"import time\nend = time.monotonic() + {LOAD_LIFETIME}\nwhile time.monotonic() < end: pass\n"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
SCHEDULING_POLICIES = {0: "normal", 1: "fifo", 2: "round-robin", 3: "batch", 5: "idle", 6: "deadline"}


def stat_fields(path):
    """The fields of a /proc stat file after the command name, numbered as in proc(5) from 3 on."""
    with open(path) as f:
        text = f.read()
    name = text[text.index("(") + 1:text.rindex(")")]
    return name, [None, None, None] + text[text.rindex(")") + 2:].split()


def cpu_seconds(fields):
    return (int(fields[14]) + int(fields[15])) / CLOCK_TICKS


def thread_figures(pid):
    """CPU seconds of the process's threads, by name (numbered pools such as
    llvmpipe-0, llvmpipe-1... as one; the main thread, which runs the frame loop,
    on its own), scheduling policy and real-time priority."""
    groups = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        name, fields = stat_fields(f"/proc/{pid}/task/{tid}/stat")
        policy = SCHEDULING_POLICIES.get(int(fields[41]), fields[41])
        name = "main thread (frame loop)" if int(tid) == pid else re.sub(r"-\d+$", "-N", name)
        key = (name, policy, int(fields[40]))
        count, seconds = groups.get(key, (0, 0.0))
        groups[key] = (count + 1, seconds + cpu_seconds(fields))
    return groups


def machine_busy_ticks():
    """(busy, total) ticks of all cores so far, from /proc/stat."""
    with open("/proc/stat") as f:
        ticks = [int(v) for v in f.readline().split()[1:]]
    idle = ticks[3] + ticks[4]  # idle and iowait
    return sum(ticks) - idle, sum(ticks)


def schedule_like_a_desktop(pulse):
    """Gives the sound server the scheduling that a desktop's PulseAudio takes for
    itself (--realtime and --high-priority, through rtkit): its I/O thread round-robin
    real-time at priority 5, its main thread at nice -11. The shared harness starts it
    without; a server queued behind busy loops plays silence whatever its clients do."""
    pid = pulse.server_pid()
    for tid in map(int, os.listdir(f"/proc/{pid}/task")):
        if tid == pid:
            os.setpriority(os.PRIO_PROCESS, tid, -11)
        else:
            os.sched_setscheduler(tid, os.SCHED_RR, os.sched_param(5))


class BusyCores:
    """One busy loop per core, in processes of their own, ended by PID."""

    def __enter__(self):
        self.processes = []
        try:
            for _ in range(len(os.sched_getaffinity(0))):
                self.processes.append(harness.start_child([sys.executable, "-c", BUSY_LOOP], os.devnull))
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            harness.end_process(process)
        return False


class Soak(unittest.TestCase):
    def test_a_minute_under_full_load_has_no_gap(self):
        with BusyCores() as load, harness.Session() as session:
            schedule_like_a_desktop(session.pulse)
            recorder = session.record()
            busy_before = machine_busy_ticks()
            started = time.monotonic()
            program = session.start_program(own_data_folder=True)
            window = program.find_window()
            time.sleep(max(0.0, started + RUN_SECONDS - time.monotonic()))

            elapsed = time.monotonic() - started
            threads = thread_figures(program.pid)
            busy_after = machine_busy_ticks()
            with open("/proc/loadavg") as f:
                load_average = f.read().split()[0]

            harness.press_keys(session, window, "Escape")
            self.assertEqual(program.wait(), 0, program.stderr())
            recording = recorder.stop().tobytes()
            busy_loops = len(load.processes)

        comparison = tone.Comparison(recording, tone.render(tone.blocks_for(recording)))
        recorded = (len(comparison.tone.rstrip(b"\0")) + tone.FRAME_BYTES - 1) // tone.FRAME_BYTES
        matched = ("all of it" if comparison.difference is None
                   else f"{comparison.matched_frames} frames, up to {comparison.describe_difference()}")
        program_cpu = sum(seconds for _, seconds in threads.values())
        machine_share = (busy_after[0] - busy_before[0]) / max(1, busy_after[1] - busy_before[1])
        print(f"busy loops: {busy_loops} (one per core); 1-minute load average at the end: {load_average}; "
              f"all cores busy {machine_share:.0%} of the run")
        print(f"tone recorded: {recorded} frames ({recorded / harness.SAMPLE_RATE:.2f} s), "
              f"{recorded / tone.BLOCK_FRAMES:.1f} blocks, after {comparison.offset} frames of silence; "
              f"the rendering to the bit: {matched}")
        print(f"program CPU over {elapsed:.1f} s: {program_cpu:.1f} s ({program_cpu / elapsed:.0%} of one core)")
        for (name, policy, priority), (count, seconds) in sorted(threads.items(), key=lambda t: -t[1][1]):
            print(f"  {count} thread(s) {name}, {policy} scheduling, priority {priority}: "
                  f"{seconds:.2f} s ({seconds / elapsed:.1%} of one core)")

        comparison.assert_whole_tone_matches(int((RUN_SECONDS - 1) * harness.SAMPLE_RATE))


if __name__ == "__main__":
    unittest.main(verbosity=2)
