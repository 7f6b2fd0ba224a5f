"""The game's sounds, each built from the synthesis kit. Every recipe returns
a finished signal; the noise seeds are fixed so the build is repeatable."""

import math
import random

from synth import (bandpass, constant, envelope, finish, lowpass, mix, multiply,
                   noise, oscillator, saturate, sweep, tremolo, vibrato)

BRASS = ((1, 1.0), (2, 0.55), (3, 0.4), (4, 0.25), (5, 0.15), (6, 0.08))
ODD = ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.14))  # a softened square
BUZZ = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25))  # a softened saw
BELL = ((1, 1.0), (2.76, 0.3), (5.4, 0.1))


def note(freq, seconds, harmonics=((1, 1.0),), attack=0.005, decay=None, release=0.03):
    return multiply(oscillator(seconds, constant(freq), harmonics),
                    envelope(seconds, attack, decay, release))


def click():
    tick = note(1900, 0.06, ((1, 1.0), (2.3, 0.4)), attack=0.0008, decay=0.007, release=0.01)
    snap = multiply(bandpass(noise(0.06, 1), constant(4000), 1.5),
                    envelope(0.06, 0.0005, 0.003, 0.01))
    return finish(mix((tick, 1.0), (snap, 0.8)), 0.6)


def explosion(seconds, seed, bright, low, body, rumble):
    """Noise whose brightness falls away, a sinking low tone under it and a
    slow rumble that lingers: the larger the blast, the longer each part."""
    darken = sweep(bright, 120, seconds * 0.6)
    crackle = lowpass(lowpass(noise(seconds, seed), darken), darken)
    crackle = multiply(crackle, envelope(seconds, 0.003, body, seconds * 0.3))
    boom = multiply(oscillator(seconds, sweep(low, low * 0.4, seconds * 0.7)),
                    envelope(seconds, 0.004, body * 1.2, seconds * 0.3))
    # Two slow, unrelated swells make the rumble roll instead of hiss.
    wobble = multiply(tremolo(seconds, 5.3, 0.3), tremolo(seconds, 7.9, 0.2, 1.0))
    roll = lowpass(lowpass(noise(seconds, seed + 2), constant(90)), constant(90))
    roll = multiply(roll, wobble, envelope(seconds, 0.02, rumble, seconds * 0.35))
    crack = multiply(noise(0.04, seed + 3), envelope(0.04, 0.0005, 0.008, 0.01))
    body_mix = saturate(mix((crackle, 4.0), (boom, 0.9), (roll, 14.0), (crack, 0.6)), 1.3)
    # Clipping adds hiss of its own; closing down the top end afterwards
    # keeps the blast deep.
    settle = sweep(bright * 2, 300, seconds * 0.5)
    return lowpass(lowpass(body_mix, settle), settle)


def planet_destroyed():
    return finish(explosion(1.5, 10, bright=1400, low=70, body=0.45, rumble=0.7), 0.9)


def bomb_explode():
    return finish(explosion(0.8, 20, bright=3200, low=110, body=0.16, rumble=0.25), 0.85)


def game_over():
    # G4 C5 E5, then a held C major chord with a slow vibrato.
    lead = [note(f, 0.16, BRASS, attack=0.012, release=0.04) for f in (392.0, 523.25, 659.25)]
    chord_len = 1.0
    chord = mix(*[(multiply(oscillator(chord_len, vibrato(constant(f), 5.0, 0.004), BRASS),
                            envelope(chord_len, 0.02, 0.6, 0.3)), 0.5)
                  for f in (261.63, 329.63, 392.0, 523.25)])
    parts = [(lead[i], 1.0, 0.15 * i) for i in range(3)] + [(chord, 1.0, 0.45)]
    return finish(lowpass(mix(*parts), constant(3500)), 0.85)


def generator_built():
    seconds = 0.9
    hum = oscillator(seconds, constant(110.0), BUZZ)
    throb = tremolo(seconds, 6.0, 0.25)
    hum = multiply(lowpass(hum, constant(900)), throb, envelope(seconds, 0.15, None, 0.3))
    rising = [(note(f, seconds - at, ((1, 1.0), (2, 0.2)), attack=0.03, decay=0.5, release=0.3),
               0.45, at) for f, at in ((220.0, 0.0), (329.63, 0.1), (440.0, 0.2))]
    return finish(mix((hum, 1.0), *rising), 0.63)


def shield_built():
    seconds = 0.9
    voices = []
    for i, f in enumerate((659.25, 830.61, 987.77, 1318.51)):
        start = 0.05 * i
        length = seconds - start
        for detune in (-2.5, 2.5):  # two slightly apart voices shimmer
            voices.append((note(f + detune, length, ((1, 1.0), (2, 0.15)),
                                attack=0.01, decay=0.35, release=0.25), 0.3, start))
    sparkle = multiply(bandpass(noise(seconds, 30), constant(6000), 8.0),
                       envelope(seconds, 0.01, 0.15, 0.2))
    return finish(mix(*voices, (sparkle, 0.12)), 0.75)


def hit():
    seconds = 0.25
    thump = multiply(oscillator(seconds, sweep(140, 45, 0.12)),
                     envelope(seconds, 0.002, 0.07, 0.05))
    smack = multiply(lowpass(noise(seconds, 40), constant(1500)),
                     envelope(seconds, 0.001, 0.015, 0.05))
    return finish(saturate(mix((thump, 1.0), (smack, 1.5)), 2.0), 0.7)


def action_end():
    # A soft descending "ding-dong", G5 to C5.
    ding = note(783.99, 0.25, BELL, attack=0.006, decay=0.12, release=0.05)
    dong = note(523.25, 0.35, BELL, attack=0.006, decay=0.16, release=0.08)
    return finish(mix((ding, 1.0), (dong, 1.0, 0.13)), 0.6)


def wormhole():
    seconds = 1.0

    def centre(t):  # up and back down again
        return 250 * (3500 / 250) ** math.sin(math.pi * t / seconds)
    whoosh = bandpass(noise(seconds, 50), centre, 3.0)
    swell = [math.sin(math.pi * i / len(whoosh)) ** 1.5 for i in range(len(whoosh))]
    drone = oscillator(seconds, lambda t: 60 + 60 * math.sin(math.pi * t / seconds))
    return finish(mix((multiply(whoosh, swell), 1.0), (multiply(drone, swell), 0.15)), 0.85)


def wave_space():
    seconds = 0.7
    rise = sweep(500, 2400, 0.55)
    voice = oscillator(seconds, rise, ((1, 1.0), (2, 0.3), (3, 0.15)))
    fifth = oscillator(seconds, lambda t: rise(t) * 1.5)
    shimmer = tremolo(seconds, 30.0, 0.2)
    body = mix((voice, 1.0), (fifth, 0.35))
    return finish(multiply(body, shimmer, envelope(seconds, 0.01, 0.3, 0.15)), 0.75)


def wave_subspace():
    seconds = 0.8
    voice = oscillator(seconds, vibrato(sweep(160, 420, 0.6), 9.0, 0.12), BUZZ)
    voice = lowpass(voice, constant(1400))
    return finish(multiply(voice, envelope(seconds, 0.015, 0.4, 0.2)), 0.64)


def bomb_launch(seconds, low, high, warble, seed, peak):
    tone = oscillator(seconds, vibrato(sweep(low, high, seconds * 0.85), 7.0, warble), ODD)
    tone = multiply(lowpass(tone, constant(3000)), envelope(seconds, 0.005, None, 0.08))
    puff = lowpass(lowpass(noise(0.06, seed), constant(1200)), constant(1200))
    puff = multiply(puff, envelope(0.06, 0.002, 0.015, 0.02))
    return finish(mix((tone, 1.0), (puff, 2.5)), peak)


def bomb_space():
    return bomb_launch(0.45, 250, 1100, 0.0, 60, 0.42)


def bomb_subspace():
    return bomb_launch(0.5, 110, 450, 0.06, 61, 0.4)


def burst():
    """A rattle of shots: short noise cracks at a quick, uneven pace that
    thins out as the volley ends."""
    rng = random.Random(70)
    seconds = 0.55
    shots = []
    at = 0.0
    while at < seconds - 0.05:
        length = 0.03
        crack = bandpass(noise(length, rng.randrange(1 << 30)),
                         constant(rng.uniform(1500, 4000)), 2.0)
        crack = multiply(crack, envelope(length, 0.0005, 0.006, 0.01))
        shots.append((crack, 1.0 - 0.5 * at / seconds, at))
        at += rng.uniform(0.018, 0.035)
    return finish(saturate(mix(*shots), 2.5), 0.6)


def probe_launch():
    seconds = 0.18
    blip = oscillator(seconds, sweep(600, 1800, 0.13), ((1, 1.0), (3, 0.11)))
    return finish(multiply(blip, envelope(seconds, 0.004, None, 0.04)), 0.25)


def probe_shot():
    seconds = 0.12
    zap = oscillator(seconds, sweep(3000, 300, 0.1), ODD)
    return finish(multiply(zap, envelope(seconds, 0.001, 0.04, 0.02)), 0.48)


def npc_gone():
    seconds = 0.2
    blip = oscillator(seconds, sweep(900, 250, 0.15), ((1, 1.0), (2, 0.1)))
    return finish(multiply(blip, envelope(seconds, 0.003, 0.05, 0.04)), 0.6)


def chat():
    # Two quick rising bell notes, C6 then G6.
    first = note(1046.5, 0.15, BELL, attack=0.004, decay=0.06, release=0.05)
    second = note(1567.98, 0.22, BELL, attack=0.004, decay=0.08, release=0.08)
    return finish(mix((first, 1.0), (second, 1.0, 0.08)), 0.55)
