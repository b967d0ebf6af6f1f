// The in-memory host's sound stream, and a test's ears. It takes frames as emulated time produces them and
// never asks the mixer to run ahead, so a recording is the same on every run and keeps exact time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct memory_sound {
    bool has_device = true;  // clear it before power_on() for a host without sound
    unsigned rate = 0;       // of the stream; 0 while there is none
    bool playing = false;
    bool swapped = false;

    struct wave {
        int plays = 0;
        bool looping = false;
    };
    std::array<wave, 2> seek_waves;  // by seek_wave
};
extern memory_sound sound_host;

// What one loudspeaker played.
struct sound_track {
    unsigned rate;
    std::vector<int16_t> samples;

    double pitch() const;  // in hertz, from the crossings of its mean; 0 when it does not swing
    double level() const;  // root mean square about its mean
    int peak() const;
    double duration() const;  // in seconds, up to the last sample that is not 0

    sound_track part(double from_seconds, double to_seconds) const;
};

struct recording {
    sound_track left;
    sound_track right;

    bool is_silent() const { return left.peak() == 0 && right.peak() == 0; }
};

// What is heard while `action` runs, but for up to 64 frames at the end.
recording record_while(const std::function<void()>& action);

// Lets time pass for the devices alone, as pass_clocks does, with the mixer keeping up.
void pass_seconds(double seconds);
recording record_sound(double seconds);
