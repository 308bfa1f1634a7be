#!/usr/bin/env python3
"""Resident memory of the game in a level, from /proc/PID/smaps.

Starts the game in a window on its own Xvfb (or headless with --headless), loads
level 1 through the automation console, drives for a few seconds and reads where its
resident pages are. "The game's own" is everything but the file pages of libraries
the game does not link itself: those the GL driver loads at run time (libLLVM,
swrast_dri or libgallium, libglapi, the GLX/EGL vendor libraries and what they pull
in), which a phone's GPU driver replaces with its own. The heap and anonymous maps
count in full, so the software renderer's own buffers are in the figure too.

Prints one JSON object. Every process is started from an argument list, never a shell.
"""
import argparse
import collections
import json
import os
import subprocess
import sys
import tempfile

LEVEL_LINES = ("set scene Main", "frames 1", "set store OpenedLevel 1", "set store Player 0",
               "set scene GamePlay", "frames 1", "drive 1 0 0", "call LevelLoading.SkipButtonCamAnim")


def linked_libraries(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    paths = set()
    for row in out.splitlines():
        parts = row.split()
        for p in parts:
            if p.startswith("/"):
                paths.add(os.path.realpath(p))
    return paths


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


class Game:
    def __init__(self, argv, env):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env)
        self.pending = b""

    def ok(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        while True:
            while b"\n" not in self.pending:
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise RuntimeError(f"the game ended while running '{line}'")
                self.pending += chunk
            row, self.pending = self.pending.split(b"\n", 1)
            row = row.decode()
            if row.startswith("event "):
                continue
            if not row.startswith("ok"):
                raise RuntimeError(f"'{line}' answered: {row}")
            return row[2:].strip()

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def resident_by_mapping(pid):
    rss = collections.Counter()
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for row in smaps:
            fields = row.split()
            if fields and not fields[0].endswith(":"):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields and fields[0] == "Rss:":
                rss[name] += int(fields[1])
    return rss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--headless", action="store_true")
    parser.add_argument("--seconds", type=float, default=4.0, help="seconds of driving before the reading")
    parser.add_argument("--assets", help="another asset folder (bench/frame/make_bench_scenes.py makes some)")
    args = parser.parse_args()

    binary = os.path.realpath(args.binary)
    own_files = linked_libraries(binary) | {binary}
    env = dict(os.environ)
    xvfb = None
    if not args.headless:
        xvfb, env["DISPLAY"] = start_xvfb()
    with tempfile.TemporaryDirectory() as work:
        argv = [binary, "--console", "--store", os.path.join(work, "store.db")]
        if args.headless:
            argv.append("--headless")
        if args.assets:
            argv += ["--assets", args.assets]
        game = Game(argv, env)
        try:
            for line in LEVEL_LINES:
                game.ok(line)
            if args.headless:
                game.ok(f"frames {int(args.seconds * 60)}")
            else:
                game.ok(f"play {args.seconds}")
            if game.ok("get active /Canvas/WinPanel") != "false":
                raise RuntimeError("the level was won before the reading: drive for fewer seconds")
            rss = resident_by_mapping(game.proc.pid)
        finally:
            game.close()
            if xvfb:
                xvfb.terminate()
                xvfb.wait()

    def is_file(name):
        return name.startswith("/") and not name.startswith("/SYSV")
    driver = {k: v for k, v in rss.items() if is_file(k) and os.path.realpath(k) not in own_files}
    total = sum(rss.values())
    kb = lambda v: round(v / 1024.0, 1)
    report = {
        "mode": "headless" if args.headless else "window",
        "resident-mb": kb(total),
        "driver-libraries-mb": kb(sum(driver.values())),
        "own-mb": kb(total - sum(driver.values())),
        "heap-mb": kb(rss.get("[heap]", 0)),
        "anonymous-mb": kb(sum(v for k, v in rss.items() if not is_file(k) and k != "[heap]")),
        "own-libraries-mb": kb(sum(v for k, v in rss.items() if is_file(k) and k not in driver)),
        "largest-driver-libraries": {os.path.basename(k): kb(v)
                                     for k, v in sorted(driver.items(), key=lambda kv: -kv[1])[:6]},
    }
    json.dump(report, sys.stdout, indent=2)
    print()


if __name__ == "__main__":
    sys.exit(main())
