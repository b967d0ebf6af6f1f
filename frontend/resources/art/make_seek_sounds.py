"""The sounds of a floppy drive's head: one step, and the buzz of many, which is played in a loop."""
import math
import struct
import wave

RATE = 44100

# A step strikes the drive's resonances: (frequency in Hz, decay time in seconds, strength).
RESONANCES = [(210, 0.0060, 0.8), (620, 0.0045, 1.0), (1480, 0.0028, 0.7), (2750, 0.0016, 0.45), (4900, 0.0007, 0.3)]


def step(length):
    return [
        sum(strength * math.exp(-n / RATE / decay) * math.sin(2 * math.pi * frequency * n / RATE)
            for frequency, decay, strength in RESONANCES)
        for n in range(length)
    ]


def single_step(length):
    """Faded so that it ends in silence."""
    return [sample * min(1, 4 * (length - 1 - n) / length) for n, sample in enumerate(step(length))]


def long_seek(length, steps):
    """What rings on past the end is added at the start, so the loop has no seam. It is centred on zero, so
    that starting and stopping it clicks no louder than a step."""
    samples, sound = [0.0] * length, step(length)
    for number in range(steps):
        start = number * length // steps
        strength = 1.0 if number % 2 == 0 else 0.8  # the motor's two phases do not pull alike
        for n, sample in enumerate(sound):
            samples[(start + n) % length] += strength * sample
    mean = sum(samples) / length
    return [sample - mean for sample in samples]


def write_wave(path, samples):
    gain = 30000 / max(map(abs, samples))
    with wave.open(path, "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(sample * gain) for sample in samples)))


write_wave("long_seek.wav", long_seek(773, steps=4))
write_wave("single_step.wav", single_step(3439))
