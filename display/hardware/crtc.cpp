/*
 * Takes port writes to the text registers and to the charger, and supplies the memory handlers
 * through which the charger works on several planes in one access. The mode port chooses the
 * planes and rewinds the tile index; tile writes then fill one plane each in turn. The handlers
 * from `grcg_handlers` use the tiles and mode that `grcg` holds at the time of the access.
 */
#include "display/hardware/crtc.h"

#include <utility>

#include "cpu/cpu.h"
#include "display/hardware/changes.h"
#include "display/hardware/vram.h"
#include "machine/core/ioport.h"
#include "machine/core/settings.h"

crtc_registers crtc_regs;
grcg_state grcg;

namespace {

constexpr uint8_t register_bits = 0x1F;
constexpr uint32_t charger_mode_bits = vram_charger_on | vram_charger_rmw;

void write_register(uint16_t port, uint8_t value) {
    // Port bits 1-3 choose the register, so 74h is number 2. The text is marked for redrawing only
    // if the value differs.
    value &= register_bits;
    if (std::exchange(bytes_of(crtc_regs)[bit_field(port, 1, 3)], value) != value)
        gdc_display_flags.text_flags |= plane::redraw_page(0);
}

void write_charger_mode(uint16_t, uint8_t value) {
    if (grcg.charger_type == charger::none) return;
    const uint32_t mode = (value >> 4) & charger_mode_bits;
    grcg.mode_reg = value;
    grcg.tile_index = 0;
    if (grcg.charger_type >= charger::linked_grcg) grcg.charger_mode = mode;
    vramctl_change_mode(charger_mode_bits, mode);
}

void write_tile(uint16_t, uint8_t value) {
    // The byte is doubled to fill a 16-bit plane word, so byte and word accesses find the same
    // tile.
    grcg.tile =
        select_bits(in_plane(grcg.tile_index, 0xFFFF), in_every_plane(make_word(value, value)), grcg.tile);
    grcg.tile_index = (grcg.tile_index + 1) % plane_count;
}

// ---- Graphics memory through the charger

plane_words planes_taking_part() {
    // A set bit in the mode register takes its plane out.
    return ~planes_of_colour(grcg.mode_reg);
}

// A bit is set where every plane agrees with its tile.
template <unsigned Page, typename T>
T compare_tiles(uint32_t address) {
    cpu_clocks_left -= vramctl.grcg_wait;
    plane_words differing =
        (load_planes<T>(Page, address % mem::plane_size) ^ grcg.tile) & planes_taking_part();
    // Folds the four 16-bit planes into the lowest: a difference in plane 3 moves down by 32 and
    // then by 16 bits. Planes left out count as equal.
    differing |= differing >> 32;
    return static_cast<T>(~(differing | differing >> 16));
}

template <unsigned Page, typename T>
void write_tiles_through(uint32_t address, T mask) {
    cpu_clocks_left -= vramctl.grcg_wait;
    store_planes<T>(Page, address % mem::plane_size, grcg.tile, in_every_plane(mask) & planes_taking_part());
    vram_mark_dirty(Page, address, sizeof(T));
}

template <unsigned Page, typename T>
void write_tiles(uint32_t address, T) {
    // The written value is ignored; the tiles replace all bits in the planes taking part.
    write_tiles_through<Page>(address, static_cast<T>(~0));
}

template <unsigned Page>
memmap_handlers handlers_of_page(bool read_modify_write) {
    if (!read_modify_write)
        return {compare_tiles<Page>, write_tiles<Page>, compare_tiles<Page>, write_tiles<Page>};
    // Reads stay plain here, and the written value is the mask of bits that take the tile.
    const memmap_handlers plain = vram_plain_handlers(Page);
    return {plain.read8, write_tiles_through<Page>, plain.read16, write_tiles_through<Page>};
}

}  // namespace

memmap_handlers grcg_handlers(unsigned page, bool read_modify_write) {
    return page == 0 ? handlers_of_page<0>(read_modify_write) : handlers_of_page<1>(read_modify_write);
}

void crtc_cold_start_state() {
    crtc_regs.pl = crtc_regs.ssl = 0;
    crtc_regs.cl = dip::standard_display.is_off() ? 8 : 16;
    crtc_regs.bl = crtc_regs.cl - 1;
    gdc_display_flags.text_flags |= plane::redraw_page(0);

    // Clearing `grcg` must not lose the type, which `crtc_reset` sets just before.
    const charger type = grcg.charger_type;
    grcg = {};
    grcg.charger_type = type;
    vramctl_change_mode(charger_mode_bits, 0);
}

void crtc_reset() {
    crtc_regs = {};
    grcg.charger_type = is_pc9821 ? charger::egc : static_cast<charger>(machine_config.GRCG_EGC & 3);
    crtc_cold_start_state();
}

void crtc_bind() {
    ioport_attach_out_lowdecode(0x70, every_second_port,
                                {write_register, write_register, write_register, write_register,
                                 write_register, write_register, write_charger_mode, write_tile});
    ioport_attach_in_lowdecode(0x7C, 0xFF, {[](uint16_t) { return grcg.mode_reg; }});
}

bool crtc_regs_are_valid() {
    return std::ranges::max(bytes_of(crtc_regs)) <= register_bits;
}

bool grcg_state_is_valid() {
    return grcg.tile_index < plane_count && grcg.charger_type <= charger::egc;
}
