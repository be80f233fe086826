#!/usr/bin/env python3
"""Writes assets/sounds/shot.wav, the revolver shot: a short burst of filtered noise.

The shot is three layers over 0.35 s: a bright crack that is gone within a few milliseconds, a body of
noise whose low-pass filter closes as it decays (the "boom" that follows the crack), and a low thump
that drops in pitch. A fixed seed makes the file the same on every run, so regenerating it changes
nothing unless this script changes.

Usage: scripts/make-shot-sound.py [output.wav]
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

SAMPLE_RATE = 44100
LENGTH = 0.35  # seconds
ATTACK = 0.0015  # seconds from silence to full level
FADE_OUT = 0.02  # seconds of fade at the very end, so the file ends on silence
PEAK_DBFS = -1.0
SEED = 1873


def one_pole(previous, target, cutoff_hz):
    """One step of a one-pole low-pass filter at the given cutoff."""
    k = 1.0 - math.exp(-2.0 * math.pi * cutoff_hz / SAMPLE_RATE)
    return previous + k * (target - previous)


def shot_samples():
    rng = random.Random(SEED)
    count = int(LENGTH * SAMPLE_RATE)
    samples = []
    body = 0.0
    crack_low = 0.0
    thump_phase = 0.0
    for i in range(count):
        t = i / SAMPLE_RATE
        noise = rng.uniform(-1.0, 1.0)

        # Crack: the high part of the noise (noise minus its low-passed self), decaying in ~5 ms.
        crack_low = one_pole(crack_low, noise, 2500.0)
        crack = (noise - crack_low) * math.exp(-t / 0.005)

        # Body: low-passed noise whose cutoff falls from 5 kHz towards 400 Hz as it decays.
        cutoff = 400.0 + 4600.0 * math.exp(-t / 0.03)
        body = one_pole(body, noise, cutoff)
        body_level = math.exp(-t / 0.07)

        # Thump: a sine falling from 110 Hz to 45 Hz, over in a few tens of milliseconds.
        pitch = 45.0 + 65.0 * math.exp(-t / 0.04)
        thump_phase += 2.0 * math.pi * pitch / SAMPLE_RATE
        thump = math.sin(thump_phase) * math.exp(-t / 0.045)

        value = 0.9 * crack + 2.2 * body * body_level + 0.8 * thump
        value *= min(1.0, t / ATTACK)
        value *= min(1.0, (LENGTH - t) / FADE_OUT)
        samples.append(value)
    return samples


def write_wav(path, samples):
    peak = max(abs(s) for s in samples)
    scale = (10.0 ** (PEAK_DBFS / 20.0)) * 32767.0 / peak
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(frames)


def main():
    default = Path(__file__).resolve().parent.parent / "assets" / "sounds" / "shot.wav"
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    write_wav(path, shot_samples())
    print(f"wrote {path}")


if __name__ == "__main__":
    main()
