"""Small sound synthesis kit: oscillators, noise, filters, envelopes and a
WAV writer. Signals are plain lists of floats in -1..1 at RATE samples per
second; a parameter that may change over time is given as a function of the
time in seconds."""

import math
import random
import struct
import wave

RATE = 22050
NYQUIST = RATE / 2


def count(seconds):
    return int(round(seconds * RATE))


def times(seconds):
    return [i / RATE for i in range(count(seconds))]


def constant(value):
    return lambda t: value


def sweep(start, end, seconds):
    """Exponential glide from start to end over `seconds`, then held; the ear
    hears equal ratios as equal steps, so pitch and filter sweeps glide
    evenly this way."""
    ratio = end / start

    def at(t):
        return start * ratio ** min(1.0, max(0.0, t / seconds))
    return at


def vibrato(freq, rate, depth):
    """freq(t) wobbled by +-depth (a fraction) at `rate` Hz."""
    return lambda t: freq(t) * (1.0 + depth * math.sin(2 * math.pi * rate * t))


def tremolo(seconds, rate, depth, phase=0.0):
    """A gain that swings by +-depth around 1 at `rate` Hz."""
    return [1.0 + depth * math.sin(2 * math.pi * rate * t + phase) for t in times(seconds)]


def oscillator(seconds, freq, harmonics=((1, 1.0),)):
    """Additive oscillator following freq(t). Harmonics are (multiple,
    amplitude) pairs; each fades out over the last 1.5 kHz below the Nyquist
    limit, so fast sweeps neither alias into whistles nor click as a
    harmonic drops out."""
    out = []
    phase = 0.0
    for t in times(seconds):
        f = freq(t)
        value = 0.0
        for k, amp in harmonics:
            room = (NYQUIST - 500 - k * f) / 1500
            if room > 0:
                value += amp * min(1.0, room) * math.sin(k * phase)
        out.append(value)
        phase += 2 * math.pi * f / RATE
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def lowpass(signal, cutoff):
    """One-pole low-pass with a cutoff that may move: cutoff(t) in Hz."""
    out = []
    y = 0.0
    for i, x in enumerate(signal):
        a = 1.0 - math.exp(-2 * math.pi * cutoff(i / RATE) / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def bandpass(signal, centre, q):
    """State-variable band-pass (trapezoidal form, stable at any cutoff) with
    a moving centre(t) in Hz."""
    out = []
    ic1 = ic2 = 0.0
    k = 1.0 / q
    for i, x in enumerate(signal):
        g = math.tan(math.pi * min(centre(i / RATE), NYQUIST * 0.9) / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        out.append(v1)
    return out


def envelope(seconds, attack, decay=None, release=0.01):
    """Rise over `attack`, then an exponential fall with time constant
    `decay` (None holds the level), then a cosine fade over the last
    `release` seconds so the sound ends at zero."""
    n = count(seconds)
    out = []
    for i in range(n):
        t = i / RATE
        level = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None and t > attack:
            level *= math.exp(-(t - attack) / decay)
        left = seconds - t
        if left < release:
            level *= 0.5 - 0.5 * math.cos(math.pi * max(0.0, left) / release)
        out.append(level)
    return out


def multiply(*signals):
    n = min(len(s) for s in signals)
    out = [1.0] * n
    for s in signals:
        for i in range(n):
            out[i] *= s[i]
    return out


def mix(*parts):
    """Sums signals, each given as (signal, gain) or (signal, gain, offset in
    seconds); the result is as long as the longest part."""
    length = 0
    placed = []
    for part in parts:
        signal, gain = part[0], part[1]
        start = count(part[2]) if len(part) > 2 else 0
        placed.append((signal, gain, start))
        length = max(length, start + len(signal))
    out = [0.0] * length
    for signal, gain, start in placed:
        for i, x in enumerate(signal):
            out[start + i] += gain * x
    return out


def saturate(signal, drive):
    """Soft clipping: gives explosions and thumps their weight."""
    return [math.tanh(drive * x) for x in signal]


def finish(signal, peak):
    """Removes any DC offset, fades the first and last milliseconds so the
    sound neither starts nor stops with a step, and scales it to `peak`."""
    if not signal:
        raise ValueError("empty sound")
    mean = sum(signal) / len(signal)
    out = [x - mean for x in signal]
    fade_in, fade_out = count(0.002), count(0.008)
    for i in range(min(fade_in, len(out))):
        out[i] *= i / fade_in
    for i in range(min(fade_out, len(out))):
        out[-1 - i] *= i / fade_out
    top = max(abs(x) for x in out)
    if top < 1e-6:
        raise ValueError("silent sound")
    return [x * peak / top for x in out]


def write_wav(path, signal):
    """Mono 16-bit PCM."""
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, x)) * 32767)))
                      for x in signal)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
