#!/usr/bin/env python3
"""Writes the measured part of docs/performance.md from a folder of benchmark results:
core.json, store.json, store_size.json, vehicle.json, scene.json (Google Benchmark JSON)
and frame.json (frame_bench.py).

    performance_report.py RESULTS FILE

Only the text between the two "bench.sh" markers of FILE is replaced; what stands
around them is written by hand and kept (a file without the markers gets them, with
the measured part first under its title).
"""
import json
import os
import re
import subprocess
import sys
import time

BEGIN = "<!-- measured by scripts/bench.sh: begin -->"
END = "<!-- measured by scripts/bench.sh: end -->"


def load(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def machine():
    model = "unknown"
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
    return model, os.cpu_count() or 1, memory


def benchmarks(results):
    return (results or {}).get("benchmarks", [])


def benchmark(results, name):
    """The row of `name`, whatever the benchmark adds after it (/iterations:N, /real_time)."""
    for b in benchmarks(results):
        for full in (b.get("name", ""), b.get("run_name", "")):
            if full == name or full.startswith(name + "/") and not full[len(name) + 1:][:1].isdigit():
                return b
    return None


def ms(b):
    """A Google Benchmark row's real time in milliseconds."""
    if not b or "real_time" not in b:
        return None
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * scale


def num(value, digits=1):
    if value is None:
        return "—"
    return f"{value:,.{digits}f}"


def ranged(s, digits=1):
    """A median with the spread of the runs: 4.9 (4.7–5.3)."""
    if not s:
        return "—"
    if s["runs"] == 1:
        return num(s["median"], digits)
    return f"{num(s['median'], digits)} ({num(s['min'], digits)}–{num(s['max'], digits)})"


def verdict(value, limit, higher_is_better=False):
    if value is None:
        return "not measured"
    ok = value >= limit if higher_is_better else value <= limit
    return "met" if ok else "**missed**"


def figure(entry, key, part="median"):
    entry = entry or {}
    s = entry.get("figures", {}).get(key) or entry.get(key)
    return s.get(part) if isinstance(s, dict) else None


def window_entry(frame, size, cpus):
    for e in frame.get("window", []):
        if e["size"] == size and e["cpus"] == cpus:
            return e
    return None


def targets(frame, store, scene, in_game, pin):
    small, small_pinned = window_entry(frame, "1280x720", "all"), window_entry(frame, "1280x720", pin)
    peak, llvm = figure(small, "peak-memory-mb"), figure(small, "llvm-memory-mb")
    first = figure(small, "first-picture-s")
    write = benchmark(store, "DurableSetInt")
    head = (frame.get("headless") or {}).get("times-real-time")
    return [
        ("frame work p50, all cores, 1280×720", figure(small, "work-p50-ms"), "ms", "≤ 6 ms", 6, False),
        ("frame work p99, all cores, 1280×720", figure(small, "work-p99-ms"), "ms", "≤ 12 ms", 12, False),
        (f"frame work p99, pinned to {pin}, 1280×720", figure(small_pinned, "work-p99-ms"), "ms", "≤ 16.7 ms", 16.7,
         False),
        (f"interval p99, pinned to {pin}, 1280×720, the worst run", figure(small_pinned, "interval-p99-ms", "max"),
         "ms", "≤ 16.7 ms in every run", 16.7, False),
        (f"late frames (missed 60 Hz slots), pinned to {pin}, 1280×720, the worst run",
         figure(small_pinned, "late-frames", "max"), "frames", "none", 0, False),
        ("first picture after launch", first * 1000 if first is not None else None, "ms", "≤ 90 ms", 90, False),
        ("the level scene loaded (forty levels, one built)", ms(benchmark(scene, "BM_LevelSceneLoad/40")), "ms", "≤ 300 ms",
         300, False),
        ("peak resident memory during a level", peak, "MB", "≤ 120 MB", 120, False),
        ("the same without libLLVM's pages (llvmpipe only)", peak - llvm if peak and llvm is not None else None, "MB",
         "≤ 120 MB", 120, False),
        ("progress store durable write p99", write["p99_us"] / 1000 if write and "p99_us" in write else None, "ms",
         "≤ 0.5 ms", 0.5, False),
        ("headless level driving, driving frames only", head["median"] if head else None, "× real time", "≥ 1500×",
         1500, True),
        ("a level's load in the game, a scene of 400 levels against 40", in_game_growth(in_game, "load-ms"), "%",
         "≤ 10 %", 10, False),
        ("the game's own memory in a level, 400 levels against 40", in_game_growth(in_game, "own-mb"), "%", "≤ 10 %",
         10, False),
        ("the scene benchmark's load (level 1), 400 levels against 40", growth(scene, "ms"), "%", "≤ 10 %", 10, False),
        ("the scene benchmark's heap (level 1), 400 levels against 40", growth(scene, "heap_bytes"), "%", "≤ 10 %", 10,
         False),
    ]


def in_game_growth(in_game, what):
    """bench/scene/levels_in_game.py: 400 levels against 40, in percent, from the medians."""
    return ((in_game or {}).get("more-in-%") or {}).get(what)


def growth(scene, what):
    """How much more a scene of 400 levels costs than one of 40, in percent."""
    def value(n):
        b = benchmark(scene, f"BM_LevelsInSceneFile/{n}")
        return (ms(b) if what == "ms" else b.get(what)) if b else None
    few, many = value(40), value(400)
    return (many / few - 1) * 100 if few and many is not None else None


def frames_section(frame, out):
    level = next((e.get("level") for e in frame.get("window", []) if e.get("level")), None)
    runs, seconds = frame.get("runs"), frame.get("seconds")
    out += ["## Frames while driving", "",
            f"Level {level}, the level of average length (its advised driving time is the nearest to the mean of all "
            f"levels), driven by the course tests' autopilot for {num(seconds, 0)} game seconds from the moment the "
            "driving overlay shows (30 frames later, once the view has settled), with the HUD and the chase camera "
            "as in play; each run checks that the car is still on its way at the end and never fell into a fail zone "
            "(a run that did is refused). Frames are paced in real time "
            "as the windowed game paces them (`play-frames`: what the autopilot does between two commands falls into "
            "the wait for the next frame). *Work* is a frame from its input phase to the end of its buffer swap; "
            "*interval* is the time between swaps, what a player sees. Each cell is the median of "
            f"{runs} runs with their spread (min–max); the runs of the eight kinds take turns. *Pinned*: the game "
            "and all its threads, from its start, on two cores (as `taskset -c` does), the X server and the "
            "benchmark's driver kept to the other cores. CPU is all the game's "
            "threads' time per frame. Software rendering (llvmpipe) under Xvfb.", ""]
    out += ["| size, cores | frames | work p50 | work p95 | work p99 | work max | CPU per frame |",
            "|---|---|---|---|---|---|---|"]
    rows = frame.get("window", [])
    for e in rows:
        f = e.get("figures", {})
        out.append(f"| {e['size']}, {e['cpus']} | {ranged(f.get('frames'), 0)} | "
                   + " | ".join(ranged(f.get(f"work-{q}-ms"), 2) for q in ("p50", "p95", "p99", "max"))
                   + f" | {ranged(f.get('cpu-ms-per-frame'), 1)} |")
    out += ["", "*Late*: intervals over 1.5 periods (25 ms), pictures that missed their 60 Hz slot, so that the one "
            "before showed twice.", "",
            "| size, cores | interval p50 | interval p95 | interval p99 | interval max | late |",
            "|---|---|---|---|---|---|"]
    for e in rows:
        f = e.get("figures", {})
        out.append(f"| {e['size']}, {e['cpus']} | "
                   + " | ".join(ranged(f.get(f"interval-{q}-ms"), 2) for q in ("p50", "p95", "p99", "max"))
                   + f" | {ranged(f.get('late-frames'), 0)} |")
    out += ["", "GL calls a frame (`get draw-counts`: what a phone's GPU driver pays for on the CPU): *draws* are "
            "draw calls, clears and blits; *state changes* bind a program, texture, vertex array, buffer or "
            "framebuffer, switch a capability, or set the blend, depth, viewport or scissor; *uniforms* are "
            "uniform uploads.", "", "| size, cores | draws | state changes | uniforms |", "|---|---|---|---|"]
    for e in rows:
        f = e.get("figures", {})
        out.append(f"| {e['size']}, {e['cpus']} | "
                   + " | ".join(ranged(f.get(f"{k}-per-frame"), 1) for k in ("draws", "states", "uniforms")) + " |")
    out.append("")
    failed = [f"{e['size']}, {e['cpus']}: {x}" for e in rows for x in e.get("failed", [])]
    if failed:
        out += ["Runs refused: " + "; ".join(failed) + ".", ""]
    normal = frame.get("normal-game")
    if normal:
        out += [f"The normal windowed game (no console; boot and menu for a few seconds), from its exit line: "
                f"`{normal}`.", ""]


def headless_section(frame, out):
    h = frame.get("headless") or {}
    out += ["## Headless driving", "",
            f"Level {h.get('level')} driven by the autopilot in the headless game, only the frames in which the car "
            "drives: a first run drives it to its finish to learn its driving time; the measured runs then drive "
            f"all of it but the last half second ({num(h.get('driven-seconds'), 1)} game seconds, "
            f"{num(h.get('frames'), 0)} frames), and the game's own time for those frames (`get frames-run`, the "
            "console's round trips left out) gives the speed. Median of the runs (min–max).", "",
            f"- {ranged(h.get('times-real-time'), 0)} × real time; {ranged(h.get('us-per-frame'), 1)} µs a frame.",
            f"- {ranged(h.get('times-real-time-with-console'), 0)} × real time counting the autopilot's console "
            "round trips (three reads and a drive command every third frame), as the bot sees it.", ""]
    if h.get("failed"):
        out += ["Runs refused: " + "; ".join(h["failed"]) + ".", ""]


def cars_section(frame, out):
    cars = frame.get("cars")
    if not cars:
        return
    out += ["## Cars in a level", "",
            "The level of average length with more cars in it (bench/frame/make_bench_scenes.py: copies of the "
            "showroom's cars without sound, on a flat ground of their own under the courses, all obeying the "
            "driver's inputs, so every one drives through the physics each frame; a run in which they did not move is "
            "refused). Headless: the game's own time a "
            "driving frame, median of the runs (min–max); in a window: 1280×720, all cores, one run.", "",
            "| cars | headless µs a frame | headless × real time | window work p50 | window work p99 | "
            "window interval p99 |", "|---|---|---|---|---|---|"]
    for c in cars:
        h, w = c.get("headless") or {}, (c.get("window") or {}).get("figures", {})
        out.append(f"| {c['cars']} | {ranged(h.get('us-per-frame'), 1)} | {ranged(h.get('times-real-time'), 0)} | "
                   f"{ranged(w.get('work-p50-ms'), 2)} | {ranged(w.get('work-p99-ms'), 2)} | "
                   f"{ranged(w.get('interval-p99-ms'), 2)} |")
    out.append("")
    failed = [f"{c['cars']} cars: {x}" for c in cars
              for x in (c.get("failed", []) + (c.get("headless") or {}).get("failed", [])
                        + (c.get("window") or {}).get("failed", []))]
    if failed:
        out += ["Runs refused: " + "; ".join(failed) + ".", ""]


def scaling_section(scene, store_size, in_game, out):
    rows = [b for b in benchmarks(scene) if b["name"].startswith("BM_LevelsInSceneFile/")]
    if rows:
        out += ["## Levels in a scene file", "",
                "Generated level scenes of 1 to 400 levels (bench/frame/make_bench_scenes.py, into a temporary "
                "folder; past the forty courses, levels 11 to 40 come round again): read, built, made live and level "
                "1 set up, as the game does behind its loading wait (`scene_bench`, Google Benchmark, mean time). "
                "Each level's objects are in a file of their own, built only when the level is played; *scene file* "
                "is the scene's own file, *heap* what the heap holds with level 1 set up (glibc's bytes in use).",
                "", "| levels | scene file | load | heap |", "|---|---|---|---|"]
        for b in rows:
            out.append(f"| {b['name'].split('/')[1]} | {num(b.get('scene_bytes', 0) / 1e6, 2)} MB | {num(ms(b), 1)} ms "
                       f"| {num(b.get('heap_bytes', 0) / 1e6, 1)} MB |")
        out.append("")
    levels = (in_game or {}).get("levels") or {}
    if levels:
        out += ["The same two scenes in the game (`bench/scene/levels_in_game.py`: the game's own assets with the "
                "level scene replaced, in a window on Xvfb pinned to the benchmark's cores, the two taking turns): "
                "*load* is the game's own time for `set scene GamePlay` and the first frame (the scene read, built "
                "and made live, level 1 built and drawn), *own memory* and *heap* as `bench/footprint/level_memory.py` "
                "reads them after a few seconds of driving. Medians of the runs (min–max).", "",
                "| levels | load | own memory | heap |", "|---|---|---|---|"]
        for n, f in levels.items():
            cells = [f"{num(f[k]['median'], 1)} {unit} ({num(f[k]['min'], 1)}–{num(f[k]['max'], 1)})"
                     for k, unit in (("load-ms", "ms"), ("own-mb", "MB"), ("heap-mb", "MB"))]
            out.append(f"| {n} | " + " | ".join(cells) + " |")
        out.append("")
    sizes = sorted({int(b["name"].split("/")[1]) for b in benchmarks(store_size) if "/" in b["name"]})
    if sizes:
        out += ["## Store size", "",
                "A progress store of 100 to 100,000 values, through its public interface (`store_size_bench`, "
                "Google Benchmark, files in the current folder so that the disk's sync is in the write): the open "
                "before the first frame, a read, and one durable write (its p50, p99 and max over the "
                "benchmark's iterations).", "",
                "| rows | open | read | write p50 | write p99 | write max |", "|---|---|---|---|---|---|"]
        for n in sizes:
            o, r, w = (benchmark(store_size, f"{k}/{n}") for k in ("BM_StoreOpen", "BM_StoreRead",
                                                                  "BM_StoreDurableWrite"))
            w = w or {}
            out.append(f"| {n:,} | {num(ms(o), 2)} ms | {num(ms(r) * 1e6 if ms(r) is not None else None, 0)} ns | "
                       f"{num(w.get('p50_us'), 0)} µs | {num(w.get('p99_us'), 0)} µs | {num(w.get('max_us'), 0)} µs |")
        out.append("")


def measured(folder):
    frame = load(folder, "frame.json") or {}
    store, store_size, scene = load(folder, "store.json"), load(folder, "store_size.json"), load(folder, "scene.json")
    in_game = load(folder, "levels_in_game.json")
    suites = [load(folder, f"{s}.json") for s in ("core", "store", "store_size", "vehicle", "scene")]
    model, cores, memory = machine()
    pin = next((e["cpus"] for e in frame.get("window", []) if e["cpus"] != "all"), "0,1")
    before, after = frame.get("load-average-before"), frame.get("load-average-after")
    loads = [x for x in (before, after) if x is not None]
    loaded = bool(loads) and max(loads) > max(1.0, 0.1 * cores)
    renderer = next((e for e in frame.get("window", []) if e.get("renderer")), {})

    out = [f"Written by `scripts/bench.sh` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, in "
           f"{num((frame.get('wall-seconds') or 0) / 60, 1)} minutes for the timed drives. Figures come from Google "
           f"Benchmark (`bench/core`, `bench/store`, `bench/vehicle`, `bench/scene`, run on cores {pin}) and from "
           "timed drives of the real binary (`bench/frame/frame_bench.py` running `drive_bench`, "
           "`bench/scene/levels_in_game.py`), never from unit tests.", ""]
    if loaded:
        out += [f"**Taken on a loaded machine** (load average {num(before)} before the timed drives, {num(after)} "
                "after): every time figure below is inflated by other work and its spread widened; re-take them "
                "on an idle machine before reading much into them.", ""]
    out += ["## Machine", "", f"- CPU: {model}, {cores} cores", f"- Memory: {memory}",
            f"- Load average: {num(before)} before the timed drives, {num(after)} after",
            f"- GL renderer: {renderer.get('renderer', 'unknown')} ({renderer.get('gl-version', '?')}), software "
            "rendering under Xvfb", ""]
    out += ["## Against the targets", "", "| figure | measured | target | |", "|---|---|---|---|"]
    for label, value, unit, target, limit, higher in targets(frame, store, scene, in_game, pin):
        digits = 0 if unit in ("× real time", "frames") else (3 if unit == "ms" and value is not None and value < 1 else 1)
        shown = "—" if value is None else f"{num(value, digits)} {unit}"
        out.append(f"| {label} | {shown} | {target} | {verdict(value, limit, higher)} |")
    out += ["", "Frame and memory figures are medians of the runs below (the interval and late rows: the worst run); the "
            "first picture is from just before the launch to the return of the first buffer swap.", ""]
    frames_section(frame, out)
    headless_section(frame, out)
    cars_section(frame, out)
    scaling_section(scene, store_size, in_game, out)
    out += ["## Benchmarks", "", "Every Google Benchmark row (mean time an iteration).", "",
            "| benchmark | time per iteration | notes |", "|---|---|---|"]
    for results in suites:
        for b in benchmarks(results):
            notes = ", ".join(f"{k} {v:.3g}" for k, v in b.items()
                              if isinstance(v, (int, float)) and (k.endswith(("_us", "kmh", "_bytes"))
                                                                  or k == "items_per_second"))
            out.append(f"| {b['name']} | {b['real_time']:.3g} {b['time_unit']} | {notes} |")
    return "\n".join(out)


def main():
    folder, target = sys.argv[1], sys.argv[2]
    text = open(target).read() if os.path.exists(target) else "# Performance\n"
    block = f"{BEGIN}\n{measured(folder)}\n{END}"
    if BEGIN in text and END in text:
        text = re.sub(re.escape(BEGIN) + ".*?" + re.escape(END), lambda _: block, text, count=1, flags=re.S)
    else:
        title, _, rest = text.partition("\n")
        text = f"{title}\n\n{block}\n\n{rest.lstrip()}"
    with open(target, "w") as f:
        f.write(text if text.endswith("\n") else text + "\n")


if __name__ == "__main__":
    main()
