// Which service stands behind which NOP of the ROM.
#include <algorithm>

#include "machine/bios/bios.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/disk/disk.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/lio/lio.h"
#include "machine/bios/service.h"
#include "machine/core/event.h"
#include "machine/core/wiring.h"

namespace {

constexpr uint32_t lio_first_entry = 0xF9950;
constexpr uint32_t lio_entry_size = 4;
constexpr int32_t lio_clocks = 500;

// An INT enters its handler with interrupts off. A service that waits by repeating its trap needs
// them on, or the interrupt it waits for could not be delivered.
template <void (*Service)()>
void with_interrupts_on() {
    cpu_set_flags(flag_if, true);
    Service();
}

// The far call that led here is left on the stack, so a boot sector can return.
void boot() {
    const uint16_t segment = bios_boot();
    // With segment 0 CS:IP is left alone, and the guest goes on after the trap.
    if (segment == 0) return;
    guest::cs = segment;
    guest::ip = 0;
    cpu_set_flags(flag_if, true);
}

void await_drawing() {
    // The trap repeats until the drawing event is no longer pending.
    if (event_is_pending(event_id::gdc_drawing)) wait_in_trap();
}

// Each row gives the linear address of a NOP, the clocks charged for it and the service to run.
constexpr struct trap {
    uint32_t address;
    int32_t clocks;
    void (*service)();
} traps[] = {
    {0xF9994, 0, await_drawing},
    {0xFD880, 0, bios_power_on},
    {0xFD884, 0, bios_cold_start},
    {0xFD888, 500, kbbios_irq},
    {0xFD88C, 500, serial_bios_irq},
    {0xFD890, 500, fdbios_irq_640k},
    {0xFD894, 500, fdbios_irq_1m},
    {0xFD898, 200, crtbios_service},
    {0xFD89C, 200, serial_bios_service},
    {0xFD8A0, 200, cassette_bios_service},
    {0xFD8A4, 200, printer_bios_service},
    {0xFD8A8, 200, with_interrupts_on<diskbios_dispatch>},
    {0xFD8AC, 200, timer_bios_service},
    {0xFD8B0, 200, block_move_service},
    {0xFD8B4, 0, with_interrupts_on<fdbios_wait>},
    {0xFFFE8, 2000, boot},
    {0xFFFEC, 2000, [] { bios_boot(); }},
};

}  // namespace

void bios_trap(uint32_t address) {
    if (rom_bank) return;  // the test firmware's NOPs are only NOPs

    // An address below the first entry wraps to a huge offset and fails the range test. F9958h
    // gives 8, which is entry 2. F9994h in the table would be entry 17, so lio_entry_count must
    // not exceed 17.
    const uint32_t lio_offset = address - lio_first_entry;
    if (lio_offset < lio_entry_count * lio_entry_size && lio_offset % lio_entry_size == 0) {
        cpu_clocks_left -= lio_clocks;
        lio_dispatch(lio_offset / lio_entry_size);
    } else if (const trap* found = std::ranges::find(traps, address, &trap::address);
               found != std::end(traps)) {
        // The clocks are charged before the service runs, since a waiting service gives up the
        // rest of the slice.
        cpu_clocks_left -= found->clocks;
        found->service();
    }
}
