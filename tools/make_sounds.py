#!/usr/bin/env python3
"""Synthesises the game's sound clips into Assets/Sounds/<clip>.wav.

Standard library only and deterministic: the same bytes on every run (no
randomness, no timestamps). 22050 Hz, 16-bit, mono. Loops hold a whole number of
cycles of every tone they use, so their end meets their start without a click. The
music tracks are encoded to Ogg Vorbis with oggenc.

    python3 tools/make_sounds.py [--check] [asset-dir]

--check compares instead of writing and exits 1 when a clip is out of date.
"""
import filecmp
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TWO_PI = 2 * math.pi


def note(name):
    """Frequency of a note such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((steps[pitch] + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(i, count, attack, release):
    """Linear attack and release, in samples, so no tone starts or ends on a click."""
    gain = 1.0
    if attack and i < attack:
        gain = i / attack
    if release and i >= count - release:
        gain = min(gain, (count - i) / release)
    return gain


def tone(freq, seconds, decay=0.0, harmonics=((1, 1.0),), attack=0.004, release=0.02):
    """A tone with optional exponential decay and a few harmonics."""
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        value = sum(amp * math.sin(TWO_PI * freq * k * t) for k, amp in harmonics)
        value *= math.exp(-decay * t) * envelope(i, count, int(attack * RATE), int(release * RATE))
        out.append(value)
    return out


def mix_into(track, samples, start_seconds, gain=1.0):
    start = int(round(start_seconds * RATE))
    if len(track) < start + len(samples):
        track.extend([0.0] * (start + len(samples) - len(track)))
    for i, s in enumerate(samples):
        track[start + i] += s * gain


def normalise(samples, peak=0.85):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12))


def click():
    return normalise(tone(1800, 0.04, decay=90, harmonics=((1, 1.0), (2.7, 0.3)), attack=0.001, release=0.01), 0.6)


def coin():
    track = []
    mix_into(track, tone(note("B5"), 0.09, decay=18, harmonics=BELL), 0.0)
    mix_into(track, tone(note("E6"), 0.35, decay=9, harmonics=BELL, release=0.08), 0.08)
    return normalise(track)


def win():
    track = []
    melody = ["C5", "E5", "G5", "C6"]
    for k, name in enumerate(melody):
        length = 0.6 if k == len(melody) - 1 else 0.14
        mix_into(track, tone(note(name), length, decay=4, harmonics=BELL, release=0.06), 0.12 * k)
    # A closing chord under the top note.
    for name in ("E5", "G5"):
        mix_into(track, tone(note(name), 0.6, decay=4, harmonics=BELL, release=0.1), 0.36, 0.5)
    return normalise(track)


def fail():
    track = []
    square = ((1, 1.0), (3, 0.3), (5, 0.15))
    mix_into(track, tone(note("E4"), 0.22, decay=3, harmonics=square, release=0.04), 0.0)
    mix_into(track, tone(note("A#3"), 0.55, decay=3, harmonics=square, release=0.15), 0.22)
    return normalise(track, 0.75)


def chord_tones(root, quality):
    """The triad on `root` ("A2") in three octaves, low to high: the notes a melody may use."""
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    base = names.index(root[:-1])
    steps = (0, 4, 7) if quality == "" else (0, 3, 7)
    return [names[(base + s) % 12] + str(octave + (base + s) // 12) for octave in (4, 5, 6) for s in steps]


def song(bars, beat, melody_shapes, drums, gain):
    """A loop of `bars` (bass root, chord quality) at `beat` seconds a beat: bass, off-beat chord
    stabs, a bell melody that walks the chord's tones by the repeating shapes, and optional drums.
    Every voice ends before the loop does, so the end meets the start without a click."""
    length = int(round(len(bars) * 4 * beat * RATE))
    track = [0.0] * length
    bass_tone = cached_tone(beat * 0.9, 3, ((1, 1.0), (2, 0.4)))
    stab_tone = cached_tone(beat * 0.45, 6, ((1, 1.0), (2, 0.2)))
    # A melody note ends before the next one starts, the last one before the bar ends.
    bell_tones = {n: cached_tone(beat * 4 / n * 0.95, 5, BELL) for n in {len(s) for s in melody_shapes}}
    for bar, (root, quality) in enumerate(bars):
        start = bar * 4 * beat
        tones = chord_tones(root[:-1] + "4", quality)
        for b in range(4):
            mix_into(track, bass_tone(root), start + b * beat, 0.5)
        for b in (1, 3):
            for name in tones[:3]:
                mix_into(track, stab_tone(name), start + b * beat, 0.14)
        shape = melody_shapes[bar % len(melody_shapes)]
        for b, step in enumerate(shape):
            if step is not None:
                mix_into(track, bell_tones[len(shape)](tones[3 + step]), start + b * beat * 4 / len(shape), 0.28)
        if drums:
            for b in range(4):
                mix_into(track, KICK, start + b * beat, 0.6)
                mix_into(track, HAT, start + (b + 0.5) * beat, 0.25)
    return normalise(track[:length], gain)


_TONES = {}


def cached_tone(seconds, decay, harmonics):
    """The same note is synthesised once per song, however often it sounds."""
    def make(name):
        key = (name, seconds, decay, harmonics)
        if key not in _TONES:
            _TONES[key] = tone(note(name), seconds, decay=decay, harmonics=harmonics)
        return _TONES[key]
    return make


def noise(count, seed):
    """Deterministic white noise from a small linear congruential generator."""
    out, state = [], seed
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(state / 0x3FFFFFFF - 1.0)
    return out


def drum_kick():
    count = int(0.16 * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += TWO_PI * (50 + 90 * math.exp(-30 * t)) / RATE  # the pitch drops like a drum skin's
        out.append(math.sin(phase) * math.exp(-18 * t) * envelope(i, count, 20, 200))
    return out


def drum_hat():
    count = int(0.05 * RATE)
    raw = noise(count, 7)
    high = [raw[i] - raw[i - 1] if i else 0.0 for i in range(count)]  # first difference: a thin, bright hiss
    return [v * math.exp(-70 * i / RATE) * envelope(i, count, 10, 60) for i, v in enumerate(high)]


def low_pass(samples, smoothing):
    """One-pole smoothing: the larger `smoothing` (0..1), the duller the sound."""
    out, level = [], 0.0
    for v in samples:
        level += (v - level) * (1 - smoothing)
        out.append(level)
    return out


def thump():
    """A landing: a falling body thud under a short dull crunch of the springs."""
    count = int(0.32 * RATE)
    out, phase = [], 0.0
    for i in range(count):
        t = i / RATE
        phase += TWO_PI * (38 + 70 * math.exp(-25 * t)) / RATE
        out.append(math.sin(phase) * math.exp(-11 * t) * envelope(i, count, 30, 400))
    crunch = low_pass(noise(int(0.09 * RATE), 11), 0.85)
    mix_into(out, [v * math.exp(-40 * i / RATE) for i, v in enumerate(crunch)], 0.0, 0.8)
    return normalise(out, 0.9)


def crash():
    """A hit: a bright burst of noise and a few clanging, inharmonic partials."""
    count = int(0.4 * RATE)
    burst = low_pass(noise(count, 23), 0.35)
    out = [v * math.exp(-14 * i / RATE) * envelope(i, count, 10, 600) for i, v in enumerate(burst)]
    for freq, gain, decay in ((310, 0.5, 16), (737, 0.35, 22), (1243, 0.25, 30)):
        mix_into(out, tone(freq, 0.35, decay=decay, attack=0.001, release=0.05), 0.0, gain)
    mix_into(out, thump(), 0.0, 0.5)
    return normalise(out, 0.85)


def fall():
    """Out of the course: a swell of rushing air that drops away."""
    count = int(0.7 * RATE)
    raw = noise(count, 31)
    out = []
    level = 0.0
    for i, v in enumerate(raw):
        t = i / RATE
        smoothing = 0.6 + 0.35 * t / 0.7  # duller as it falls away
        level += (v - level) * (1 - smoothing)
        out.append(level * math.sin(math.pi * t / 0.7) ** 2)
    return normalise(out, 0.7)


def respawn():
    """Put back: a quick rising shimmer."""
    track = []
    for k, name in enumerate(("E5", "B5", "E6")):
        mix_into(track, tone(note(name), 0.25, decay=10, harmonics=BELL, release=0.08), 0.05 * k, 0.7)
    return normalise(track, 0.6)


KICK = drum_kick()
HAT = drum_hat()

# Melody shapes: indices into the chord's tones above the stabs (None rests).
CALM = [(0, 1, 2, 1), (2, 1, 0, None), (1, 2, 3, 2), (0, None, 1, 0)]
DRIVE = [(0, 1, 2, 3, 2, 1, 0, 1), (2, None, 2, 1, 3, None, 2, 1), (0, 2, 1, 3, 2, 4, 3, 2), (4, 3, 2, 1, 2, None, 0, None)]


def calm_music():
    """The calm half of the music: 32 bars at 120 bpm (64 s), in C."""
    verse = [("C3", ""), ("G2", ""), ("A2", "m"), ("F2", "")] * 2
    bridge = [("A2", "m"), ("F2", ""), ("C3", ""), ("G2", ""), ("D3", "m"), ("A2", "m"), ("F2", ""), ("G2", "")]
    return song(verse + bridge + verse + bridge, 0.5, CALM, False, 0.8)


def drive_music():
    """The driving half: 36 bars at 140 bpm (about 62 s), with drums, in A minor.

    One music player plays on across the menu and the levels without a restart, so the
    two halves make one two-minute loop rather than a track per scene."""
    verse = [("A2", "m"), ("F2", ""), ("C3", ""), ("G2", "")] * 2
    lift = [("D3", "m"), ("A2", "m"), ("E2", ""), ("A2", "m"), ("F2", ""), ("G2", ""), ("E2", ""), ("E2", "")]
    return song(verse + lift + verse + lift + [("A2", "m"), ("F2", ""), ("G2", ""), ("E2", "")], 60 / 140, DRIVE,
                True, 0.8)


def engine_loop(firing):
    """One second of an engine at `firing` pulses per second (an even whole number, so
    every tone, the half-order rumble included, repeats a whole number of times per loop).

    A row of these at rising revs is crossfaded by the car's speed; they share one
    timbre so the blend sounds like one engine speeding up."""
    count = RATE
    harmonics = [(k, 1.0 / k ** 0.8, 0.37 * k) for k in range(1, 13)]  # fixed phases: a rough, not buzzy, pulse
    out = []
    for i in range(count):
        t = i / RATE
        value = sum(amp * math.sin(TWO_PI * k * firing * t + phase) for k, amp, phase in harmonics)
        value += 0.35 * math.sin(TWO_PI * firing / 2 * t)  # uneven cylinders
        value *= 1 + 0.18 * math.sin(TWO_PI * firing / 2 * t + 1.1)
        out.append(math.tanh(0.6 * value))  # a little saturation, like an exhaust
    return normalise(out, 0.6)


CLIPS = {
    "ui/click": click,
    "sfx/coin": coin,
    "sfx/win": win,
    "sfx/fail": fail,
    "sfx/thump": thump,
    "sfx/crash": crash,
    "sfx/fall": fall,
    "sfx/respawn": respawn,
    "music/loop": lambda: calm_music() + drive_music(),
    "engine/idle": lambda: engine_loop(30),
    "engine/low": lambda: engine_loop(46),
    "engine/mid": lambda: engine_loop(68),
    "engine/high": lambda: engine_loop(100),
}


# The two-minute music goes out as Ogg Vorbis (oggenc, Debian's vorbis-tools): a tenth of the size.
# A fixed stream serial keeps the bytes the same on every run.
COMPRESSED = {"music/loop"}


def write_clip(sounds, clip, samples):
    path = os.path.join(sounds, clip + (".ogg" if clip in COMPRESSED else ".wav"))
    if clip not in COMPRESSED:
        write_wav(path, samples)
        return path
    with tempfile.TemporaryDirectory() as scratch:
        wav = os.path.join(scratch, "clip.wav")
        write_wav(wav, samples)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        try:
            subprocess.run(["oggenc", "-Q", "--serial", "1", "-q", "2", "-o", path, wav], check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            sys.exit(f"make_sounds: cannot encode {clip} with oggenc (install vorbis-tools): {e}")
    return path


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    assets = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets")
    sounds = os.path.join(assets, "Sounds")
    if check:
        with tempfile.TemporaryDirectory() as fresh:
            stale = []
            for clip, make in CLIPS.items():
                made = write_clip(fresh, clip, make())
                kept = os.path.join(sounds, os.path.relpath(made, fresh))
                if not os.path.exists(kept) or not filecmp.cmp(made, kept, shallow=False):
                    stale.append(kept)
            for path in stale:
                print(f"{path} is out of date: run tools/make_sounds.py", file=sys.stderr)
            return 1 if stale else 0
    for clip, make in CLIPS.items():
        samples = make()
        path = write_clip(sounds, clip, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
