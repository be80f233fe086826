#!/usr/bin/env python3
"""Writes every sound of the game into assets/sounds/: filtered noise, envelopes and simple synthesis.

Each sound is a function of time built from a few layers; each has its own fixed seed, so running the
script again writes the same files unless the script changes. Every file is normalised so that its
peak sits at PEAK_DBFS (never clipping), and ends on silence. The wind and the music (one short tune per
mood: day, night, showdown; 22.05 kHz mono) are written as seamless loops.
The files are Ogg Vorbis (oggenc, from vorbis-tools, with a serial number taken from the name so that
the bytes repeat), a tenth the size of the samples; the level is measured again after encoding, since
lossy coding moves the peaks, and the samples are scaled until the decoded peak sits at the target.

Usage: scripts/make-sounds.py [output-folder]
"""

import hashlib
import math
import random
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

SAMPLE_RATE = 44100
PEAK_DBFS = -1.0
FADE_OUT = 0.015  # seconds of fade at the end of a one-shot, so it ends on silence


class LowPass:
    """A one-pole low-pass filter whose cutoff may change every sample."""

    def __init__(self, rate=SAMPLE_RATE):
        self.value = 0.0
        self.rate = rate

    def __call__(self, x, cutoff_hz):
        k = 1.0 - math.exp(-2.0 * math.pi * cutoff_hz / self.rate)
        self.value += k * (x - self.value)
        return self.value


class BandPass:
    """A resonant two-pole band-pass (state-variable filter): noise through it rings at `freq`."""

    def __init__(self, rate=SAMPLE_RATE):
        self.low = 0.0
        self.band = 0.0
        self.rate = rate

    def __call__(self, x, freq, q):
        f = 2.0 * math.sin(math.pi * min(freq, self.rate / 6.0) / self.rate)
        high = x - self.low - self.band / q
        self.band += f * high
        self.low += f * self.band
        return self.band


def attack(t, seconds):
    return min(1.0, t / seconds) if seconds > 0 else 1.0


def decay(t, seconds):
    return math.exp(-t / seconds)


def render(length, seed, voice, rate=SAMPLE_RATE, fade=FADE_OUT):
    """Samples of `voice(t, rng)` over `length` seconds, faded out at the very end."""
    rng = random.Random(seed)
    count = int(length * rate)
    out = []
    for i in range(count):
        t = i / rate
        value = voice(t, rng)
        value *= min(1.0, (length - t) / fade)
        out.append(value)
    return out


def shot(variant=0):
    """The revolver shot: a bright crack gone within a few milliseconds, a body of noise whose low-pass
    closes as it decays (the boom after the crack), and a low thump that drops in pitch. Each variant
    sits a little higher or lower and has noise of its own, so a volley of taps never repeats a sample."""
    pitch = (1.0, 0.93, 1.07, 1.14)[variant]
    crack_low = LowPass()
    body = LowPass()
    phase = [0.0]
    length = 0.35

    def voice(t, rng):
        noise = rng.uniform(-1.0, 1.0)
        crack = (noise - crack_low(noise, 2500.0 * pitch)) * decay(t, 0.005)
        body_value = body(noise, (400.0 + 4600.0 * decay(t, 0.03)) * pitch) * decay(t, 0.07 / pitch)
        phase[0] += 2.0 * math.pi * (45.0 + 65.0 * decay(t, 0.04)) * pitch / SAMPLE_RATE
        thump = math.sin(phase[0]) * decay(t, 0.045 / pitch)
        return (0.9 * crack + 2.2 * body_value + 0.8 * thump) * attack(t, 0.0015)

    return render(length, 1873 + variant, voice, fade=0.02)


def impact_sand(variant):
    """A soft, dull thud with a spray of grit: low-passed noise over a short low sine."""
    body = LowPass()
    grit = BandPass()
    pitch = 70.0 + 12.0 * variant
    phase = [0.0]

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        thud = body(n, 300.0 + 900.0 * decay(t, 0.02)) * 3.0 * decay(t, 0.05)
        spray = grit(n, 2400.0 + 500.0 * variant, 1.5) * 0.5 * decay(t, 0.03 + 0.01 * variant)
        phase[0] += 2.0 * math.pi * pitch * (1.0 + decay(t, 0.02)) / SAMPLE_RATE
        low = math.sin(phase[0]) * 0.6 * decay(t, 0.04)
        return (thud + spray + low) * attack(t, 0.001)

    return render(0.22, 200 + variant, voice)


def impact_wood(variant):
    """A hollow knock: noise through two resonances of a plank, decaying fast."""
    knock_a = BandPass()
    knock_b = BandPass()
    click = LowPass()
    base = 420.0 + 70.0 * variant

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0) * (decay(t, 0.004) + 0.15 * decay(t, 0.05))
        ring = knock_a(n, base, 12.0) * decay(t, 0.06) + 0.6 * knock_b(n, base * 2.7, 10.0) * decay(t, 0.03)
        tick = (n - click(n, 3000.0)) * decay(t, 0.002)
        return (2.0 * ring + 0.8 * tick) * attack(t, 0.0005)

    return render(0.25, 300 + variant, voice)


def impact_flesh(variant):
    """A wet, muffled smack: heavily low-passed noise with a short low punch."""
    body = LowPass()
    squelch = BandPass()
    phase = [0.0]

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        smack = body(n, 700.0 + 1500.0 * decay(t, 0.01)) * 3.0 * decay(t, 0.035)
        wet = squelch(n, 900.0 + 250.0 * variant - 500.0 * min(t / 0.1, 1.0), 4.0) * 0.8 * decay(t, 0.05)
        phase[0] += 2.0 * math.pi * (95.0 + 10.0 * variant) / SAMPLE_RATE
        punch = math.sin(phase[0]) * decay(t, 0.03)
        return (smack + wet + punch) * attack(t, 0.001)

    return render(0.2, 400 + variant, voice)


def prop_break():
    """Wood giving way: a sharp crack, then a scatter of splinter knocks."""
    crack_filter = LowPass()
    rumble = LowPass()
    knocks = [BandPass() for _ in range(5)]
    rng_times = random.Random(501)
    starts = sorted(0.03 + rng_times.uniform(0.0, 0.35) for _ in knocks)
    pitches = [rng_times.uniform(350.0, 900.0) for _ in knocks]

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        crack = (n - crack_filter(n, 1800.0)) * decay(t, 0.012) * 1.5
        body = rumble(n, 500.0) * 2.5 * decay(t, 0.12)
        splinters = 0.0
        for knock, start, pitch in zip(knocks, starts, pitches):
            if t >= start:
                local = t - start
                excite = n * decay(local, 0.003)
                splinters += knock(excite, pitch, 9.0) * decay(local, 0.05)
        return (crack + body + 3.0 * splinters) * attack(t, 0.0008)

    return render(0.6, 500, voice)


def explosion():
    """A blast and its long rumble: a bright noise burst, a falling low-pass body, a deep thump that
    drops in pitch, a rolling rumble with a second swell (the echo off the buildings) and a patter of
    falling debris, softly saturated so it is much heavier than any shot."""
    body = LowPass()
    rumble_a = LowPass()
    rumble_b = LowPass()
    debris = [BandPass() for _ in range(7)]
    rng_times = random.Random(601)
    falls = sorted(0.35 + rng_times.uniform(0.0, 1.4) for _ in debris)
    pitches = [rng_times.uniform(300.0, 1200.0) for _ in debris]
    phase = [0.0]
    length = 3.2

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        blast = n * decay(t, 0.025) * 0.9
        cutoff = 120.0 + 5000.0 * decay(t, 0.08)
        boom = body(n, cutoff) * 3.0 * decay(t, 0.35)
        swell = decay(t, 0.9) + 0.45 * math.exp(-((t - 0.55) / 0.25) ** 2)
        rumble = rumble_b(rumble_a(n, 80.0), 55.0) * 40.0 * min(1.0, t / 0.04) * swell
        phase[0] += 2.0 * math.pi * (30.0 + 50.0 * decay(t, 0.2)) / SAMPLE_RATE
        thump = 1.4 * math.sin(phase[0]) * decay(t, 0.45)
        patter = 0.0
        for knock, start, pitch in zip(debris, falls, pitches):
            if t >= start:
                patter += knock(n * decay(t - start, 0.004), pitch, 8.0) * decay(t - start, 0.06)
        value = (blast + boom + rumble + thump + 1.5 * patter) * attack(t, 0.001)
        return math.tanh(1.6 * value)

    return render(length, 600, voice, fade=0.3)


def enemy_shot():
    """A rifle shot heard from afar: the crack dulled by distance, a late boom and a thin echo."""
    body = LowPass()
    echo_filter = LowPass()
    history = []
    delay = int(0.18 * SAMPLE_RATE)

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        direct = body(n, 600.0 + 2500.0 * decay(t, 0.015)) * 2.5 * decay(t, 0.09)
        echoed = history[-delay] if len(history) >= delay else 0.0
        value = direct + 0.35 * echo_filter(echoed, 800.0)
        history.append(direct)
        return value * attack(t, 0.002)

    return render(0.7, 700, voice)


def strike():
    """A walker's blow: a short whoosh of rising noise, then a heavy thump."""
    whoosh = BandPass()
    thump_body = LowPass()
    phase = [0.0]
    hit_at = 0.03  # the blow lands just after the sound starts, as the strike's event fires on impact

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        swing = whoosh(n, 300.0 + 2000.0 * min(t / hit_at, 1.0), 2.0) * math.sin(math.pi * min(t / hit_at, 1.0))
        value = 0.6 * swing
        if t >= hit_at:
            local = t - hit_at
            value += thump_body(n, 400.0) * 3.0 * decay(local, 0.06)
            phase[0] += 2.0 * math.pi * (60.0 + 50.0 * decay(local, 0.03)) / SAMPLE_RATE
            value += math.sin(phase[0]) * 1.2 * decay(local, 0.08)
        return value

    return render(0.45, 800, voice)


def player_hurt():
    """The player hit: a dull body thud under a short, low grunt (a buzzy tone through a vowel)."""
    thud = LowPass()
    formant_a = BandPass()
    formant_b = BandPass()
    phase = [0.0]

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0)
        hit = thud(n, 500.0) * 3.0 * decay(t, 0.05)
        pitch = 120.0 - 35.0 * min(t / 0.3, 1.0)
        phase[0] += pitch / SAMPLE_RATE
        buzz = 2.0 * (phase[0] % 1.0) - 1.0
        shape = math.sin(math.pi * min(t / 0.32, 1.0)) if t > 0.02 else 0.0
        grunt = (formant_a(buzz, 650.0, 6.0) + 0.7 * formant_b(buzz, 1100.0, 6.0)) * shape
        return (hit + 1.2 * grunt) * attack(t, 0.001)

    return render(0.4, 900, voice)


def bell(partials, length, seed, pitch_decay=1.0):
    """A struck bell: sine partials (ratio, level, decay seconds) with a tiny click at the strike."""

    def voice(t, rng):
        value = sum(level * math.sin(2.0 * math.pi * freq * t) * decay(t, d * pitch_decay)
                    for freq, level, d in partials)
        click = rng.uniform(-1.0, 1.0) * decay(t, 0.002) * 0.2
        return (value + click) * attack(t, 0.001)

    return render(length, seed, voice)


def head_shot():
    """A bright ding that says the head was hit."""
    base = 1568.0  # G6
    return bell([(base, 1.0, 0.25), (base * 2.76, 0.35, 0.08), (base * 5.4, 0.15, 0.04)], 0.6, 1000)


def notes(sequence, length, seed, tone):
    """A short tune: (start seconds, frequency, duration seconds, level) played with `tone`."""

    def voice(t, rng):
        value = 0.0
        for start, freq, duration, level in sequence:
            if start <= t < start + duration + 0.3:
                value += level * tone(t - start, freq, duration)
        return value

    return render(length, seed, voice)


def plucked(local, freq, duration):
    """A soft square-ish pluck: odd harmonics, quick attack, decaying over the note."""
    wave_value = sum(math.sin(2.0 * math.pi * freq * k * local) / k for k in (1, 3, 5))
    release = decay(max(local - duration, 0.0), 0.05)
    return wave_value * attack(local, 0.004) * decay(local, duration * 0.9 + 0.05) * release


def hostage_cheer():
    """A freed hostage's cheer: a few voices gliding up together, with breath noise."""
    voices = [(330.0, 0.0), (415.0, 0.03), (495.0, 0.06)]
    formants = [(BandPass(), BandPass()) for _ in voices]
    phases = [0.0 for _ in voices]
    breath = BandPass()
    length = 0.8

    def voice(t, rng):
        value = 0.0
        for index, ((base, start), (fa, fb)) in enumerate(zip(voices, formants)):
            if t < start:
                continue
            local = t - start
            pitch = base * (1.0 + 0.35 * min(local / 0.25, 1.0)) * (1.0 + 0.02 * math.sin(2 * math.pi * 6 * local))
            phases[index] += pitch / SAMPLE_RATE
            buzz = 2.0 * (phases[index] % 1.0) - 1.0
            shape = attack(local, 0.05) * decay(local, 0.35)
            value += (fa(buzz, 800.0, 5.0) + 0.8 * fb(buzz, 1300.0, 5.0)) * shape
        value += breath(rng.uniform(-1.0, 1.0), 1500.0, 1.0) * 0.2 * decay(t, 0.3)
        return value * attack(t, 0.01)

    return render(length, 1100, voice)


def bonus_fill():
    """One step of the bonus button filling: a short rising blip."""
    return notes([(0.0, 880.0, 0.06, 0.7), (0.06, 1320.0, 0.08, 0.6)], 0.3, 1200, plucked)


def bonus_start():
    """The bonus starting: a quick rising arpeggio ending on a held note."""
    c = 523.25
    tune = [(0.0, c, 0.07, 0.6), (0.07, c * 1.25, 0.07, 0.6), (0.14, c * 1.5, 0.07, 0.6), (0.21, c * 2, 0.35, 0.7)]
    return notes(tune, 0.85, 1300, plucked)


def ui_click():
    """A dry, short tick for buttons."""
    tick = BandPass()

    def voice(t, rng):
        n = rng.uniform(-1.0, 1.0) * decay(t, 0.002)
        return (tick(n, 2200.0, 8.0) * 4.0 + n * 0.3) * decay(t, 0.02)

    return render(0.06, 1400, voice)


def sting_complete():
    """Level complete: a bright major fanfare."""
    g = 392.0
    tune = [(0.0, g, 0.12, 0.5), (0.12, g * 1.26, 0.12, 0.5), (0.24, g * 1.5, 0.12, 0.5),
            (0.36, g * 2, 0.6, 0.6), (0.36, g * 1.26, 0.6, 0.35)]
    return notes(tune, 1.4, 1500, plucked)


def sting_failed():
    """Level failed: a slow descending minor line that sags at the end."""
    a = 440.0

    def sagging(local, freq, duration):
        bend = 1.0 - 0.06 * min(max(local - 0.1, 0.0) / max(duration, 0.01), 1.0)
        return plucked(local, freq * bend, duration)

    tune = [(0.0, a, 0.25, 0.55), (0.28, a * 0.944, 0.25, 0.55), (0.56, a * 0.841, 0.25, 0.55),
            (0.84, a * 0.749, 0.8, 0.6)]
    return notes(tune, 2.0, 1600, sagging)


def wind(level_seed, whistle_hz, length=6.0, rate=22050):
    """A looping prairie wind: noise through a slowly wandering band-pass with gusts.

    The loop is made seamless by rendering a little more than `length` and crossfading the extra onto
    the start, so the end runs straight into the beginning.
    """
    rng = random.Random(level_seed)
    overlap = 0.5
    count = int((length + overlap) * rate)
    band = BandPass(rate)
    low = LowPass(rate)
    gust_phase = rng.uniform(0.0, 1.0)
    raw = []
    for i in range(count):
        t = i / rate
        n = rng.uniform(-1.0, 1.0)
        gust = 0.55 + 0.3 * math.sin(2.0 * math.pi * (t / length * 2.0 + gust_phase)) \
            + 0.15 * math.sin(2.0 * math.pi * (t / length * 5.0))
        whistle = band(n, whistle_hz * (1.0 + 0.7 * gust), 3.0) * gust
        rush = low(n, 500.0) * 1.5
        raw.append(whistle + 0.6 * rush)
    main = int(length * rate)
    tail = count - main
    looped = raw[:main]
    for i in range(tail):
        mix = i / tail
        looped[i] = looped[i] * mix + raw[main + i] * (1.0 - mix)
    return looped, rate

def music_loop(seed, bpm, bars, chords, melody, drum, swing=0.0, rate=22050):
    """A short looping tune in four beats a bar: a plucked guitar picking the chords' notes, a soft bass
    on the beat, a melody (whistle or harmonica) and a drum pattern. Notes ring past the loop's end, so
    the tail is folded back onto its start: the end runs seamlessly into the beginning.

    chords: one list of frequencies per bar; melody: (beat, frequency, beats, level); drum: per beat of
    a bar, the level of a low tom (0 for none)."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    length = bars * 4 * beat
    tail = 1.5
    count = int((length + tail) * rate)
    out = [0.0] * count

    def add(start, seconds, make):
        first = int(start * rate)
        for i in range(int(seconds * rate)):
            if first + i < count:
                out[first + i] += make(i / rate)

    for bar, chord in enumerate(chords):
        for step in range(8):
            start = (bar * 4 + step * 0.5 + (swing * 0.5 if step % 2 else 0.0)) * beat
            freq = chord[(0, 2, 1, 2, 0, 2, 1, 2)[step] % len(chord)] * (2 if step in (3, 7) else 1)
            level = 0.5 if step % 2 else 0.7
            add(start, 0.9, lambda local, f=freq, lv=level: lv * plucked(local, f, 0.35))
        bass = chord[0] / 2
        for step in (0, 2):
            add((bar * 4 + step) * beat, 1.2, lambda local, f=bass: 0.8 * math.sin(2 * math.pi * f * local)
                * attack(local, 0.01) * decay(local, 0.5))
    for start, freq, beats, level in melody:
        seconds = beats * beat
        vibrato_rate = rng.uniform(4.5, 5.5)

        def whistle(local, f=freq, d=seconds, lv=level, vr=vibrato_rate):
            # A vibrato of 0.6 % that sets in over the first third of a second.
            wobble = 0.006 * f / vr * math.sin(2 * math.pi * vr * local) * min(1.0, local / 0.3)
            angle = 2 * math.pi * f * local + wobble
            tone = math.sin(angle) + 0.15 * math.sin(2 * angle)
            return lv * tone * attack(local, 0.06) * decay(max(local - d, 0.0), 0.08)

        add(start * beat, seconds + 0.5, whistle)
    tom = LowPass(rate)
    for bar in range(bars):
        for step, level in enumerate(drum):
            if level > 0:
                def hit(local, lv=level):
                    n = rng.uniform(-1.0, 1.0)
                    pitch = 70.0 + 60.0 * decay(local, 0.03)
                    return lv * (math.sin(2 * math.pi * pitch * local) * decay(local, 0.18)
                                 + 0.3 * tom(n, 900.0) * decay(local, 0.02))
                add((bar * 4 + step * (4 / len(drum))) * beat, 0.6, hit)
    main = int(length * rate)
    looped = out[:main]
    for i in range(count - main):
        looped[i] += out[main + i]
    return looped, rate


def note(name):
    """Frequency of a note name such as 'A3' or 'C#4'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    return 440.0 * 2.0 ** ((names[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12.0)


def chord(*names):
    return [note(n) for n in names]


def music_day():
    """Daytime on the trail: an easy shuffle in A minor, a whistled tune over picked chords."""
    chords = [chord("A2", "E3", "A3", "C4"), chord("G2", "D3", "G3", "B3"), chord("F2", "C3", "F3", "A3"),
              chord("E2", "B2", "E3", "G#3")]
    melody = [(0, note("E5"), 1.5, 0.35), (2, note("C5"), 1, 0.3), (3, note("D5"), 1, 0.3),
              (4, note("B4"), 2.5, 0.35), (8, note("A4"), 1.5, 0.3), (10, note("C5"), 1, 0.3),
              (12, note("B4"), 1, 0.3), (13, note("G#4"), 2.5, 0.35)]
    return music_loop(2101, 100, 4, chords, melody, [0.5, 0.0, 0.3, 0.0], swing=0.3)


def music_night():
    """Night on the prairie: slow, sparse picking in D minor and a lonely harmonica-like line."""
    chords = [chord("D2", "A2", "D3", "F3"), chord("A#1", "F2", "A#2", "D3"), chord("G1", "D2", "G2", "A#2"),
              chord("A1", "E2", "A2", "C#3")]
    melody = [(0, note("A4"), 3, 0.3), (4, note("F4"), 2, 0.28), (6, note("G4"), 2, 0.28),
              (8, note("D4"), 3.5, 0.3), (12, note("E4"), 1.5, 0.28), (14, note("C#4"), 2, 0.3)]
    return music_loop(2201, 72, 4, chords, melody, [0.25, 0.0, 0.0, 0.0])


def music_showdown():
    """The showdown: a driving tom ostinato, tense picking in E minor and a high whistled call."""
    chords = [chord("E2", "B2", "E3", "G3"), chord("E2", "B2", "E3", "G3"), chord("C2", "G2", "C3", "E3"),
              chord("B1", "F#2", "B2", "D#3")] * 2
    melody = [(0, note("B4"), 3, 0.32), (4, note("E5"), 1, 0.3), (5, note("D5"), 1, 0.3),
              (6, note("B4"), 2, 0.3), (8, note("C5"), 2, 0.3), (10, note("B4"), 1, 0.3),
              (11, note("A4"), 1, 0.3), (12, note("B4"), 4, 0.32), (16, note("E5"), 3, 0.32),
              (20, note("G5"), 2, 0.3), (22, note("F#5"), 2, 0.3), (24, note("E5"), 2, 0.3),
              (26, note("D#5"), 2, 0.3), (28, note("E5"), 4, 0.32)]
    return music_loop(2301, 132, 8, chords, melody, [0.8, 0.0, 0.45, 0.45, 0.8, 0.0, 0.45, 0.3])


MUSIC = {
    "music_day": music_day,
    "music_night": music_night,
    "music_showdown": music_showdown,
}


ONE_SHOTS = {
    "shot_1": lambda: shot(0),
    "shot_2": lambda: shot(1),
    "shot_3": lambda: shot(2),
    "shot_4": lambda: shot(3),
    "impact_sand_1": lambda: impact_sand(0),
    "impact_sand_2": lambda: impact_sand(1),
    "impact_sand_3": lambda: impact_sand(2),
    "impact_wood_1": lambda: impact_wood(0),
    "impact_wood_2": lambda: impact_wood(1),
    "impact_wood_3": lambda: impact_wood(2),
    "impact_flesh_1": lambda: impact_flesh(0),
    "impact_flesh_2": lambda: impact_flesh(1),
    "impact_flesh_3": lambda: impact_flesh(2),
    "prop_break": prop_break,
    "explosion": explosion,
    "enemy_shot": enemy_shot,
    "strike": strike,
    "player_hurt": player_hurt,
    "head_shot": head_shot,
    "hostage_cheer": hostage_cheer,
    "bonus_fill": bonus_fill,
    "bonus_start": bonus_start,
    "ui_click": ui_click,
    "sting_complete": sting_complete,
    "sting_failed": sting_failed,
}

# Ambiences: one wind per mood, so a level can name the one that fits it.
# (seed, pitch of the whistle in Hz): the canyon's wind whistles higher between the rock walls.
AMBIENCES = {
    "wind": (1700, 210.0),
    "wind_canyon": (1701, 420.0),
}


VORBIS_QUALITY = "3"
ENCODED_PEAK_TRIES = 8


def write_wav(path, samples, rate, peak_dbfs):
    peak = max(abs(s) for s in samples) or 1.0
    scale = (10.0 ** (peak_dbfs / 20.0)) * 32767.0 / peak
    frames = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(frames)


def decoded_peak_dbfs(path):
    stats = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True, check=True)
    for line in stats.stderr.splitlines():
        if line.startswith("Pk lev dB"):
            return float(line.split()[3])
    raise RuntimeError(f"sox gave no peak for {path}")


def write_sound(stem, samples, rate=SAMPLE_RATE, peak_dbfs=PEAK_DBFS):
    """Writes stem.ogg, its decoded peak at (just under) peak_dbfs."""
    path = stem.with_suffix(".ogg")
    path.parent.mkdir(parents=True, exist_ok=True)
    serial = int.from_bytes(hashlib.sha1(stem.name.encode()).digest()[:4], "little") & 0x7FFFFFFF
    target = peak_dbfs
    with tempfile.TemporaryDirectory() as scratch:
        wav = Path(scratch) / "sound.wav"
        for _ in range(ENCODED_PEAK_TRIES):
            write_wav(wav, samples, rate, target)
            subprocess.run(["oggenc", "-Q", "-q", VORBIS_QUALITY, "--serial", str(serial), "-o", str(path),
                            str(wav)], check=True)
            over = decoded_peak_dbfs(path) - peak_dbfs
            if over <= 0.0:
                return path
            target -= over + 0.05
    raise RuntimeError(f"{path}: the encoded peak stays above {peak_dbfs} dBFS")


def main():
    default = Path(__file__).resolve().parent.parent / "assets" / "sounds"
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    for name, make in ONE_SHOTS.items():
        print(f"wrote {write_sound(folder / name, make())}")
    for name, (seed, whistle_hz) in AMBIENCES.items():
        samples, rate = wind(seed, whistle_hz)
        # Ambience sits under the game, so it is written quieter than the one-shots.
        print(f"wrote {write_sound(folder / name, samples, rate, peak_dbfs=-9.0)}")
    for name, make in MUSIC.items():
        samples, rate = make()
        # Music sits under the effects and the wind alike.
        print(f"wrote {write_sound(folder / name, samples, rate, peak_dbfs=-12.0)}")


if __name__ == "__main__":
    main()
