/*
 * Derives a time stamp from the processor's clock instead of counting. A read adds the counts
 * since `clock_base` to `counter`, and artic_frame_update() moves both forward together.
 */
#include "machine/board/control/artic.h"

#include "cpu/cpu.h"
#include "machine/core/ioport.h"
#include "machine/core/settings.h"

artic_state artic;

namespace {

constexpr int32_t wait_clocks = 20;

uint32_t half_clocks_per_count() {
    // Half clocks keep this whole: 13 of them are 6.5 clocks.
    return (pccore_config.is_8mhz_family() ? 13 : 16) * pccore_config.clock_multiple;
}

uint32_t counts_since_base() {
    const auto half_clocks = static_cast<int32_t>(2 * cpu_clock_now() - artic.clock_base);
    // A base that lies ahead of the present counts as no time passed.
    return half_clocks > 0 ? half_clocks / half_clocks_per_count() : 0;
}

uint8_t read_byte(uint16_t port) {
    return byte_at(artic_read16(port), port & 1);
}

}  // namespace

uint16_t artic_read16(uint16_t port) {
    return (artic.counter + counts_since_base()) >> (port & 2 ? 8 : 0);
}

void artic_frame_update() {
    const uint32_t counts = counts_since_base();
    artic.counter += counts;
    // Moves by whole counts, so the remainder is kept: with 16 to a count, 100 half clocks give 6
    // counts and leave 4.
    artic.clock_base += counts * half_clocks_per_count();
}

void artic_reset() {
    artic = {};
}

void artic_bind() {
    for (uint16_t port = 0x5C; artic_decodes(port); ++port) ioport_attach_in(port, read_byte);
    ioport_attach_out(0x5F, [](uint16_t, uint8_t) { cpu_clocks_left -= wait_clocks; });
}
