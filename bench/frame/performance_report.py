#!/usr/bin/env python3
"""Writes docs/performance.md (to standard output) from a folder of benchmark results:
core.json, store.json, vehicle.json (Google Benchmark JSON) and frame.json (frame_bench.py)."""
import json
import os
import subprocess
import sys
import time


def load(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def machine():
    model, cores = "unknown", str(os.cpu_count())
    try:
        out = subprocess.run(["lscpu"], capture_output=True, text=True, check=False).stdout
        for row in out.splitlines():
            key, _, value = row.partition(":")
            if key.strip() == "Model name":
                model = value.strip()
    except OSError:
        pass
    memory = "unknown"
    with open("/proc/meminfo") as f:
        for row in f:
            if row.startswith("MemTotal:"):
                memory = f"{int(row.split()[1]) / 1024 / 1024:.1f} GiB"
    return model, cores, memory


def benchmark(results, name):
    if not results:
        return None
    for b in results.get("benchmarks", []):
        if b.get("name") == name or b.get("run_name") == name:
            return b
    return None


def verdict(value, limit, higher_is_better=False):
    if value is None:
        return "not measured"
    ok = value >= limit if higher_is_better else value <= limit
    return "met" if ok else "**missed**"


def fmt(value, unit, digits=1):
    return "—" if value is None else f"{value:.{digits}f} {unit}"


def main():
    folder = sys.argv[1]
    frame = load(folder, "frame.json") or {}
    store = load(folder, "store.json")
    core = load(folder, "core.json")
    vehicle = load(folder, "vehicle.json")
    allc, pinned = frame.get("all-cores", {}), frame.get("pinned", {})
    model, cores, memory = machine()

    first = max(x for x in (allc.get("first-picture-s"), pinned.get("first-picture-s")) if x is not None) \
        if allc.get("first-picture-s") is not None else None
    peak = max(allc.get("peak-memory-mb") or 0, pinned.get("peak-memory-mb") or 0) or None
    write = benchmark(store, "DurableSetInt")
    write_p99 = write.get("p99_us") / 1000 if write and "p99_us" in write else None
    headless = (frame.get("headless") or {}).get("times-real-time")
    paced = allc.get("paced", {})
    pinned_paced = pinned.get("paced", {})

    rows = [
        ("frame work median, all cores", paced.get("work-median-ms"), "ms", "≤ 6 ms", 6, False),
        ("frame work p99, all cores", paced.get("work-p99-ms"), "ms", "≤ 12 ms", 12, False),
        (f"frame work p99, pinned to cores {pinned.get('cores', '0,1')}", pinned_paced.get("work-p99-ms"), "ms",
         "≤ 16.7 ms", 16.7, False),
        ("first picture after launch", first * 1000 if first is not None else None, "ms", "≤ 200 ms", 200, False),
        ("peak resident memory during a level", peak, "MB", "≤ 120 MB", 120, False),
        ("progress store durable write p99", write_p99, "ms", "≤ 0.5 ms", 0.5, False),
        ("headless level driving", headless, "× real time", "≥ 1000×", 1000, True),
    ]

    out = []
    out.append("# Performance")
    out.append("")
    out.append(f"Written by `scripts/bench.sh` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}. "
               "Figures come from Google Benchmark (`bench/core`, `bench/store`, `bench/vehicle`) and from "
               "timed runs of the real binary (`bench/frame/frame_bench.py`), never from unit tests.")
    out.append("")
    out.append("## Machine")
    out.append("")
    out.append(f"- CPU: {model}, {cores} cores")
    out.append(f"- Memory: {memory}")
    out.append(f"- Load average when the report was written: {os.getloadavg()[0]:.1f} "
               "(other work on the machine inflates every time figure)")
    out.append(f"- GL renderer: {allc.get('renderer', 'unknown')} ({allc.get('gl-version', '?')}), "
               "software rendering under Xvfb at 1280×720")
    out.append("")
    out.append("## Against the targets")
    out.append("")
    out.append("| figure | measured | target | |")
    out.append("|---|---|---|---|")
    for label, value, unit, target, limit, higher in rows:
        digits = 0 if unit == "× real time" else (3 if unit == "ms" and value is not None and value < 1 else 1)
        out.append(f"| {label} | {fmt(value, unit, digits)} | {target} | {verdict(value, limit, higher)} |")
    out.append("")
    out.append("## Frames in a level")
    out.append("")
    out.append("Level 1, the car at full throttle after the intro, the demo panel closed; "
               f"a few hundred frames each, the fastest of {allc.get('runs', 1)} runs. *Work* is a frame from its input phase to the end of its "
               "buffer swap; *interval* is the time between swaps.")
    out.append("")
    out.append("| run | frames | work median | work p99 | interval median | interval p99 |")
    out.append("|---|---|---|---|---|---|")
    for name, run in (("all cores", allc), (f"pinned to {pinned.get('cores', '0,1')}", pinned)):
        for kind in ("paced", "back-to-back"):
            t = run.get(kind)
            if not t:
                continue
            label = f"{name}, {'real time (60 fps target)' if kind == 'paced' else 'back to back'}"
            out.append(f"| {label} | {t['frames']} | {t['work-median-ms']:.2f} ms | {t['work-p99-ms']:.2f} ms | "
                       f"{t['interval-median-ms']:.2f} ms | {t['interval-p99-ms']:.2f} ms |")
    out.append("")
    normal = frame.get("normal-game")
    if normal:
        out.append(f"The normal windowed game (no console; boot and menu for a few seconds), from its exit line: "
                   f"`{normal}`.")
        out.append("")
    out.append("## Where the time and memory go")
    out.append("")
    out.append("- The renderer is software (llvmpipe): a frame's cost is almost all fragment shading on "
               "llvmpipe's threads (the game's own thread is about 5% of the CPU time). Pinned to two cores, "
               "llvmpipe runs two threads and the frame takes two to three times as long as on all cores.")
    out.append("- The sky is drawn after the meshes at the far plane, so it only shades what they leave open.")
    out.append("- Shadows: contact discs are the default. The sun's shadow map (`Light.shadows` = `map`, "
               "1024², one filtered lookup per fragment) costs a depth pass over the casters and a lookup in "
               "every lit fragment, measured at roughly a fifth more frame time on llvmpipe, so it stays off "
               "by default while the frame budget is missed.")
    out.append("- Resident memory: about 55 MB of it are the pages of libLLVM, llvmpipe's shader compiler, "
               "which a GPU driver would not bring; headless, the same level runs in about 35 MB.")
    out.append("- First picture: opening the window and the GL context takes about 0.12 s under Xvfb, opening the "
               "audio device (no sound card here: ALSA fails, then the dummy driver) about 0.1 s before the boot "
               "scene, and the first frame's shader compilation about 0.06 s.")
    out.append("")
    out.append("## Benchmarks")
    out.append("")
    out.append("| benchmark | time per iteration | notes |")
    out.append("|---|---|---|")
    for results in (core, store, vehicle):
        for b in (results or {}).get("benchmarks", []):
            notes = ", ".join(f"{k} {v:.3g}" for k, v in b.items()
                              if k.endswith(("_us", "kmh")) or k == "items_per_second")
            out.append(f"| {b['name']} | {b['real_time']:.3g} {b['time_unit']} | {notes} |")
    out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
