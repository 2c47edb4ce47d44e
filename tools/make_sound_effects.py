#!/usr/bin/env python3
"""Writes the program's own sound effects into resources/sounds/ as 16-bit 44.1 kHz mono WAV.

Every sound is synthesised here from sine tones and noise with short fades, so the files are
ours. Run it again after changing a recipe; the output is the same on every run.
"""
import math
import os
import random
import struct
import wave

RATE = 44100


def tone(freq_from, freq_to, seconds, volume=0.5, attack=0.005, release=0.05, harmonics=(1.0,)):
    """A gliding tone with a short fade in and a fade out."""
    n = int(RATE * seconds)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        freq = freq_from + (freq_to - freq_from) * t
        phase += 2 * math.pi * freq / RATE
        s = sum(a * math.sin(phase * (k + 1)) for k, a in enumerate(harmonics)) / sum(harmonics)
        env = min(1.0, i / max(1, attack * RATE), (n - i) / max(1, release * RATE))
        out.append(volume * env * s)
    return out


def noise(seconds, volume=0.4, decay=8.0, seed=1):
    """A burst of filtered noise that dies away."""
    rnd = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = 0.85 * last + 0.15 * rnd.uniform(-1, 1)
        out.append(volume * 3 * last * math.exp(-decay * i / n) * min(1.0, i / 200))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(name, samples):
    path = os.path.join(os.path.dirname(__file__), '..', 'resources', 'sounds', name)
    with wave.open(path, 'wb') as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b''.join(struct.pack('<h', int(max(-1, min(1, s)) * 32767)) for s in samples))


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


write('TrashSound.wav', mix(noise(0.45, 0.35, 6.0, seed=3), tone(300, 120, 0.3, 0.25)))
write('RemoveSound.wav', mix(noise(0.25, 0.3, 10.0, seed=7), tone(900, 300, 0.2, 0.2)))
write('AddFileSound.wav', tone(520, 520, 0.08, 0.35, harmonics=(1, 0.3)) + tone(780, 780, 0.14, 0.35, harmonics=(1, 0.3)))
write('AddSlotSound.wav', tone(660, 990, 0.12, 0.35, harmonics=(1, 0.2)))
write('MoveFileSound.wav', tone(440, 330, 0.1, 0.3, harmonics=(1, 0.5)))
write('StopRecordingSound.wav', tone(880, 880, 0.09, 0.35) + silence(0.04) + tone(587, 587, 0.18, 0.35))
# One beep for each second of the countdown; the last, higher one marks the start.
beeps = []
for k in range(3):
    beeps += tone(880, 880, 0.12, 0.4) + silence(0.88)
beeps += tone(1760, 1760, 0.3, 0.4)
write('RecordBeeps.wav', beeps)
