/*
 * Plays four-bit samples from the chip's own memory and fits them to the mixer's rate. Register
 * writes fill that memory and steer playback, all on one global state, while the host's rate and
 * volume wait in `config` until opna_adpcm_update() turns them into factors. The data port and the
 * decoder share the address, stop and limit. A start sets `busy`; the resamplers then pull nibbles
 * through opna_adpcm_decode() as they need them, until the stop address or a reset clears it.
 */
#include "audio/chips/opna_adpcm.h"

#include <utility>

#include "audio/chips/opn_registers.h"
#include "support/bytes.h"

opna_adpcm_state adpcm;

namespace {

constexpr uint8_t control_reset = 0x01;
constexpr uint8_t control_repeat = 0x10;
constexpr uint8_t control_memory = 0x20;
constexpr uint8_t control_record = 0x40;
constexpr uint8_t control_start = 0x80;
constexpr uint8_t control2_bit_planes = 0x02;
constexpr uint8_t maskable_flags = 0x1F;

constexpr uint32_t address_unit = 32;
constexpr uint32_t address_mask = 0x1FFFFF;
// Kept in the address itself. The memory accessors divide by 8 and then reduce modulo a power of
// two, so this bit drops out of the index.
constexpr uint32_t second_nibble = 0x80000000;
constexpr uint32_t plane_size = 32 * kilobyte;

constexpr int32_t least_step_size = 127;
constexpr int32_t largest_step_size = 24000;
constexpr int32_t largest_value = 32767;

constexpr int32_t one = 2048;  // of the resampler
constexpr uint32_t slowest_rate = 128;

struct {
    unsigned rate;
    unsigned volume;
} config;

uint32_t register_pair(uint8_t first) {
    return make_word(adpcm.registers[first], adpcm.registers[first + 1]);
}

// The result is the first address past the unit: a stop register of 2 gives 96.
uint32_t end_of_unit(uint8_t reg) {
    return (register_pair(reg) + 1) * address_unit;
}

// Both factors are in 2048ths. At 44100 Hz the base is 2575, so a delta-N of 8000h gives 1287
// samples per frame and 3258 frames per sample. The floor also keeps a delta-N of 0 from causing a
// division by 0.
void update_rate() {
    adpcm.samples_per_frame =
        std::max(register_pair(adpcm_reg::delta_n) * adpcm.rate_base >> 16, slowest_rate);
    adpcm.frames_per_sample = one * one / adpcm.samples_per_frame;
}

void update_level() {
    adpcm.level = adpcm.registers[adpcm_reg::level] * config.volume >> 4;
}

// ---- Memory

bool in_bit_planes() {
    return adpcm.registers[adpcm_reg::control2] & control2_bit_planes;
}

uint8_t& linear_byte() {
    return adpcm.memory[adpcm.address / 8 % adpcm.memory.size()];
}

uint8_t& plane_byte(unsigned plane) {
    return adpcm.memory[plane * plane_size + adpcm.address / 8 % plane_size];
}

uint8_t load_byte() {
    if (!in_bit_planes()) return linear_byte();
    uint8_t byte = 0;
    for (unsigned plane = 0; plane < 8; ++plane)
        byte |= bit_is_set(plane_byte(plane), adpcm.address % 8) << plane;
    return byte;
}

void store_byte(uint8_t byte) {
    if (!in_bit_planes()) {
        linear_byte() = byte;
        return;
    }
    for (unsigned plane = 0; plane < 8; ++plane)
        set_bits(plane_byte(plane), bit(adpcm.address % 8), bit_is_set(byte, plane));
}

uint8_t memory_access_mode() {
    return adpcm.registers[adpcm_reg::control1] & (control_record | control_memory);
}

void flag_end() {
    adpcm.address &= address_mask;
    adpcm.flags |= adpcm_ended;
}

// The mask comes before the step, so that the address can reach 200000h and still match a stop
// register of FFFFh. Unlike playback, access through the data port carries on past the stop and
// just raises the flag.
void pass_accessed_byte() {
    adpcm.address = (adpcm.address & address_mask) + (in_bit_planes() ? 1 : 8);
    if (adpcm.address == adpcm.stop) flag_end();
    if (adpcm.address >= adpcm.limit) adpcm.address = 0;
}

// ---- Decoder

void rewind() {
    adpcm.address = adpcm.start;
    adpcm.step_size = least_step_size;
    adpcm.value = 0;
}

// The high nibble comes first. Adding bit 31 twice cancels out by overflow, so a pair of nibbles
// moves a linear address by 4 + 4 = 8 and a bit plane address by 0 + 1.
uint8_t fetch_nibble() {
    const bool second = adpcm.address & second_nibble;
    const uint8_t byte = load_byte();
    adpcm.address += second_nibble + (in_bit_planes() ? second : 4);
    return bit_field(byte, second ? 0 : 4, 4);
}

// A repeat restarts the decoder without raising the flag or dropping `busy`.
void end_sample() {
    if (adpcm.registers[adpcm_reg::control1] & control_repeat) return rewind();
    flag_end();
    adpcm.busy = 0;
}

// Equality alone ends the sample. If it starts beyond the stop, it plays up to the limit, wraps to
// 0 and runs on to a stop below the limit.
void check_end_of_sample() {
    if (adpcm.address == adpcm.stop) return end_sample();
    if (adpcm.address >= adpcm.limit) adpcm.address = 0;
}

// False when that was the last nibble.
bool opna_adpcm_decode() {
    constexpr int32_t step_factors[8] = {228, 228, 228, 228, 308, 408, 512, 612};
    const uint8_t nibble = fetch_nibble();
    const int32_t magnitude = nibble & 7;
    // The delta uses the step size from before this nibble. From a step of 127 and a value of 0,
    // nibble 7 gives 15 * 127 / 8 = 238 and a new step of 303; nibble Fh gives -238.
    const int32_t delta = (2 * magnitude + 1) * adpcm.step_size >> 3;
    adpcm.step_size =
        std::clamp(adpcm.step_size * step_factors[magnitude] >> 8, least_step_size, largest_step_size);
    adpcm.value =
        std::clamp(adpcm.value + (bit_is_set(nibble, 3) ? -delta : delta), -largest_value, largest_value);
    if (!(adpcm.address & second_nibble)) check_end_of_sample();

    const int32_t sample = adpcm.level * adpcm.value >> 11;
    // What is heard is the sample plus half of the one before it.
    adpcm.previous = std::exchange(adpcm.current, sample + adpcm.filter);
    adpcm.filter = sample >> 1;
    return adpcm.busy;
}

// ---- Resampler

void add_weighted(mix_frame& frame, int32_t sum) {
    const uint8_t sides = adpcm.registers[adpcm_reg::control2];
    const int32_t value = sum >> 11;
    frame.add(sides & opn_to_left ? value : 0, sides & opn_to_right ? value : 0);
}

// After the last nibble the wave is led back to 0.
void interpolate(std::span<mix_frame> frames) {
    for (mix_frame& frame : frames) {
        // One decode is enough, as a frame advances by 2048 at most here. With 1287 samples per
        // frame the position goes from 0 to -1287, then to 761, which weights `previous` by 761
        // and `current` by 1287.
        if (adpcm.position < 0 && adpcm.busy) {
            adpcm.position += one;
            if (!opna_adpcm_decode()) adpcm.current = 0;
        }
        if (adpcm.position < 0) return;
        add_weighted(frame, adpcm.previous * adpcm.position + adpcm.current * (one - adpcm.position));
        adpcm.position -= adpcm.samples_per_frame;
    }
}

// `position` is the part of the frame that `previous` does not cover. With 1398 frames per sample,
// a whole frame takes one sample at 1398 and the next at 650; the remaining 748 are that sample's
// share of the following frame.
void average(std::span<mix_frame> frames) {
    const int32_t sample_length = adpcm.frames_per_sample;
    for (mix_frame& frame : frames) {
        // interpolate() can leave a negative position behind when the rate changes during a
        // sample.
        int32_t sum = adpcm.previous * (one - std::max(adpcm.position, 0));
        for (; adpcm.position > 0; adpcm.position -= sample_length) {
            if (!opna_adpcm_decode()) return;
            sum += adpcm.previous * std::min(adpcm.position, sample_length);
        }
        adpcm.position += one;
        add_weighted(frame, sum);
    }
}

void write_control(uint8_t value) {
    if ((value & control_start) && !adpcm.busy) {
        adpcm.busy = adpcm_busy;
        adpcm.position = 0;
        rewind();
    }
    // Tested after the start bit, so a value with both leaves the channel idle.
    if (value & control_reset) adpcm.busy = 0;
    // Only the mixer plays a sample, so on a host without sound a guest would wait for its end for ever.
    if (adpcm.busy && mix_rate() == 0) end_sample();
}

}  // namespace

void opna_adpcm_set_rate(unsigned rate) {
    config.rate = rate;
}

void opna_adpcm_set_volume(unsigned volume) {
    config.volume = volume;
}

void opna_adpcm_update() {
    constexpr uint32_t chip_rate = 55466;
    if (config.rate != 0) adpcm.rate_base = chip_rate * one / config.rate;
    update_rate();
    update_level();
}

void opna_adpcm_reset() {
    // This wipes the derived factors along with the sample memory, so opna_adpcm_update() has to
    // come last.
    std::ranges::fill(bytes_of(adpcm), 0);
    adpcm.step_size = least_step_size;
    write_le<uint16_t>(adpcm.registers, adpcm_reg::stop, 2);
    write_le<uint16_t>(adpcm.registers, adpcm_reg::limit, 0xFFFF);
    adpcm.stop = end_of_unit(adpcm_reg::stop);
    adpcm.limit = end_of_unit(adpcm_reg::limit);
    opna_adpcm_update();
}

void opna_adpcm_write_reg(uint8_t reg, uint8_t value) {
    if (reg >= adpcm_reg::count) return;
    mix_catch_up();
    adpcm.registers[reg] = value;
    switch (reg) {
    case adpcm_reg::control1: write_control(value); break;
    case adpcm_reg::start:
    case adpcm_reg::start + 1:
        // Either byte also moves the current address, which is where the data port reads and
        // writes.
        adpcm.address = adpcm.start = register_pair(adpcm_reg::start) * address_unit;
        break;
    case adpcm_reg::stop:
    case adpcm_reg::stop + 1: adpcm.stop = end_of_unit(adpcm_reg::stop); break;
    case adpcm_reg::limit:
    case adpcm_reg::limit + 1: adpcm.limit = end_of_unit(adpcm_reg::limit); break;
    case adpcm_reg::delta_n:
    case adpcm_reg::delta_n + 1: update_rate(); break;
    case adpcm_reg::level: update_level(); break;
    case adpcm_reg::data:
        if (memory_access_mode() != (control_record | control_memory)) break;
        store_byte(value);
        pass_accessed_byte();
        break;
    case adpcm_reg::flag_control:
        if (value & adpcm_clear_flags) {
            adpcm.flags = 0;
        } else {
            adpcm.status_mask = ~(value & maskable_flags);
        }
        break;
    }
}

uint8_t opna_adpcm_status() {
    // Busy is added after the mask, so a guest cannot hide it.
    return ((adpcm.flags | adpcm_buffer_ready) & adpcm.status_mask) | adpcm.busy;
}

uint8_t opna_adpcm_read_data() {
    uint8_t byte = 0;
    if (memory_access_mode() == control_memory) {
        byte = load_byte();
        pass_accessed_byte();
    }
    // The latch holds two bytes, so the third read returns what the first one loaded. Outside
    // memory read mode a 0 enters it.
    byte = std::exchange(adpcm.read_latch[adpcm.read_index], byte);
    adpcm.read_index ^= 1;
    return byte;
}

void opna_adpcm_stream(std::span<mix_frame> frames) {
    if (!adpcm.busy) return;
    adpcm.samples_per_frame <= one ? interpolate(frames) : average(frames);
    // Otherwise the next sample would start from the remains of this one.
    if (!adpcm.busy) adpcm.previous = adpcm.current = adpcm.filter = adpcm.position = 0;
}

bool opna_adpcm_state_is_valid() {
    constexpr int32_t loudest = 4 * largest_value;
    return within(adpcm.value, -largest_value, largest_value) &&
           within(adpcm.step_size, least_step_size, largest_step_size) && within(adpcm.position, -one, one) &&
           within(adpcm.previous, -loudest, loudest) && within(adpcm.current, -loudest, loudest) &&
           within(adpcm.filter, -loudest, loudest) && adpcm.read_index < adpcm.read_latch.size();
}
