/*
 * Drives the outside sound library through one global record of its entry points, its rate and
 * whether it is open. The order is to load, set a rate, and then open; the resulting output holds
 * an mt32_module, which closes the library when it is destroyed. Bytes and frames pass only while
 * is_open is set, so an output that outlives an unload is merely silent.
 */
#include "frontend/host/ports/mt32.h"

#include <array>

#include "audio/midi/midi.h"
#include "frontend/host/ports/logic/mixed_output.h"
#include "frontend/host/ports/outside.h"

namespace {

struct mt32_library {
    owned_library module;
    int (*open)(int rate, int, int, int, int, int) = nullptr;
    void (*close)() = nullptr;
    void (*write)(uint8_t byte) = nullptr;
    int (*mix)(int16_t* samples, unsigned frames) = nullptr;

    unsigned rate = 0;
    bool is_open = false;
};
mt32_library library;

void mt32_close() {
    // Both unloading and the module's destructor come here. The first clears the flag, and the
    // second then leaves the library's close routine alone.
    if (std::exchange(library.is_open, false)) library.close();
}

void mt32_long(byte_view message) {
    if (!library.is_open) return;
    for (const uint8_t byte : message) library.write(byte);
}

void mt32_short(uint32_t message) {
    mt32_long(bytes_of(message).first(midi::message_length(low_byte(message))));
}

void mt32_mix(std::span<mix_frame> frames) {
    constexpr size_t frames_at_a_time = 512;
    constexpr int32_t gain = 2;
    static std::array<int16_t, 2 * frames_at_a_time> samples;
    // Works in pieces that fit the sample buffer: 1200 frames are rendered as 512, 512 and 176.
    // Each frame takes two samples, left and then right.
    for (size_t done = 0; library.is_open && done < frames.size(); done += frames_at_a_time) {
        const std::span<mix_frame> part = clipped(frames, done, frames_at_a_time);
        library.mix(samples.data(), part.size());
        for (size_t i = 0; i < part.size(); ++i)
            part[i].add(gain * samples[2 * i], gain * samples[2 * i + 1]);
    }
}

// Keeps the library open.
struct mt32_module {
    mt32_module() {
        library.open(library.rate, 0, 0, 0, 0, 0);
        library.is_open = true;
    }
    mt32_module(const mt32_module&) = delete;
    ~mt32_module() { mt32_close(); }

    // The state is all in the global record, so plain functions serve as the members that
    // mixed_output calls.
    static constexpr auto send_short = mt32_short;
    static constexpr auto send_long = mt32_long;
    static constexpr auto mix = mt32_mix;
};

}  // namespace

bool mt32_load() {
    // Starts from an empty record, which also sets the rate back to 0, so the rate has to be set
    // after loading.
    mt32_unload();
    library.module.reset(LoadLibraryA("mt32sound.dll"));
    const bool is_complete = library.module &&
                             find_entry_point(library.module, "MT32Sound_Open", library.open) &&
                             find_entry_point(library.module, "MT32Sound_Close", library.close) &&
                             find_entry_point(library.module, "MT32Sound_Write", library.write) &&
                             find_entry_point(library.module, "MT32Sound_Mix", library.mix);
    if (!is_complete) mt32_unload();
    return is_complete;
}

void mt32_unload() {
    // Must precede the clearing, which wipes both the flag and the pointer that closing needs.
    mt32_close();
    library = {};
}

bool mt32_is_loaded() {
    return library.module != nullptr;
}

void mt32_set_rate(unsigned rate) {
    if (mt32_is_loaded()) library.rate = rate;
}

std::optional<midi_output> mt32_open() {
    // A rate is only accepted while the library is loaded, so this test also covers a library that
    // is not there.
    if (library.rate == 0 || library.is_open) return {};
    return midi_output_to(std::make_shared<mixed_output<mt32_module>>());
}
