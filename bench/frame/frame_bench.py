#!/usr/bin/env python3
"""Frame benchmarks of the real game binary, driven by the course tests' autopilot.

Every figure comes from frames in which the car is driving: `drive_bench` loads the
level of average length (the one whose advised driving time is nearest the mean of
all levels), gets past its start sequence to the driving overlay, lets the view
settle for 30 frames, and only then starts the record; the autopilot drives for the
whole measured stretch, which ends before the finish (each run checks that the car
is still on its way, chase camera on and no win panel, and that it never fell into a
fail zone and respawned; a run that fails either is refused).

  - In a window (Xvfb, the software renderer), frames paced in real time as the game
    runs them (`play-frames`): each frame's work, from its input phase to the end of
    its buffer swap, and the interval between swaps; p50, p95, p99 and max of each
    run, then the median of the runs with their spread (min to max). At 1280x720 and
    1920x1080, on all cores and pinned to two (the game and all its threads, from its
    start, as `taskset -c 0,1` does; the X server and the driver keep to the other cores,
    so the two are the game's alone). Runs of the kinds take turns, so a busy spell
    on the machine falls on all of them alike. Also the CPU time of all the game's
    threads per frame, the first picture after launch and the peak resident memory.
  - Headless: a first run drives the level to its finish to learn its driving time;
    the measured runs then drive all of it but the last half second, and the game's
    own time for those frames (`get frames-run`, which leaves out the console's round
    trips) gives the speed as a multiple of real time; the wall time of the whole
    drive, round trips in, gives what the bot sees.
  - Cars in a level (1, 10 and 40, from bench/frame/make_bench_scenes.py): headless
    and in a window at 1280x720, all cores; a run whose extra cars did not move is
    refused.
  - The pacing of the normal windowed game (no console), from the line it logs on exit.

Prints one JSON object. Every process is started from an argument list, never a shell.
"""
import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = ("1280x720", "1920x1080")
QUANTILES = (("p50", 0.50), ("p95", 0.95), ("p99", 0.99), ("max", 1.0))
LATE_MS = 1.5 * 1000 / 60  # an interval this long is a frame that missed its slot


def percentile(samples, q):
    """Nearest rank, as the game's own frame record takes it."""
    if not samples:
        return None
    ordered = sorted(samples)
    rank = max(1, int(-(-q * len(ordered) // 1)))
    return ordered[min(rank, len(ordered)) - 1]


def spread(values):
    values = [v for v in values if v is not None]
    if not values:
        return None
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "runs": len(values)}


class Display:
    """An Xvfb of our own, on the display number it picks (-displayfd)."""

    def __init__(self, size="1920x1080", avoid=()):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{size}x24", "-nolisten",
                                      "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        # The display server keeps off the pinned runs' cores where there are others,
        # so that those cores are the game's alone, as drive_bench keeps itself off them.
        rest = os.sched_getaffinity(0) - set(avoid)
        if rest:
            os.sched_setaffinity(self.proc.pid, rest)
        number = b""
        with os.fdopen(read, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    self.stop()
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


def drive(driver, env, workdir, *args):
    """One drive_bench run; its JSON, or an error text."""
    out = os.path.join(workdir, "drive.json")
    if os.path.exists(out):
        os.remove(out)
    proc = subprocess.run([driver, "--out", out, *args], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True, timeout=600, check=False)
    if proc.returncode != 0 or not os.path.exists(out):
        return {"error": proc.stderr.strip().splitlines()[-1] if proc.stderr.strip() else f"exit {proc.returncode}"}
    with open(out) as f:
        result = json.load(f)
    if not result.get("driving-at-end"):
        result["error"] = "the car was not driving at the end of the measured stretch"
    elif result.get("fell-at"):
        result["error"] = f"the car fell off the course ({result['fell-at']}): a respawn is not driving"
    return result


def window_figures(run):
    """The percentiles of one windowed run."""
    samples = run.get("samples", {})
    counts = run.get("draw-counts", {})
    figures = {"frames": len(samples.get("work-ms", [])), "cpu-ms-per-frame": run.get("cpu-ms-per-frame"),
               "draws-per-frame": counts.get("draws"), "states-per-frame": counts.get("states"),
               "uniforms-per-frame": counts.get("uniforms")}
    for kind in ("work", "interval"):
        values = samples.get(f"{kind}-ms", [])
        for name, q in QUANTILES:
            figures[f"{kind}-{name}-ms"] = percentile(values, q)
    # A picture that missed its 60 Hz slot: the one before it shows for two periods.
    figures["late-frames"] = sum(1 for v in samples.get("interval-ms", []) if v > LATE_MS)
    return figures


def summarise(runs):
    """Each figure's median over the good runs, with its spread; the failures said."""
    good = [r for r in runs if "error" not in r]
    figures = [window_figures(r) for r in good]
    keys = figures[0].keys() if figures else []
    summary = {k: spread([f[k] for f in figures]) for k in keys}
    return {"figures": summary, "failed": [r["error"] for r in runs if "error" in r],
            "level": good[0]["level"] if good else None}


def windowed(driver, env, workdir, runs, seconds, pin):
    kinds = [(size, cpus) for size in SIZES for cpus in (None, pin)]
    raw = {kind: [] for kind in kinds}
    for _ in range(runs):
        for size, cpus in kinds:
            args = ["--size", size, "--seconds", str(seconds)] + (["--cpus", cpus] if cpus else [])
            raw[(size, cpus)].append(drive(driver, env, workdir, *args))
    out = []
    for (size, cpus), results in raw.items():
        entry = {"size": size, "cpus": cpus or "all", **summarise(results)}
        good = [r for r in results if "error" not in r]
        entry["first-picture-s"] = spread([r.get("first-picture-s") for r in good])
        entry["peak-memory-mb"] = spread([r.get("peak-memory-mb") for r in good])
        entry["llvm-memory-mb"] = spread([r.get("llvm-memory-mb") for r in good])
        if good:
            entry["renderer"], entry["gl-version"] = good[0].get("renderer"), good[0].get("gl-version")
        out.append(entry)
    return out


def headless(driver, env, workdir, runs, assets=None, seconds=None, check=lambda result: result):
    """Speed while driving, as a multiple of real time: the game's own time for the frames."""
    extra = ["--headless"] + (["--assets", assets] if assets else [])
    if seconds is None:
        first = drive(driver, env, workdir, *extra, "--to-finish")
        if not first.get("won"):
            return {"failed": [first.get("error", "the autopilot did not reach the finish")]}
        seconds = first["level-timer"] - first["timer-at-start"] - 0.5
    results = [check(drive(driver, env, workdir, *extra, "--seconds", f"{seconds:.3f}")) for _ in range(runs)]
    good = [r for r in results if "error" not in r]
    speeds = [r["frames-run"]["frames"] / 60.0 / r["frames-run"]["seconds"] for r in good if r["frames-run"]["seconds"]]
    # The same frames with the autopilot's console round trips in: what a bot sees.
    with_console = [r["frames-run"]["frames"] / 60.0 / r["drive-wall-seconds"] for r in good
                    if r.get("drive-wall-seconds")]
    frame_us = [r["frames-run"]["seconds"] / r["frames-run"]["frames"] * 1e6 for r in good if r["frames-run"]["frames"]]
    return {"level": good[0]["level"] if good else None, "driven-seconds": seconds,
            "frames": good[0]["frames-run"]["frames"] if good else None,
            "times-real-time": spread(speeds), "us-per-frame": spread(frame_us),
            "times-real-time-with-console": spread(with_console),
            "failed": [r["error"] for r in results if "error" in r]}


def cars(driver, env, workdir, scenes, runs, window_runs, seconds, counts=(1, 10, 40)):
    out = []
    for n in counts:
        assets = None if n == 1 else os.path.join(scenes, f"cars-{n}")
        if assets and not os.path.isdir(assets):
            out.append({"cars": n, "failed": [f"no {assets}: run bench/frame/make_bench_scenes.py"]})
            continue
        extra = ["--assets", assets] if assets else []

        def checked(result):
            # The extra cars must drive too, or the figure is of parked cars.
            if n > 1 and "error" not in result and (result.get("traffic-moved-m") or 0) < 5:
                result["error"] = "the extra cars did not drive"
            return result

        entry = {"cars": n, "headless": headless(driver, env, workdir, runs, assets, seconds, checked)}
        entry["window"] = summarise([checked(drive(driver, env, workdir, "--size", SIZES[0], "--seconds",
                                                   str(min(seconds, 8)), *extra)) for _ in range(window_runs)])
        out.append(entry)
    return out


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


def cores_of(text):
    """The cores of a list such as 0,1 or 0-3,8."""
    cores = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cores.update(range(int(first), int(last or first) + 1))
    return cores


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder (app/stuntline, bench/frame/drive_bench)")
    parser.add_argument("--scenes", help="the folder of bench/frame/make_bench_scenes.py (for the car counts)")
    parser.add_argument("--pin", default="0,1", help="cores for the pinned runs")
    parser.add_argument("--runs", type=int, default=5, help="runs of each kind (the median counts)")
    parser.add_argument("--seconds", type=float, default=8, help="game seconds of each windowed drive")
    parser.add_argument("--car-seconds", type=float, default=20, help="game seconds of each drive with more cars")
    args = parser.parse_args()
    binary = os.path.join(args.build, "app", "stuntline")
    driver = os.path.join(args.build, "bench", "frame", "drive_bench")
    started = time.monotonic()
    result = {"load-average-before": os.getloadavg()[0], "runs": args.runs, "seconds": args.seconds}
    display = Display(avoid=cores_of(args.pin))
    env = dict(os.environ, DISPLAY=display.name)
    try:
        with tempfile.TemporaryDirectory(prefix="stuntline-bench-") as workdir:
            result["window"] = windowed(driver, env, workdir, args.runs, args.seconds, args.pin)
            result["headless"] = headless(driver, env, workdir, args.runs)
            if args.scenes:
                result["cars"] = cars(driver, env, workdir, args.scenes, args.runs, 1, args.car_seconds)
            result["normal-game"] = normal_game_pacing(binary, env, workdir)
    finally:
        display.stop()
    result["load-average-after"] = os.getloadavg()[0]
    result["wall-seconds"] = time.monotonic() - started
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
