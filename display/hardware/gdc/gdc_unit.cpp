#include "display/hardware/gdc/gdc_unit.h"

#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/gdc/gdc_draw.h"
#include "display/hardware/gdc/retrace_poll.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"

namespace {

constexpr uint16_t fifo_command = 0x100;

constexpr uint8_t status_data_ready = 0x01;
constexpr uint8_t status_fifo_full = 0x02;
constexpr uint8_t status_fifo_empty = 0x04;
constexpr uint8_t status_horizontal = 0x40;
constexpr uint8_t status_light_pen = 0x80;

enum command : uint8_t {
    cmd_stop = 0x05,
    cmd_blank = 0x0C,
    cmd_unblank = 0x0D,
    cmd_sync_blank = 0x0E,
    cmd_sync_unblank = 0x0F,
    cmd_wdat = 0x20,  // plus the width and the write mode
    cmd_zoom = 0x46,
    cmd_pitch = 0x47,
    cmd_csrw = 0x49,
    cmd_mask = 0x4A,
    cmd_csrform = 0x4B,
    cmd_vectw = 0x4C,
    cmd_gchrd = 0x68,
    cmd_start = 0x6B,
    cmd_figd = 0x6C,
    cmd_pram = 0x70,  // plus the first byte to write
    cmd_lprd = 0xC0,
    cmd_csrr = 0xE0,
};

// WDAT, RDAT and their DMA forms. Of these only WDAT does anything.
constexpr bool is_transfer(uint8_t code) {
    constexpr uint8_t fixed_bits = 0x60;
    return (code & fixed_bits) == cmd_wdat;
}

constexpr bool is_wdat(uint8_t code) {
    constexpr uint8_t fixed_bits = 0xE4;
    return (code & fixed_bits) == cmd_wdat;
}

struct command_shape {
    uint8_t position;
    uint8_t parameters;
    uint8_t readback;
};

constexpr auto command_shapes = [] {
    std::array<command_shape, 256> shapes{};
    shapes[cmd_sync_blank] = shapes[cmd_sync_unblank] = {gdc_param::sync, sizeof(gdc_sync), 0};
    shapes[cmd_zoom] = {gdc_param::zoom, 1, 0};
    shapes[cmd_pitch] = {gdc_param::pitch, 1, 0};
    shapes[cmd_csrw] = {gdc_param::csrw, 3, 0};
    shapes[cmd_mask] = {gdc_param::mask, 2, 0};
    shapes[cmd_csrform] = {gdc_param::csrform, 3, 0};
    shapes[cmd_vectw] = {gdc_param::vectw, sizeof(gdc_vector), 0};
    shapes[cmd_lprd] = {gdc_param::light_pen, 0, 3};
    shapes[cmd_csrr] = {gdc_param::csrr, 0, 5};
    for (uint8_t n = 0; n < 16; ++n)
        shapes[cmd_pram + n] = {uint8_t(gdc_param::pram + n), uint8_t(16 - n), 0};
    return shapes;
}();

// What the renderer is told when a parameter changes.
struct parameter_effect {
    uint8_t on_text;
    uint8_t on_graphics;
};

constexpr auto parameter_effects = [] {
    using namespace gdc_param;
    using plane::geometry, plane::redraw;
    std::array<parameter_effect, end> effects{};
    const auto assign = [&](unsigned first, unsigned count, parameter_effect effect) {
        std::fill_n(effects.begin() + first, count, effect);
    };
    assign(sync + 1, 5, {geometry, geometry});
    assign(sync + 6, 2, {geometry, geometry | redraw});
    assign(zoom, 1, {0, redraw});
    assign(csrform, 1, {geometry | redraw, redraw});
    assign(csrform + 1, 2, {geometry | redraw, 0});
    assign(pram, 16, {redraw, redraw});
    assign(pitch, 1, {redraw, redraw});
    assign(csrw, 3, {geometry, 0});
    return effects;
}();

bool is_slave(const gdc_unit& unit) {
    return &unit == &gdc.slave;
}

uint8_t& plane_flags_of(const gdc_unit& unit) {
    return is_slave(unit) ? gdc_display_flags.grph_flags : gdc_display_flags.text_flags;
}

void expect_parameters(gdc_unit& unit, command_shape shape) {
    unit.param_pos = shape.position;
    unit.params_left = shape.parameters;
    unit.readback_left = shape.readback;
}

void begin_transfer(gdc_unit& unit, uint8_t code) {
    constexpr uint8_t bytes_by_type[] = {2, 0, 1, 1};  // word, invalid, low byte, high byte
    unit.params[gdc_param::wdat_command] = code;
    expect_parameters(unit, {gdc_param::wdat_data, bytes_by_type[bit_field(code, 3, 2)], 0});
    unit.wdat_pending = unit.params_left != 0;
}

void show_plane(const gdc_unit& unit, bool on) {
    set_bits(plane_flags_of(unit), plane::enabled | bits_if(on, plane::redraw), on);
    pccore_screen_update |= update_every_line;
}

void latch_cursor(gdc_unit& unit) {
    unit.set<uint32_t>(gdc_param::csrr, bit_field(unit.get<uint32_t>(gdc_param::csrw), 0, 18));
    unit.params[gdc_param::csrr + 4] = 0;
}

void take_command(gdc_unit& unit, uint8_t code) {
    unit.last_command = code;
    unit.wdat_pending = false;
    if (is_transfer(code)) return begin_transfer(unit, code);

    switch (code) {
    case cmd_stop:
    case cmd_blank:
    case cmd_sync_blank: show_plane(unit, false); break;
    case cmd_start:
    case cmd_unblank:
    case cmd_sync_unblank: show_plane(unit, true); break;
    case cmd_csrr: latch_cursor(unit); break;
    case cmd_figd:
        if (is_slave(unit)) gdcdraw_figure();
        break;
    case cmd_gchrd:
        if (is_slave(unit)) gdcdraw_gchar_command();
        break;
    }
    expect_parameters(unit, command_shapes[code]);
}

void take_parameter(gdc_unit& unit, uint8_t value) {
    if (unit.params_left == 0) return;
    if (unit.params[unit.param_pos] != value) {
        unit.params[unit.param_pos] = value;
        const parameter_effect effect = parameter_effects[unit.param_pos];
        plane_flags_of(unit) |= is_slave(unit) ? effect.on_graphics : effect.on_text;
    }
    ++unit.param_pos;
    if (--unit.params_left == 0 && is_slave(unit) && is_wdat(unit.last_command)) {
        gdcdraw_wdat();
        unit.wdat_pending = false;
    }
}

// ---- Ports

gdc_unit& unit_at(uint16_t port) {
    return bit_is_set(port, 7) ? gdc.slave : gdc.master;
}

void push(gdc_unit& unit, uint16_t entry) {
    if (unit.fifo_count < unit.fifo.size()) unit.fifo[unit.fifo_count++] = entry;
}

void write_parameter(uint16_t port, uint8_t value) {
    gdc_unit& unit = unit_at(port);
    push(unit, value);
    if (is_slave(unit) && unit.wdat_pending) gdc_process_fifo(unit);
}

void write_command(uint16_t port, uint8_t value) {
    push(unit_at(port), fifo_command | value);
    gdc_process_fifo(unit_at(port));
}

uint8_t read_data(uint16_t port) {
    gdc_unit& unit = unit_at(port);
    if (unit.readback_left == 0) return open_bus;
    --unit.readback_left;
    return unit.params[unit.param_pos++];
}

uint8_t beam_status() {
    if (!event_is_pending(event_id::frame)) return gdc.vsync_status;
    const int32_t clocks = event_clocks_until(event_id::frame);
    // The present instruction may have carried the clock past an edge that has yet to be announced.
    if (clocks < 0) return gdc.vsync_status ^ gdc_status_retrace;
    return gdc.vsync_status | bits_if(clocks % gdc.line_clocks < gdc.line_display_clocks, status_horizontal);
}

uint8_t read_status(uint16_t port) {
    gdc_unit& unit = unit_at(port);
    const uint8_t status = status_light_pen | beam_status() | bits_if(is_slave(unit), gdc.draw_busy) |
                           bits_if(unit.readback_left > 0, status_data_ready) |
                           bits_if(unit.fifo_count == unit.fifo.size(), status_fifo_full) |
                           bits_if(unit.fifo_count == 0, status_fifo_empty);
    gdc_process_fifo(unit);
    if constexpr (!is_pc9821) skip_retrace_poll(in_next_linear);
    return status;
}

}  // namespace

void gdc_process_fifo(gdc_unit& unit) {
    for (const uint16_t entry : std::span(unit.fifo).first(unit.fifo_count)) {
        (entry & fifo_command ? take_command : take_parameter)(unit, low_byte(entry));
    }
    unit.fifo_count = 0;
}

void gdc_flush_fifo(gdc_unit& unit) {
    gdc_process_fifo(unit);
    unit.readback_left = unit.params_left = 0;
}

void gdc_vector_defaults(gdc_unit& unit) {
    unit.set<gdc_vector>(gdc_param::vectw, {.type = unit.params[gdc_param::vectw]});
}

void gdc_units_bind() {
    constexpr uint8_t master_ports = 0x60, slave_ports = 0xA0;
    for (const uint8_t base : {master_ports, slave_ports}) {
        ioport_attach_out_lowdecode(base, 0xFD, {write_parameter, write_command});
        ioport_attach_in_lowdecode(base, 0xFD, {read_status, read_data});
    }
}

bool gdc_unit_is_valid(const gdc_unit& unit) {
    return unit.fifo_count <= unit.fifo.size() &&
           unit.param_pos + unit.params_left + unit.readback_left <= gdc_param::end;
}
