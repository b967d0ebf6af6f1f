// Power-on and cold start: what the firmware does to the devices, to memory and to the work area.
#include <algorithm>

#include "display/hardware/crtc.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/vram.h"
#include "machine/bios/bios.h"
#include "machine/bios/crt/crt.h"
#include "machine/bios/disk/disk.h"
#include "machine/bios/keyboard.h"
#include "machine/bios/service.h"
#include "machine/board/control/nec_port.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "storage/floppy/fdc.h"

using namespace work_area;

namespace {

constexpr unsigned vector_count = 0x20;
// This lies within the vector_count vectors, so it has to be set after the loop that fills them.
constexpr unsigned basic_vector = 0x1E;

// The values go to the same port one after another, which suits registers that take a sequence of
// bytes.
void write_port(uint16_t port, std::initializer_list<uint8_t> values) {
    for (const uint8_t value : values) ioport_out8(port, value);
}

void program_dma_controller() {
    constexpr uint16_t bank_mode_port = 0x29, master_clear_port = 0x1B, command_port = 0x11;
    constexpr uint16_t bank_ports[] = {0x27, 0x21, 0x23, 0x25};
    constexpr uint8_t requests_active_low = 0x40;
    write_port(bank_mode_port, {0, 1, 2, 3});  // no channel carries into its bank
    for (const uint16_t bank_port : bank_ports) write_port(bank_port, {0});
    // The master clear also resets the command register, so the command must follow it.
    write_port(master_clear_port, {0});
    write_port(command_port, {requests_active_low});
}

void program_timer() {
    constexpr uint16_t beep_timer_port = 0x73;
    constexpr uint8_t counter0_once = 0x30, counter1_square_wave = 0x76, counter2_square_wave = 0xB6;
    constexpr uint16_t count_for_2khz = 1229;
    write_port(port::timer_control, {counter0_once});
    // A count of 0 is the longest the counter has, 65536.
    write_port(port::system_timer, {0, 0});
    write_port(port::timer_control, {counter1_square_wave});
    // 1229 is 04CDh, so CDh goes out first and then 04h.
    write_port(beep_timer_port, {low_byte(count_for_2khz), high_byte(count_for_2khz)});
    write_port(port::timer_control, {counter2_square_wave});  // once it has a count
}

void program_interrupt_controllers() {
    const auto initialise = [](uint16_t command_port, uint16_t data_port, const pic_setting& setting) {
        write_port(command_port, {setting.icw[0]});
        // The first word, on the command port, opens the sequence. The controller then expects the
        // others on the data port in this order.
        write_port(data_port, {setting.icw[1], setting.icw[2], setting.icw[3]});
    };
    initialise(port::pic_master, port::pic_master_mask, pic_master_setting);
    initialise(port::pic_slave, port::pic_slave_mask, pic_slave_setting);
    // The masks come last: the data port takes a mask only when the initialisation sequence is
    // over, and starting that sequence clears the old one.
    write_port(port::pic_master_mask, {pic_master_setting.imr});
    write_port(port::pic_slave_mask, {pic_slave_setting.imr});
}

void bios_clear_memory() {
    const auto clear = [](byte_span area) { std::fill_n(area.data(), area.size(), uint8_t{0}); };
    // This starts at address 0, so the interrupt vectors and the work area are wiped as well.
    clear(memory_range(0, mem::text_codes));
    clear(memory_range(mem::extended, mem::low_memory_end - mem::extended));
    clear(extmem.block);
    // Text memory is filled with white spaces through the text service instead of being zeroed.
    crtbios_clear_text(' ', white_text);
    for (const unsigned page : {0, 1}) {
        for (const uint32_t plane : plane_addresses) clear({vram_at(page, plane), mem::plane_size});
    }
    if constexpr (is_pc9821) clear(vram256);
    // The planes were filled directly in memory, so the redraw has to be requested here.
    gdc_display_flags.grph_flags |= plane::redraw;
}

void install_vectors() {
    // The ROM holds a table of 32 words, one offset for each vector from 00h to 1Fh. The handlers
    // share the segment of the table.
    const guest_word offsets{bios_rom::vectors, bios_rom::segment};
    for (unsigned number = 0; number < vector_count; ++number)
        interrupt_vector(number).point_at(bios_rom::segment, offsets[number]);
    // This replaces the entry that the loop has just written. Dividing the linear address by 16
    // gives the segment.
    interrupt_vector(basic_vector).point_at(mem::rom / 16, 0);
}

void describe_system() {
    constexpr unsigned megabytes_below_hole = 14, hole_end_mb = 15;
    const bool is_v30 = dip::v30_processor.is_off();
    const unsigned megabytes = pccore_config.extmem_mb;
    // This and the next two assignments replace whole bytes. describe_disks adds bits to
    // start_flags and processor, so it must run later.
    start_flags = started;
    processor = is_v30 ? 0 : is_pc9821 ? processor_386 : processor_286;
    work_area::system = system_not_first_model | (memory_switch(3) & main_memory_blocks) |
                        bits_if(is_v30, system_v30) |
                        bits_if(pccore_config.is_8mhz_family(), system_8mhz_family);
    // One megabyte is 8 units of 128 KB. 8 MB gives 64, and 14 MB or more gives 112.
    extended_128k = std::min(megabytes, megabytes_below_hole) * 8;
    // Extended memory starts at 1 MB, so its first 15 MB end at the 16 MB address, and only what
    // lies beyond is counted. 17 MB gives 2. Below 15 MB the byte keeps the zero left by the
    // clearing.
    if (megabytes >= hole_end_mb) extended_high_mb = megabytes - hole_end_mb;
}

void describe_display() {
    graphics_board = has_colour_display | bits_if(!dip::standard_display.is_off(), has_400_lines) |
                     bits_if(gdc.mode_bits & mode_analog_board, has_16_colours) |
                     bits_if(!dip::basic_graphics.is_off(), extended_graphics) |
                     bits_if(grcg.charger_type != charger::none, has_charger);
    // The comparison relies on the order of the charger types: egc and those after it count as
    // having an EGC.
    graphics_state = gdc_mode_changed | gdc_flashless | bits_if(grcg.charger_type >= charger::egc, has_egc) |
                     bits_if(!dip::gdc_at_2_5mhz.is_off(), gdc_may_run_at_5mhz);
    row_last_line = 15;
    if constexpr (is_pc9821) {
        display_extension.set(has_display_modes | has_31khz);
        graphics_extension = has_256_colours;
    }
}

void describe_disks() {
    // The low four bits mark drives 0 to 3 as two-sided, and the high four give them 80 cylinders.
    constexpr uint8_t all_two_sided_80_cylinders = 0xFF;
    // Only an explicit choice of the 640 KB interface selects it; every other boot choice counts
    // as the 1 MB one.
    const bool on_1m_interface = bios_boot_choice() != boot_choice::floppy_640k;
    fdbios_note_equipment(on_1m_interface);
    start_flags.set(floppy_1m_interface, on_1m_interface);
    floppy_parameters_1m.point_at(bios_rom::segment, bios_rom::floppy_parameters_1m);
    floppy_parameters_640k.point_at(bios_rom::segment, bios_rom::floppy_parameters_640k);
    drive_modes_1m = all_two_sided_80_cylinders;
    drive_modes_640k = all_two_sided_80_cylinders;
    if (fdc.has_144_port) drives_144.set(fdc.equipment);
    if (pccore_config.disk_interfaces & interface_ide) {
        processor.set(has_ide);
        hdbios_note_sasi_disks();
    }
}

void bios_init_work_area() {
    describe_system();
    describe_display();
    describe_disks();
}

// Clearing must come first, because it would wipe the vectors, the keyboard state and the work
// area that the other three steps fill in.
void start_afresh() {
    bios_clear_memory();
    install_vectors();
    kbbios_init();
    bios_init_work_area();
}

// The bootstrap jumps to this code, which has to be in RAM because it switches the ROM.
void prepare_for_itf() {
    constexpr std::array<uint8_t, 6> code{
        0xEE,                          // OUT DX, AL
        0xEA, 0x00, 0x00, 0xFF, 0xFF,  // JMP FFFF:0000
    };
    // The six bytes occupy 0:04F8 to 0:04FD, just below start_flags. They must be written after
    // start_afresh, which clears this memory.
    write_guest_record(0, bank_switcher, code);
    // AL and DX are the operands of the OUT in that code, so they must still hold these values
    // when the bootstrap jumps there.
    guest::al = rom_bank_itf;
    guest::dx = rom_bank_port;
}

void restore_memory_switches() {
    // Memory switches are numbered from 1. The values come from a freshly constructed
    // machine_settings, not from the current configuration.
    for (unsigned number = 1; const uint8_t value : machine_settings{}.MEMswtch)
        memory_switch(number++) = value;
}

void start_fm_timers() {
    constexpr uint32_t fm_boards = 0x7E;
    constexpr uint16_t address_port = 0x188, data_port = 0x18A;
    constexpr uint8_t timer_control = 0x27, run_both_and_clear_flags = 0x3F;
    // The board setting is tested as a set of bits, and one match with bits 1 to 6 is enough.
    if (!(static_cast<uint32_t>(pccore_config.sound_board) & fm_boards)) return;
    // The address port selects the register that the data port then writes.
    ioport_out8(address_port, timer_control);
    ioport_out8(data_port, run_both_and_clear_flags);
}

}  // namespace

void bios_power_on() {
    crtc_cold_start_state();
    gdc_cold_start_state();
    program_dma_controller();
    program_timer();
    program_interrupt_controllers();
    start_afresh();
    crtbios_show_text(true);

    // The carry flag gives the bootstrap the choice made below: clear when the code in RAM has
    // been prepared, set when the memory switches have been restored.
    cpu_set_flags(flag_cf, !machine_config.ITF_WORK);
    machine_config.ITF_WORK ? prepare_for_itf() : restore_memory_switches();
}

void bios_cold_start() {
    start_afresh();
    // The mode is set after start_afresh, which has just cleared the work area and the text
    // screen.
    crtbios_mode_set(crt_simple_graphics | bits_if(dip::text_20_rows.is_off(), crt_20_rows) |
                     bits_if(dip::text_40_columns.is_off(), crt_40_columns));
    if (pccore_config.model == machine_model::vx) start_fm_timers();
}
