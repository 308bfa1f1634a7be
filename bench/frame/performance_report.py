#!/usr/bin/env python3
"""Writes docs/performance.md (to standard output) from a folder of benchmark results:
core.json, store.json, vehicle.json (Google Benchmark JSON) and frame.json (frame_bench.py)."""
import json
import os
import subprocess
import sys
import time


# From profiles of level 1 with the car driving (perf record over a few seconds, CPU
# time per frame from /proc while single passes were switched off, heaptrack, smaps).
WHERE_THE_TIME_GOES = [
    "The renderer is software (llvmpipe). Pinned to cores 0,1, 93% of the CPU time is on llvmpipe's two "
    "rasterizer threads (72% in their JIT-compiled fragment code, 20% in tile and triangle set-up) and 7% on "
    "the game's own thread. A frame costs what its fragments cost: the level draws about 30 calls and a "
    "thousand triangles.",
    "CPU time per frame (all threads, back to back), one pass switched off at a time, before the lighting "
    "change: clearing and presenting 3.8 ms, the UI about 6 ms, the sky about 6 ms when it covers the whole "
    "screen, the meshes 24 ms of the 40 ms total; with the meshes' fragment shader cut down to a constant "
    "colour the frame took 15 ms, so the lit fragment shader itself was about 25 ms.",
    "So the light, the fog and the world-tiled texture coordinates are now worked out per vertex (the "
    "colour multiplied in there too), untextured meshes take a variant without a texture lookup, and the "
    "shadow map's lookup is compiled in only when the light uses the map: 40 to about 29 ms of CPU per frame, "
    "and 8.0 to 3.7 ms back to back on all cores at a load average of about 3, with the same picture.",
    "Tried and dropped: nearest-mipmap filtering (about a tenth less CPU, but a visible band across the "
    "road); the sky first without a depth test (no measurable change). Not done: a lower 3D render scale, "
    "since on llvmpipe the upscale is itself a full-screen textured pass costing about what the sky does.",
    "Slow frames came in runs of about ten just after each coin was picked up: the pick-up effect was a "
    "half-transparent 1.2 m box left where the coin was, which the chase camera drove through, filling much "
    "of the screen (pinned, with llvmpipe on one thread: 15 to 17 ms frames became 23 to 26 ms). It is now a "
    "burst of ten small spinning cubes (`ParticleBurst`), which also reads better as a pick-up, and those "
    "frames cost what their neighbours do. On two threads the pinned p99 did not move measurably with it: "
    "there the tail follows the machine's other work.",
    "Pinned to two cores, llvmpipe's two threads and the game's thread share them with whatever else the "
    "machine runs there, so the pinned p99 follows the machine's load more than the game.",
    "Shadows: contact discs are the default. The sun's shadow map (`Light.shadows` = `map`, 1024², one "
    "filtered lookup per fragment) adds a depth pass over the casters and a lookup in every lit fragment.",
    "Resident memory in a level: libLLVM (llvmpipe's shader compiler) 56 MB of file pages, which a GPU "
    "driver does not load; the other libraries about 24 MB (swrast_dri 8 MB); the heap 28 MB, of which the "
    "game's own peak is 17 MB (heaptrack, headless) and the rest Mesa's; anonymous maps 20 MB (llvmpipe's "
    "colour and depth buffers, compiled shaders, thread stacks). The peak is the level itself, not its "
    "loading: a scene file's text is now held once, not twice, while it is parsed (the parsed tree of "
    "GamePlay.json is a few MB). Handing freed pages back after each load (malloc_trim) lowers the resident "
    "size by 4 MB in a level and 10 MB headless but not the peak, and it makes the soak test's "
    "steady-memory check swing by 12%, so it is left out. Headless, the same level runs in about 35 MB.",
    "First picture: the window and the GL context take about 0.1 s under Xvfb (most of it loading and "
    "relocating libLLVM). The audio device now opens after the first present (no sound card here: ALSA "
    "fails, then the dummy driver, about 0.1 s); the sounds asked for in between are kept and played then. "
    "Only the shaders a picture needs are compiled, when it first needs them, and the boot picture is "
    "presented as soon as the boot scene is loaded, ahead of the first frame, which also loads the menu "
    "scene in the background (splash starts it; 30 to 50 ms).",
]


# Measured by scripts/arm64.sh, which bench.sh does not run (it needs its chroot).
ARM64_EMULATED = [
    "`scripts/arm64.sh` cross-builds the game for arm64 (Debian's aarch64-linux-gnu GCC 12 through "
    "`cmake/toolchain-arm64.cmake`, in a Debian chroot it makes once) and runs it under qemu-user "
    "(qemu-aarch64 7.2) on this x86_64 machine. These are the figures of an emulator translating "
    "every arm64 instruction: they show that the arm64 build runs the game and what emulation costs, "
    "not a phone's speed, and the renderer is not in them (headless).",
    "Headless level driving, measured by the script (`frame_bench.headless_speed`: level 1 at full "
    "throttle through the console, 1200 game seconds, the fastest of 3 runs), with the native build "
    "measured right after it: arm64 under qemu 170× real time (10,200 frames a second, 0.1 ms a "
    "frame); native x86_64 3,312× (199,000 frames a second). Emulated, a frame costs about 19 times "
    "as much; three runs at load averages of 15 to 30 gave 165×, 170×, 173× against 3,160×, 3,312×, "
    "3,521×.",
    "The tests under emulation: all 723 pass in about 6 minutes at `ctest -j4` (natively, 725 in 43 s "
    "at `-j6`). Not there: the windowed input test (no XTest for arm64 in the chroot), and the nine "
    "window tests skip (no Xvfb). Two skip under emulation, saying why (`STUNTLINE_EMULATED`): the "
    "link opener's missing-program error, since qemu-user runs posix_spawn's child as a plain fork "
    "and a failed exec is never reported back; and the kill test, since an emulated writer takes "
    "longer to start than its longest kill delay. The fleet's 400 course drives all finish on arm64 "
    "too, though Bullet's arithmetic differs slightly between the two CPUs.",
    "Commands: `scripts/arm64.sh` (all of it: about 10 minutes cold, of which the chroot 2 minutes "
    "with a quick mirror; about 7.5 minutes warm, nearly all of it the tests); `scripts/arm64.sh -R "
    "'^$'` (no tests: the build and the speed only, under 1.5 minutes warm).",
]

# Measured by scripts/web.sh --test (tests/web/play.js), which bench.sh does not run.
WEB_BUILD = [
    "The browser build (`scripts/web.sh`: emscripten 3.1.6, `-O3`, WebGL 2) in headless Chromium "
    "156 on SwiftShader (ANGLE's CPU renderer, `--use-angle=swiftshader`), an 800×450 page at "
    "devicePixelRatio 2 (a 1600×900 canvas), served from localhost; a shared, loaded machine, so "
    "these are rough figures. Download: `stuntline.wasm` 3.8 MB, `stuntline.data` (the packed "
    "assets and the font) 4.1 MB, `stuntline.js` 0.26 MB, uncompressed.",
    "First picture (`get renderer-info`'s first present on the page's clock, from the start of "
    "the navigation): 0.8 to 1.7 s on a fresh profile over five runs, of which fetching and "
    "compiling the wasm and unpacking the assets is most; 0.2 to 0.8 s after a reload.",
    "Frames in level 1 with Go held (`get frame-times`, 120 to 1,350 frames): work median "
    "0.7 to 0.9 ms, p99 3.8 to 16 ms; the interval between presents 16.7 to 41 ms median, the "
    "browser's animation frames at 60 Hz when the machine is quiet. The frame's work is small; "
    "SwiftShader drawing 1600×900 on the CPU, outside the frame's work, sets the interval.",
]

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
    scene = load(folder, "scene.json")
    allc, pinned = frame.get("all-cores", {}), frame.get("pinned", {})
    model, cores, memory = machine()

    first = max(x for x in (allc.get("first-picture-s"), pinned.get("first-picture-s")) if x is not None) \
        if allc.get("first-picture-s") is not None else None
    peak = max(allc.get("peak-memory-mb") or 0, pinned.get("peak-memory-mb") or 0) or None
    llvm = allc.get("llvm-memory-mb")
    peak_without_llvm = peak - llvm if peak is not None and llvm is not None else None
    write = benchmark(store, "DurableSetInt")
    write_p99 = write.get("p99_us") / 1000 if write and "p99_us" in write else None
    headless = (frame.get("headless") or {}).get("times-real-time")
    scene_load = benchmark(scene, "BM_LevelSceneLoad/40")
    scene_load_ms = scene_load.get("real_time") if scene_load else None
    paced = allc.get("paced", {})
    pinned_paced = pinned.get("paced", {})

    rows = [
        ("frame work median, all cores", paced.get("work-median-ms"), "ms", "≤ 6 ms", 6, False),
        ("frame work p99, all cores", paced.get("work-p99-ms"), "ms", "≤ 12 ms", 12, False),
        (f"frame work p99, pinned to cores {pinned.get('cores', '0,1')}", pinned_paced.get("work-p99-ms"), "ms",
         "≤ 16.7 ms", 16.7, False),
        ("first picture after launch", first * 1000 if first is not None else None, "ms", "≤ 200 ms", 200, False),
        ("the level scene (all forty levels) loaded", scene_load_ms, "ms", "≤ 300 ms", 300, False),
        ("peak resident memory during a level", peak, "MB", "≤ 120 MB", 120, False),
        ("the same without libLLVM's pages (llvmpipe only)", peak_without_llvm, "MB", "≤ 120 MB", 120, False),
        ("progress store durable write p99", write_p99, "ms", "≤ 0.5 ms", 0.5, False),
        ("headless level driving", headless, "× real time", "≥ 1000×", 1000, True),
    ]

    out = []
    out.append("# Performance")
    out.append("")
    out.append(f"Written by `scripts/bench.sh` on {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}. "
               "Figures come from Google Benchmark (`bench/core`, `bench/store`, `bench/vehicle`, `bench/scene`) and from "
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
    cpu = [(name, (run.get("back-to-back") or {}).get("cpu-ms-per-frame"))
           for name, run in (("all cores", allc), (f"pinned to {pinned.get('cores', '0,1')}", pinned))]
    cpu = [f"{v:.1f} ms {name}" for name, v in cpu if v is not None]
    if cpu:
        out.append("CPU time per frame, all threads, back to back (less swayed by other work on the machine "
                   "than the wall times): " + ", ".join(cpu) + ".")
        out.append("")
    normal = frame.get("normal-game")
    if normal:
        out.append(f"The normal windowed game (no console; boot and menu for a few seconds), from its exit line: "
                   f"`{normal}`.")
        out.append("")
    out.append("## Where the time and memory go")
    out.append("")
    for line in WHERE_THE_TIME_GOES:
        out.append("- " + line)
    out.append("")
    out.append("## arm64 (the phone's CPU), emulated")
    out.append("")
    for line in ARM64_EMULATED:
        out.append("- " + line)
    out.append("")
    out.append("## Web build")
    out.append("")
    for line in WEB_BUILD:
        out.append("- " + line)
    out.append("")
    out.append("## Benchmarks")
    out.append("")
    out.append("| benchmark | time per iteration | notes |")
    out.append("|---|---|---|")
    for results in (core, store, vehicle, scene):
        for b in (results or {}).get("benchmarks", []):
            notes = ", ".join(f"{k} {v:.3g}" for k, v in b.items()
                              if k.endswith(("_us", "kmh", "_bytes")) or k == "items_per_second")
            out.append(f"| {b['name']} | {b['real_time']:.3g} {b['time_unit']} | {notes} |")
    out.append("")
    print("\n".join(out))


if __name__ == "__main__":
    main()
