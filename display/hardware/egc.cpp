/*
 * Carries out single accesses to graphics memory through the EGC, and keeps the registers that
 * steer them. A read latches all four planes, may feed the shifter and the pattern register, and
 * returns one plane. A write works out new words from the data, the shifter's output, a colour or
 * a raster operation, then stores them under a mask. Reads and writes share `egc`, so a copy
 * depends on their order: what reads put into the shifter is what later writes store. A change of
 * the shift or length register starts the shifter afresh.
 */
#include "display/hardware/egc.h"

#include "cpu/cpu.h"
#include "display/hardware/changes.h"
#include "display/hardware/egc_shifter.h"
#include "display/hardware/vram.h"
#include "machine/core/ioport.h"

egc_state egc;

namespace {

// ---- Registers

constexpr uint16_t first_port = 0x4A0;
// In the order of the ports, since bits 1-3 of the port are the index: 4A8h gives 4, the mask.
constexpr uint16_t egc_state::*registers[] = {&egc_state::access, &egc_state::fgbg, &egc_state::ope,
                                              &egc_state::fg,     &egc_state::mask, &egc_state::bg,
                                              &egc_state::sft,    &egc_state::leng};

constexpr uint16_t fgbg_colour = 0x6000;
constexpr uint16_t colour_background = 0x2000;
constexpr uint16_t colour_foreground = 0x4000;

constexpr uint16_t ope_load_pattern = 0x0300;
constexpr uint16_t load_on_read = 0x0100;
constexpr uint16_t load_on_write = 0x0200;
constexpr uint16_t ope_shift_writes = 0x0400;
constexpr uint16_t ope_written = 0x1800;
constexpr uint16_t written_raster_operation = 0x0800;
constexpr uint16_t written_colour_or_source = 0x1000;
constexpr uint16_t ope_plain_reads = 0x2000;

void restart_shifter() {
    egc_shift_setup();
    // The setup leaves this alone, because the last output of a transfer still needs its mask when
    // the shifter restarts by itself. Here every bit is let through until the next input.
    egc.srcmask = 0xFFFF;
}

void write_register(uint16_t port, uint16_t bits, uint16_t value) {
    if (!(vramctl.vram_mode & vram_egc)) return;
    const auto target = registers[bit_field(port, 1, 3)];
    // Either colour bit locks the mask register.
    if (target == &egc_state::mask && (egc.fgbg & fgbg_colour)) return;
    copy_bits(egc.*target, bits, value);

    // Spread over the planes once here, so that each access finds the colour ready for use.
    if (target == &egc_state::fg) egc.fg_planes = planes_of_colour(egc.fg);
    if (target == &egc_state::bg) egc.bg_planes = planes_of_colour(egc.bg);
    if (target == &egc_state::sft || target == &egc_state::leng) restart_shifter();
}

// ---- One access to graphics memory
//
// A byte is handled as the word that it lies in, with the other half masked.

template <typename T>
struct word_access {
    // A byte at address 5 gets offset 4 and lane 1, so the value ABh is spread as AB00h.
    explicit word_access(uint32_t address)
        : offset(address % mem::plane_size & ~1), lane(sizeof(T) == 1 ? address % 2 : 0) {}

    unsigned page = gdc_display_flags.draw_page;
    uint32_t offset;
    unsigned lane;

    plane_words spread(T value) const { return in_every_plane(value << (8 * lane)); }
    plane_words bits() const { return spread(static_cast<T>(~0)); }
    T pick(plane_words words, unsigned plane) const { return word_of_plane(words, plane) >> (8 * lane); }
    void latch(plane_words& target, plane_words words) const { target = select_bits(bits(), words, target); }
    void shift(plane_words words) const {
        sizeof(T) == 1 ? egc_shift_byte(words, lane) : egc_shift_word(words);
    }
};

// The code is a truth table, so the operands pick from its bits.
plane_words raster_operation(uint8_t code, plane_words source, plane_words destination, plane_words pattern) {
    // Zero or all ones, so that one bit of the code answers for all dots at once. The index is 4 x
    // source + 2 x destination + pattern: code C0h has entries 6 and 7, which is source AND
    // destination, and F0h is the source alone.
    const auto entry = [&](unsigned index) { return -plane_words{bit_is_set(code, index)}; };
    const auto by_pattern = [&](unsigned first) {
        return select_bits(pattern, entry(first + 1), entry(first));
    };
    return select_bits(source, select_bits(destination, by_pattern(6), by_pattern(4)),
                       select_bits(destination, by_pattern(2), by_pattern(0)));
}

const plane_words* chosen_colour() {
    switch (egc.fgbg & fgbg_colour) {
    case colour_background: return &egc.bg_planes;
    case colour_foreground: return &egc.fg_planes;
    default: return nullptr;
    }
}

plane_words pattern_operand(plane_words source) {
    if (const plane_words* const colour = chosen_colour()) return *colour;
    // With the pattern loaded by reads, the source just shifted stands in for the register.
    return (egc.ope & ope_load_pattern) == load_on_read ? source : egc.pattern;
}

// Narrows `mask2` to the bits of the transfer.
template <typename T>
plane_words take_source(const word_access<T>& access, plane_words data) {
    // Shifting comes first, as it sets both the mask that narrows `mask2` and the output that is
    // returned.
    if (egc.ope & ope_shift_writes) access.shift(data);
    egc.mask2 &= egc.srcmask;
    return egc_shifted();
}

template <typename T>
plane_words words_to_write(const word_access<T>& access, plane_words data, plane_words destination) {
    switch (egc.ope & ope_written) {
    case written_raster_operation: {
        const plane_words source = take_source(access, data);
        return raster_operation(low_byte(egc.ope), source, destination, pattern_operand(source));
    }
    // A chosen colour bypasses the shifter: `srcmask` does not narrow the write, and nothing is
    // counted off the transfer.
    case written_colour_or_source: return chosen_colour() ? *chosen_colour() : take_source(access, data);
    default: return data;
    }
}

template <typename T>
void write_planes(uint32_t address, T value) {
    const word_access<T> access(address);
    const plane_words destination = load_planes<uint16_t>(access.page, access.offset);
    // Must come before `words_to_write`, which may use the pattern.
    if ((egc.ope & ope_load_pattern) == load_on_write) access.latch(egc.pattern, destination);

    // A copy for `take_source` to narrow, so the guest's mask register keeps its value. The words
    // must be worked out before the store below reads it.
    egc.mask2 = egc.mask;
    const plane_words words = words_to_write(access, access.spread(value), destination);
    store_planes<uint16_t>(access.page, access.offset, words,
                           in_every_plane(egc.mask2) & access.bits() & ~planes_of_colour(egc.access));
    vram_mark_dirty(access.page, address, sizeof(T));
}

template <typename T>
T read_planes(uint32_t address) {
    const word_access<T> access(address);
    const plane_words words = load_planes<uint16_t>(access.page, access.offset);
    const bool feeds_shifter = !(egc.ope & ope_shift_writes);
    access.latch(egc.last_vram, words);
    if (feeds_shifter) access.shift(words);
    if ((egc.ope & ope_load_pattern) == load_on_read) access.latch(egc.pattern, words);

    // Comes after the latches and the shifter, so a plain read still feeds a copy.
    if (egc.ope & ope_plain_reads) return load_le<T>(vram_at(access.page, address));
    return access.pick(feeds_shifter ? egc_shifted() : words, bit_field(egc.fgbg, 8, 2));
}

// A word at an odd address is two bytes, taken in the direction of the transfer.
std::array<unsigned, 2> byte_order() {
    // A descending transfer takes the high byte first, the order in which the shifter lines up its
    // stream.
    return egc_is_descending() ? std::array{1u, 0u} : std::array{0u, 1u};
}

template <typename T>
T egc_read(uint32_t address) {
    // Charged once, even when the word is split into two bytes below.
    cpu_clocks_left -= vramctl.grcg_wait;
    if (address % sizeof(T) == 0) return read_planes<T>(address);
    T value = 0;
    for (const unsigned i : byte_order()) set_byte(value, i, read_planes<uint8_t>(address + i));
    return value;
}

template <typename T>
void egc_write(uint32_t address, T value) {
    cpu_clocks_left -= vramctl.grcg_wait;
    if (address % sizeof(T) == 0) return write_planes(address, value);
    for (const unsigned i : byte_order()) write_planes(address + i, byte_at(value, i));
}

}  // namespace

constinit const memmap_handlers egc_handlers{egc_read, egc_write, egc_read, egc_write};

// Goes past both the wait and the split into bytes, so an odd address would reach the word that
// starts one byte lower.
void egc_write_word(uint32_t address, uint16_t value) {
    write_planes(address, value);
}

void egc_out16(uint16_t port, uint16_t value) {
    write_register(port, 0xFFFF, value);
}

void egc_reset() {
    egc = {};
    egc.access = 0xFFF0;
    egc.fgbg = 0x00FF;
    egc.mask = 0xFFFF;
    egc.leng = 0x000F;
    // Comes last because it reads the length: 000Fh makes a transfer of 16 bits.
    restart_shifter();
}

void egc_bind() {
    for (size_t offset = 0; offset < 2 * std::size(registers); ++offset) {
        ioport_attach_out(first_port + offset, [](uint16_t port, uint8_t value) {
            // The byte is put in both halves and the port picks one: 4A9h changes the high byte of
            // the mask.
            write_register(port, port % 2 ? 0xFF00 : 0x00FF, make_word(value, value));
        });
    }
}

bool egc_state_is_valid() {
    // The registers may hold any value, but the shifter's fields index a buffer and count shifts,
    // so they have ranges to keep.
    return egc_shifter_is_valid();
}
