#!/usr/bin/env python3
"""Writes the five battle cue files into assets/sounds/.

16-bit PCM, mono, 44100 Hz. Every cue starts and ends with a short fade so
that cutting one cue off with the next never clicks, and each is scaled to a
peak of -3 dBFS. The output is the same on every run (the noise of the hit
comes from a fixed-seed generator), so the committed files can be rebuilt and
compared byte for byte.

Usage: python3 tools/make_waves.py [output folder]
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
PEAK_DBFS = -3.0
ATTACK_S = 0.006
RELEASE_S = 0.040


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buf, start_s, samples):
    start = int(round(start_s * RATE))
    need = start + len(samples)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, s in enumerate(samples):
        buf[start + i] += s


def bell(freq, seconds, decay, partials):
    """A struck tone: partials given as (ratio, gain, decay factor)."""
    n = int(round(seconds * RATE))
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for ratio, gain, dfac in partials:
            v += gain * math.exp(-t * decay * dfac) * math.sin(2 * math.pi * freq * ratio * t)
        out.append(v)
    return out


def fade(samples, attack_s=ATTACK_S, release_s=RELEASE_S):
    """Raised-cosine fade in and out, so the first and last samples are 0."""
    n = len(samples)
    a = max(1, int(attack_s * RATE))
    r = max(1, int(release_s * RATE))
    for i in range(min(a, n)):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        samples[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    return samples


def normalise(samples, dbfs=PEAK_DBFS):
    peak = max(abs(s) for s in samples)
    scale = (10 ** (dbfs / 20.0)) / peak
    return [s * scale for s in samples]


def question():
    """Two-note chime, high then lower, like a door bell."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.35, 1.8), (3.0, 0.12, 2.6), (4.16, 0.05, 3.5)]
    buf = silence(0.0)
    mix_into(buf, 0.0, fade(bell(1318.51, 0.55, 5.0, partials), 0.004, 0.03))   # E6
    mix_into(buf, 0.22, fade(bell(1046.50, 0.78, 4.0, partials), 0.004, 0.08))  # C6
    return fade(buf)


def correct():
    """A bright, quick two-step ding up a fourth."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.30, 1.6), (3.0, 0.10, 2.4)]
    buf = silence(0.0)
    mix_into(buf, 0.0, fade(bell(1567.98, 0.12, 6.0, partials), 0.003, 0.02))   # G6
    mix_into(buf, 0.09, fade(bell(2093.00, 0.55, 6.5, partials), 0.003, 0.06))  # C7
    return fade(buf)


def incorrect():
    """A low two-pulse buzzer: a few odd harmonics, gently rounded, slightly detuned."""
    def pulse(seconds):
        n = int(round(seconds * RATE))
        out = []
        for i in range(n):
            t = i / RATE
            v = 0.0
            for f in (146.83, 148.5):  # D3 and a near unison for a soft beat
                for k, g in ((1, 1.0), (3, 0.28), (5, 0.10), (7, 0.04)):
                    v += g * math.sin(2 * math.pi * f * k * t)
            out.append(v * (1.0 - 0.25 * t / seconds))
        return fade(out, 0.012, 0.04)
    buf = silence(0.0)
    mix_into(buf, 0.0, pulse(0.20))
    mix_into(buf, 0.26, pulse(0.30))
    return fade(buf)


def hit():
    """A heavy blow: a falling low sine thump under a short filtered noise burst."""
    seconds = 0.55
    n = int(round(seconds * RATE))
    state = 0x2545F491  # fixed seed: the file is the same on every run
    low = 0.0
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = 40.0 + 110.0 * math.exp(-t * 14.0)        # 150 Hz falling to 40 Hz
        phase += 2 * math.pi * f / RATE
        thump = math.sin(phase) * math.exp(-t * 7.0)
        state = (1103515245 * state + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        low += 0.18 * (white - low)                     # one-pole low-pass: a dull crunch
        noise = low * math.exp(-t * 28.0) * 1.6
        out.append(thump + noise)
    return fade(out, 0.002, 0.08)


def cong():
    """A short rising fanfare: C5 E5 G5 then a held C6 chord."""
    partials = [(1.0, 1.0, 1.0), (2.0, 0.40, 1.5), (3.0, 0.18, 2.0), (4.0, 0.08, 2.5)]
    buf = silence(0.0)
    notes = [(0.00, 523.25, 0.30), (0.13, 659.25, 0.30), (0.26, 783.99, 0.30)]
    for start, f, length in notes:
        mix_into(buf, start, fade(bell(f, length, 4.0, partials), 0.005, 0.05))
    for f in (1046.50, 783.99, 659.25):
        mix_into(buf, 0.39, fade(bell(f, 1.20, 2.2, partials), 0.008, 0.25))
    return fade(buf, ATTACK_S, 0.25)


CUES = {
    "question.wav": question,
    "correct.wav": correct,
    "incorrect.wav": incorrect,
    "hit.wav": hit,
    "cong.wav": cong,
}


def write(path, samples):
    samples = normalise(samples)
    frames = b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in CUES.items():
        samples = make()
        path = os.path.join(folder, name)
        write(path, samples)
        print(f"{name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
