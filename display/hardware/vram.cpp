/*
 * Maps the processor's accesses to the graphics planes as `vram_mode` directs. A change of mode
 * replaces the handlers in the memory map, so the plain ones need not test the page or mode on
 * each access. They charge `grph_wait`, reach one page's memory and mark what was written for the
 * renderer.
 */
#include "display/hardware/vram.h"

#include "cpu/cpu.h"
#include "display/hardware/changes.h"
#include "display/hardware/crtc.h"
#include "display/hardware/egc.h"
#include "machine/core/settings.h"

vramctl_state vramctl;

namespace {

template <unsigned Page, typename T>
T read_plane(uint32_t address) {
    cpu_clocks_left -= vramctl.grph_wait;
    return load_le<T>(vram_at(Page, address));
}

template <unsigned Page, typename T>
void write_plane(uint32_t address, T value) {
    cpu_clocks_left -= vramctl.grph_wait;
    store_le<T>(vram_at(Page, address), value);
    vram_mark_dirty(Page, address, sizeof(T));
}

template <unsigned Page>
constexpr memmap_handlers plain_handlers{read_plane<Page>, write_plane<Page>, read_plane<Page>,
                                         write_plane<Page>};

memmap_handlers plane_handlers(uint32_t mode) {
    const unsigned page = mode & vram_page_1;
    if (!(mode & vram_charger_on)) return vram_plain_handlers(page);
    // The EGC takes precedence over the page and read-modify-write bits, but counts only while the
    // charger is on.
    return mode & vram_egc ? egc_handlers : grcg_handlers(page, mode & vram_charger_rmw);
}

}  // namespace

memmap_handlers vram_plain_handlers(unsigned page) {
    return page == 0 ? plain_handlers<0> : plain_handlers<1>;
}

void memmap_select_vram_mode(uint32_t mode) {
    if (is_pc9821 && (mode & vram_256_colours)) return vram256_map_windows();
    const memmap_handlers handlers = plane_handlers(mode);
    memmap_install(mem::plane_b, mem::ems_frame, handlers);
    // The fourth plane lies apart from the other three and has its own enabling bit; without it
    // the range is unmapped, whatever the charger does.
    memmap_install(mem::plane_e, mem::rom, mode & vram_plane_e ? handlers : memmap_unmapped);
}

void vramctl_change_mode(uint32_t mask, uint32_t value) {
    copy_bits(vramctl.vram_mode, mask, value);
    memmap_select_vram_mode(vramctl.vram_mode);
}

void vramctl_set_waits(frame_period period) {
    // The waits are stored in pairs, display before retrace: entries 0, 2 and 4 serve the display,
    // entries 1, 3 and 5 the retrace.
    const auto waits = std::span(machine_config.VRAMwait).subspan(period == frame_period::retrace ? 1 : 0);
    vramctl.text_wait = waits[0];
    vramctl.grph_wait = waits[2];
    vramctl.grcg_wait = waits[4];
}

// Mode 0 is page 0 with plain access and no plane E. The waits are zero too, until
// `vramctl_set_waits` is called.
void vramctl_reset() {
    vramctl = {};
    memmap_select_vram_mode(vramctl.vram_mode);
}

bool vramctl_state_is_valid() {
    return std::max({vramctl.text_wait, vramctl.grph_wait, vramctl.grcg_wait}) <= UINT8_MAX;
}
