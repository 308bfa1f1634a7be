#!/usr/bin/env python3
"""Frame-time benchmark of the real game binary.

Starts the game in a window on an X display (its own Xvfb unless told to use one),
loads level 1 through the automation console, drives the car and records:

  - the first picture: from just before exec to the return of the first buffer swap
    (the game reports that moment on the shared monotonic clock);
  - each frame's work and the interval between swaps over a few hundred frames in
    real time (`play`, paced as the windowed game paces them), and back to back, with
    the CPU time per frame of all threads (less swayed by other work than wall time);
  - the peak resident memory (VmHWM) while the level runs, and how much of it is
    libLLVM's pages (llvmpipe's compiler, which a GPU driver does not load);
  - the GL renderer string;
  - the pacing of the normal windowed game (no console), from the line it logs on exit;
  - headless level driving speed as a multiple of real time.

It runs on all cores and pinned with `taskset -c 0,1`, a few times each (the least
disturbed run counts), and prints one JSON object. Every process is started from an argument list, never a shell.
"""
import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LEVEL = 1
PLAY_SECONDS = 5.0


class Game:
    """The game under its console, one command at a time."""

    def __init__(self, argv, env):
        self.started = time.monotonic()
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env)
        self.pending = b""

    def read_line(self, deadline, line):
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise RuntimeError(f"no answer to '{line}' in time")
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                raise RuntimeError(f"the game ended while running '{line}'")
            self.pending += chunk
        row, self.pending = self.pending.split(b"\n", 1)
        return row.decode()

    def ok(self, line, timeout=120):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        deadline = time.monotonic() + timeout
        while True:
            reply = self.read_line(deadline, line)
            if reply.startswith("event "):
                continue
            if not reply.startswith("ok"):
                raise RuntimeError(f"'{line}' answered: {reply}")
            return reply[2:].strip()

    def json(self, line):
        return json.loads(self.ok(line))

    def peak_memory_mb(self):
        with open(f"/proc/{self.proc.pid}/status") as status:
            for row in status:
                if row.startswith("VmHWM:"):
                    return int(row.split()[1]) / 1024.0
        return None

    def cpu_seconds(self):
        """User and system time of all the game's threads so far."""
        with open(f"/proc/{self.proc.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def library_memory_mb(self, part):
        """Resident pages of the mapped files whose path holds `part` (a driver's library)."""
        total, counting = 0, False
        with open(f"/proc/{self.proc.pid}/smaps") as smaps:
            for row in smaps:
                fields = row.split()
                if fields and not fields[0].endswith(":"):
                    counting = len(fields) > 5 and part in fields[5]
                elif counting and fields[0] == "Rss:":
                    total += int(fields[1])
        return total / 1024.0

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def load_level(game):
    for line in ("set scene Main", "frames 1", f"set store OpenedLevel {LEVEL}", "set store Player 0",
                 "set scene GamePlay", "frames 1", "drive 1 0 0", "call LevelLoading.SkipButtonCamAnim"):
        game.ok(line)


def close_demo(game):
    """The first level shows its demo panel over the road once the intro ends; a player closes it."""
    seen = False
    for _ in range(3000):
        shown = game.ok("get active /Canvas/DemoPanel") == "true"
        if shown:
            seen = True
            game.ok("press /Canvas/DemoPanel/Close")
        elif seen:
            return
        game.ok("frames 1")
    raise RuntimeError("the demo panel did not show and close")


def windowed_run(binary, env, pin, workdir):
    prefix = ["taskset", "-c", pin] if pin else []
    store = os.path.join(workdir, "progress.db")
    game = Game(prefix + [binary, "--console", "--store", store, "--data-dir", workdir], env)
    try:
        game.ok("frames 1")
        info = game.json("get renderer-info")
        first_picture = info["first-present-s"] - game.started if info.get("first-present-s") else None
        load_level(game)
        close_demo(game)
        game.ok("frames 30")  # shaders compiled, caches warm
        game.json("get frame-times")
        game.ok(f"play {PLAY_SECONDS}")
        paced = game.json("get frame-times")
        cpu_before = game.cpu_seconds()
        game.ok("frames 300")
        unpaced = game.json("get frame-times")
        unpaced["cpu-ms-per-frame"] = (game.cpu_seconds() - cpu_before) / 300 * 1000
        position = game.ok("get position /Vehicles/Car0")
        memory = game.peak_memory_mb()
        llvm = game.library_memory_mb("libLLVM")
        return {"renderer": info.get("renderer"), "gl-version": info.get("version"),
                "first-picture-s": first_picture, "paced": paced, "back-to-back": unpaced,
                "peak-memory-mb": memory, "llvm-memory-mb": llvm, "car-position": position}
    finally:
        game.close()


def normal_game_pacing(binary, env, workdir, seconds=6.0):
    """The game as a player starts it: no console; its exit line tells the pacing."""
    store = os.path.join(workdir, "normal.db")
    proc = subprocess.Popen([binary, "--store", store, "--data-dir", workdir], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
    time.sleep(seconds)
    proc.send_signal(signal.SIGTERM)
    _, err = proc.communicate(timeout=30)
    for row in err.splitlines():
        if row.startswith("frames: "):
            return row
    return None


def headless_speed(binary, workdir, game_seconds=100):
    store = os.path.join(workdir, "headless.db")
    game = Game([binary, "--headless", "--console", "--store", store, "--data-dir", workdir], dict(os.environ))
    try:
        load_level(game)
        rate = float(game.ok("get framerate"))
        frames = int(game_seconds * rate)
        start = time.monotonic()
        game.ok(f"frames {frames}")
        wall = time.monotonic() - start
        return {"game-seconds": frames / rate, "wall-seconds": wall, "times-real-time": frames / rate / wall}
    finally:
        game.close()


def best_of(runs, run):
    """Other work on the machine only ever slows a run down, so the fastest run is the
    truest; the first picture is the quickest seen."""
    results = [run() for _ in range(max(1, runs))]
    best = min(results, key=lambda r: r["paced"]["work-median-ms"])
    firsts = [r["first-picture-s"] for r in results if r["first-picture-s"] is not None]
    best["first-picture-s"] = min(firsts) if firsts else None
    best["runs"] = len(results)
    return best


class Display:
    """Xvfb on the given display number, unless that display is already up."""

    def __init__(self, number):
        self.name = f":{number}"
        self.proc = None
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return
        xvfb = shutil.which("Xvfb")
        if not xvfb:
            raise RuntimeError("Xvfb is not installed")
        self.proc = subprocess.Popen([xvfb, self.name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return
            time.sleep(0.05)
        self.stop()
        raise RuntimeError(f"Xvfb did not come up on {self.name}")

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the stuntline executable")
    parser.add_argument("--display", type=int, default=63, help="X display number (Xvfb started if not up)")
    parser.add_argument("--pin", default="0,1", help="cores for the pinned run")
    parser.add_argument("--runs", type=int, default=3, help="runs of each kind; the least disturbed one counts")
    args = parser.parse_args()

    display = Display(args.display)
    env = dict(os.environ, DISPLAY=display.name)
    result = {}
    try:
        with tempfile.TemporaryDirectory(prefix="stuntline-bench-") as workdir:
            result["all-cores"] = best_of(args.runs, lambda: windowed_run(args.binary, env, None, workdir))
            result["pinned"] = best_of(args.runs, lambda: windowed_run(args.binary, env, args.pin, workdir))
            result["pinned"]["cores"] = args.pin
            result["normal-game"] = normal_game_pacing(args.binary, env, workdir)
            # Like the windowed runs, the least disturbed of a few counts.
            result["headless"] = max((headless_speed(args.binary, workdir) for _ in range(max(1, args.runs))),
                                     key=lambda r: r["times-real-time"])
    finally:
        display.stop()
    json.dump(result, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    main()
