/*
 * Writes the processor's registers and memory to files in the program's folder for debugging. A
 * register dump puts the registers, the flags and the state of the interrupt controllers into one
 * text file, then copies 64 KB from the base of each of four segments into a file of its own. A
 * memory dump writes low memory as one flat image. One counter ties the files of a register dump
 * together.
 */
#include "machine/system/debug_dump.h"

#include "cpu/cpu.h"
#include "cpu/flag_names.h"
#include "machine/board/system_port.h"
#include "machine/core/linear.h"
#include "machine/core/memory.h"
#include "machine/core/pic.h"
#include "support/files.h"
#include "support/strings.h"
#include "support/textio.h"

namespace {

constexpr struct {
    segment_index segment;
    const char* name;
} dumped_segments[] = {{seg_cs, "cs"}, {seg_ds, "ds"}, {seg_es, "es"}, {seg_ss, "ss"}};

// Raised only at the end of a dump, so its five files share a suffix. Three digits are a minimum
// width: 7 gives "007", 1000 gives "1000".
unsigned dump_number;

std::string controller_lines() {
    const auto& [master, slave] = pic;
    return str_format(
        "\r\nPIC0=%.2x:%.2x:%.2x\r\nPIC1=%.2x:%.2x:%.2x\r\n8255PORTC = %.2x / system-port = %.2x", master.imr,
        master.irr, master.isr, slave.imr, slave.irr, slave.isr, sysport_c, sysport_c);
}

// These are debugging aids: a file that cannot be written is passed over.
void dump_bytes(std::string_view name, byte_view bytes) {
    hostfile_write(hostfile_create(progdir_path(name)), bytes);
}

}  // namespace

std::string debug_flags_text(uint16_t flags) {
    std::string text;
    for (const flag_name_pair& each : flag_names) {
        if (!text.empty()) text += ' ';
        text += flag_name(flags, each.flag);
    }
    return text;
}

std::string debug_register_line() {
    using namespace guest;
    return str_format(
               "AX=%.4x  BX=%.4x  CX=%.4x  DX=%.4x  SP=%.4x  BP=%.4x  SI=%.4x  DI=%.4x\r\n"
               "DS=%.4x  ES=%.4x  SS=%.4x  CS=%.4x  IP=%.4x   ",
               ax, bx, cx, dx, sp, bp, si, di, ds, es, ss, cs, ip) +
           debug_flags_text(cpu_flags()) + "\r\n";
}

void debug_dump_registers() {
    if (std::optional<textio> file = textio_create(progdir_path(str_format("i286reg.%.3u", dump_number)))) {
        textio_write_text(*file, debug_register_line() + controller_lines());
    }
    // One buffer serves the four segments in turn; 64 KB is as far as a 16-bit offset reaches.
    byte_vector contents(64 * kilobyte);
    for (const auto& [segment, name] : dumped_segments) {
        linear_read_block(cpu_segment_base(segment), contents);
        dump_bytes(str_format("i286_%s.%.3u", name, dump_number), contents);
    }
    ++dump_number;
}

void debug_dump_memory() {
    dump_bytes("memory.bin", memory_range(0, mem::low_memory_end));
}
