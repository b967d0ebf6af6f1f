#include "display/hardware/gdc/gdc_palette.h"

#include <utility>

#include "machine/core/event.h"
#include "machine/core/ioport.h"

palette_event_log palette_event_list;

namespace {

constexpr uint8_t level_bits = 0x0F;
constexpr uint8_t digital_colour_bits = 0x77;

constexpr std::array<uint16_t, 16> power_on_palette{0x000, 0x007, 0x070, 0x077, 0x700, 0x707, 0x770, 0x777,
                                                    0x444, 0x00F, 0x0F0, 0x0FF, 0xF00, 0xF0F, 0xFF0, 0xFFF};

// The level of each component that the digital colour lights.
struct primary_mix {
    uint8_t blue, red, green;
};

primary_mix mix_of(unsigned colour, uint8_t level) {
    const auto lit = [&](unsigned index) -> uint8_t { return bits_if(bit_is_set(colour, index), level); };
    return {lit(0), lit(1), lit(2)};
}

void log_change(unsigned entry, analog_component component, uint8_t value) {
    palette_event_log& log = palette_event_list;
    if (!log.has_room()) return;
    if (gdc.vsync_status) {
        log.changed_in_retrace = true;
    } else {
        const uint16_t index = entry * sizeof(analog_colour) + component;
        log.events[log.count++] = {event_clocks_until(event_id::frame), index, value, 0};
    }
}

void set_digital_register(unsigned index, uint8_t value) {
    if ((std::exchange(gdc.digital_palette[index], value) ^ value) & digital_colour_bits)
        gdc_display_flags.palette_changed = true;
}

void write_analog(unsigned entry, port_component component, uint8_t value) {
    constexpr analog_component in_register[] = {analog_green, analog_red, analog_blue};
    gdc.analog_readback[entry][component] = value;
    gdc_palette_analog_set(entry, in_register[component], value);
}

// Eight ramps, interleaved: a grey one and one for each digital colour.
void fill_palette256() {
    for (unsigned entry = 0; entry < gdc.palette256.size(); ++entry) {
        const unsigned colour = entry % 8;
        const primary_mix mix = colour == 0 ? mix_of(7, std::max(entry, 4u) - 4) : mix_of(colour, entry | 7);
        gdc.palette256[entry] = {mix.green, mix.red, mix.blue};
    }
}

// ---- Ports

unsigned digital_register_at(uint16_t port) {
    constexpr uint8_t registers[] = {3, 1, 2, 0};
    return registers[bit_field(port, 1, 2)];
}

port_component component_at(uint16_t port) {
    return static_cast<port_component>(bit_field(port, 1, 2) - 1);
}

unsigned analog_entry() {
    return gdc.palette_index % gdc.analog_palette.size();
}

void write_index(uint16_t port, uint8_t value) {
    if (gdc.is_digital()) return set_digital_register(digital_register_at(port), value);
    gdc.palette_index = value;
}

void write_component(uint16_t port, uint8_t value) {
    if (gdc.is_digital()) return set_digital_register(digital_register_at(port), value);
    if (!gdc.is_256_colours()) return write_analog(analog_entry(), component_at(port), value);
    gdc.palette256[gdc.palette_index][component_at(port)] = value;
    gdc_display_flags.palette_changed = true;
}

uint8_t read_index(uint16_t port) {
    return gdc.is_digital() ? gdc.digital_palette[digital_register_at(port)] : gdc.palette_index;
}

uint8_t read_component(uint16_t port) {
    if (gdc.is_digital()) return gdc.digital_palette[digital_register_at(port)];
    if (!gdc.is_256_colours()) return gdc.analog_readback[analog_entry()][component_at(port)];
    return gdc.palette256[gdc.palette_index][component_at(port)];
}

// Each entry of the table is 0GRBh.
void gdc_palette_analog_load(std::span<const uint16_t, 16> table) {
    for (unsigned entry = 0; entry < table.size(); ++entry) {
        write_analog(entry, port_green, bit_field(table[entry], 8, 4));
        write_analog(entry, port_red, bit_field(table[entry], 4, 4));
        write_analog(entry, port_blue, bit_field(table[entry], 0, 4));
    }
}

}  // namespace

void gdc_palette_digital_set(unsigned colour, uint8_t value) {
    const unsigned shift = colour & 4 ? 0 : 4;
    uint8_t both_colours = gdc.digital_palette[colour % 4];
    copy_bits(both_colours, 0x0F << shift, value << shift);
    set_digital_register(colour % 4, both_colours);
}

void gdc_palette_analog_set(unsigned entry, analog_component component, uint8_t value) {
    entry %= gdc.analog_palette.size();
    if (!((std::exchange(gdc.analog_palette[entry][component], value) ^ value) & level_bits)) return;
    gdc_display_flags.palette_changed = true;
    log_change(entry, component, value);
}

void gdc_palette_defaults() {
    gdc.digital_palette = digital_identity;
    for (unsigned entry = 0; entry < gdc.analog_palette.size(); ++entry) {
        const primary_mix mix = entry == 8 ? mix_of(7, 7) : mix_of(entry, entry < 8 ? 15 : 10);
        gdc.analog_palette[entry] = {mix.blue, mix.green, mix.red};
    }
    gdc_display_flags.palette_changed = true;
}

void gdc_palette_cold_start() {
    gdc.digital_palette = digital_identity;
    if (gdc.mode_bits & mode_analog_board) gdc_palette_analog_load(power_on_palette);
    if (is_pc9821) fill_palette256();
    gdc_display_flags.palette_changed = true;
}

void gdc_palette_bind() {
    constexpr uint8_t base = 0xA8;
    constexpr uint8_t four_even_ports = 0xF9;
    ioport_attach_out_lowdecode(base, four_even_ports,
                                {write_index, write_component, write_component, write_component});
    if (is_pc9821) {
        ioport_attach_in_lowdecode(base, four_even_ports,
                                   {read_index, read_component, read_component, read_component});
    }
}

bool palette_events_are_valid() {
    const palette_event_log& log = palette_event_list;
    if (log.count < log.closed || log.count > log.capacity) return false;
    return std::ranges::all_of(
        std::span(log.events).first(std::max(log.count, 0)),
        [](const palette_event& event) { return event.index < sizeof(analog_registers); });
}
