#!/usr/bin/env python3
"""Synthesises the game's sound clips into Assets/Sounds/<clip>.wav.

Standard library only and deterministic: the same bytes on every run (no
randomness, no timestamps). 22050 Hz, 16-bit, mono. Loops hold a whole number of
cycles of every tone they use, so their end meets their start without a click.

    python3 tools/make_sounds.py [asset-dir]
"""
import math
import os
import struct
import sys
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


def music_loop():
    """Eight bars at 120 bpm (16 s): bass, chords and a bell melody over C-G-Am-F."""
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("G2", ["B3", "D4", "G4"]),
            ("A2", ["C4", "E4", "A4"]), ("F2", ["C4", "F4", "A4"])] * 2
    melody = ["E5", "G5", "C6", "G5", "D5", "G5", "B5", "G5", "C5", "E5", "A5", "E5", "C5", "F5", "A5", "C6",
              "E5", "G5", "C6", "D6", "D5", "G5", "B5", "D6", "E5", "A5", "C6", "A5", "F5", "A5", "C6", "F5"]
    length = int(len(bars) * 4 * beat * RATE)
    track = [0.0] * length
    for bar, (bass, chord) in enumerate(bars):
        start = bar * 4 * beat
        for b in range(4):
            mix_into(track, tone(note(bass), beat * 0.9, decay=3, harmonics=((1, 1.0), (2, 0.4))), start + b * beat, 0.55)
        for b in (1, 3):  # off-beat chord stabs
            for name in chord:
                mix_into(track, tone(note(name), beat * 0.45, decay=6, harmonics=((1, 1.0), (2, 0.2))),
                         start + b * beat, 0.16)
    for k, name in enumerate(melody):
        mix_into(track, tone(note(name), beat * 0.95, decay=5, harmonics=BELL), k * beat, 0.3)
    # Every voice ends before the loop does; drop any tail so the length stays exact.
    return normalise(track[:length], 0.8)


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
    "music/loop": music_loop,
    "engine/idle": lambda: engine_loop(30),
    "engine/low": lambda: engine_loop(46),
    "engine/mid": lambda: engine_loop(68),
    "engine/high": lambda: engine_loop(100),
}


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Assets")
    for clip, make in CLIPS.items():
        path = os.path.join(assets, "Sounds", clip + ".wav")
        samples = make()
        write_wav(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
