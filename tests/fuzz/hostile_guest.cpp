/*
 * Turns the bytes of a fuzz input into a machine and a guest that misuses it through ports,
 * memory, DMA, host events and BIOS calls. One static machine serves every input: fresh_machine
 * resets its configuration, disks and host, and start_chosen_machine then applies settings from
 * the input and powers it on. Each step takes as many bytes as it needs from the shared input, so
 * the same bytes replay the same doings. A BIOS call is a few bytes of loaded code that end in a
 * halt, run for one frame. require_sound_machine closes an input with a check of the state.
 */
#include "tests/fuzz/hostile_guest.h"

#include "audio/mixer.h"
#include "cpu/cpu.h"
#include "frontend/host/ports/logic/midi_connection.h"
#include "frontend/host/ports/logic/synth_output.h"
#include "machine/board/input/keystat.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/system/pccore.h"
#include "machine/system/statefile_sections.h"
#include "storage/disk/sxsi.h"
#include "storage/drive_manager.h"
#include "tests/harness/gf1_patch.h"
#include "tests/harness/memory_screen.h"
#include "tests/harness/memory_sound.h"
#include "tests/harness/sound_driver.h"

namespace {

// CLI, HLT and a jump back to the HLT: the jump ends at offset 4, and 4 - 3 is 1. Should anything
// wake the processor, it halts again.
constexpr uint8_t halt_for_ever[] = {0xFA, 0xF4, 0xEB, 0xFD};

// ---- The machine

void choose_settings(fuzz_input& input) {
    using enum soundboard_type;
    machine_settings& settings = machine_config;
    // A zero byte, which is also what an exhausted input gives, takes the first of each list.
    // Repeated entries raise the odds of a setting.
    settings.SNDboard = static_cast<uint8_t>(input.one_of(
        {pc9801_86, none, pc9801_14, pc9801_26, pc9801_26_86, pc9801_118, chibi_oto, speak, spark, amd98}));
    settings.pc_model = input.one_of<const char*>({"VX", "VM", "EPSON"});
    settings.clk_base = input.one_of({base_clock_10mhz_family, base_clock_8mhz_family});
    settings.clk_mult = input.one_of({1, 1, 1, 1, 1, 2, 2, 5});
    settings.SampleHz = input.one_of({11025, 11025, 22050, 44100, 0});
    settings.ExMemory = input.one_of({0, 0, 1});
    settings.GRCG_EGC = input.one_of({3, 3, 2, 1, 0});
    settings.LCD_MODE = input.one_of({0, 0, 1, 3});
    // Flips bits of the defaults that fresh_machine has just put back, so zero bytes mean an
    // unchanged machine and nothing carries over from the last input.
    for (uint8_t& switches : settings.DIPswtch) switches ^= input.byte();
    const uint8_t options = input.byte();
    // The six options take bits 0 to 5 in the order of this list.
    for (unsigned number = 0; bool* option : {&settings.DispSync, &settings.Real_Pal, &settings.uPD72020,
                                              &settings.color16b, &settings.skipline, &settings.USE144FD})
        *option ^= bit_is_set(options, number++);
    settings.pc9861_e = true;

    const int depth = input.one_of({8, 16, 24, 32});
    const screen_turn turn = input.one_of({screen_turn::none, screen_turn::left, screen_turn::right});
    screen.create(depth, turn, input.flag());
}

void provide_disks(const temp_folder& folder) {
    const auto shortened = [](byte_vector image) {
        // The header still claims the full size, so most of the disk lies behind the end of its
        // file.
        image.resize(64 * kilobyte);
        return image;
    };
    // The images are built once, but their files are written for each input, because a guest may
    // have changed the last ones.
    static const byte_vector sasi_disk = shortened(hdi_image(halt_for_ever, sasi_5mb_disk));
    static const byte_vector scsi_disk = shortened(vhd_image(halt_for_ever));
    static const byte_vector d88 = d88_image(halt_for_ever, short_floppy);
    static const byte_vector fdi = fdi_image(halt_for_ever, short_floppy);
    machine_config.HDDFILE = {folder.write("1.hdi", sasi_disk), folder.write("2.hdi", sasi_disk)};
    machine_config.SCSIHDD[0] = folder.write("3.hdd", scsi_disk);
    // Floppies go straight into their drives, while hard disks are only named in the
    // configuration. Both have to be in place before the machine is powered on.
    fdd_insert_image(0, folder.write("a.d88", d88));
    fdd_insert_image(1, folder.write("b.fdi", fdi));
}

// Plays on the patches that fresh_machine has put into the machine's folder. The 64 bytes of noise
// wait in the queue as if a keyboard had sent them.
comm_port* connect_synthesiser() {
    const auto instruments = synthbank_create(22050);
    synthbank_load_all(*instruments);
    const auto from_keyboard = std::make_shared<midi_input_queue>();
    midi_queue_long(*from_keyboard, noise_bytes(64));
    return midi_connection_create(*synth_output_open(instruments), from_keyboard, "GS");
}

// ---- Ports

struct port_group {
    // A group covers count ports from first on, step apart: {0x64, 5} is 0x64, 0x66, 0x68, 0x6A
    // and 0x6C.
    uint16_t first;
    uint8_t count;
    uint8_t step = 2;
};

// A group is chosen before a port within it, so the single port 0x20 comes up as often as a whole
// group of sixteen. A range listed twice with different steps favours its even ports.
constexpr port_group port_groups[] = {
    {0x00, 2},      {0x08, 2},                                     // interrupt controllers
    {0x01, 16},     {0x21, 5},                                     // DMA
    {0x20, 1},      {0x30, 8, 1},   {0x40, 8, 1}, {0x50, 16, 1},   // calendar, serial, keyboard, printer
    {0x71, 4},      {0x3FD9, 4},                                   // timers
    {0x60, 2},      {0xA0, 2},      {0x64, 5},    {0xA4, 6},       // the two GDCs, modes and palette
    {0x70, 6},      {0x7C, 2},      {0x9A0, 5},   {0xA1, 5},       // CRTC, GRCG, character generator
    {0x4A0, 8},     {0x4A0, 16, 1},                                // EGC
    {0x90, 3},      {0xC8, 3},      {0xBE, 1},    {0x4BE, 1},      // floppy interfaces
    {0x80, 2},      {0xCC0, 4},                                    // SASI and SCSI
    {0xF0, 4},      {0x439, 4},     {0x8E1, 5},   {0xC03, 18, 1},  // processor, ROM banks, EMS
    {0xCF8, 8, 1},  {0x7EF, 1},     {0x841E, 1},  {0x7FD9, 4},     // PCI, commands, switches, mouse
    {0xBFDB, 1},    {0xB0, 12, 1},  {0xE0D0, 2},                   // mouse rate, PC-9861K, MPU-PC98II
    {0x88, 4},      {0x188, 2},     {0x18C, 2},   {0x588, 4},      // FM chips
    {0xD8, 7, 1},   {0xA460, 8},    {0xA66E, 1},  {0xF40, 12, 1},  // AMD-98, PCM, codec
    {0xC24, 10, 1},
};

// Devices that take a command or a register number at one port, and what goes with it at another.
constexpr struct command_ports {
    // Some devices use one port for both, and then command and data are equal. A pair that stands
    // twice is chosen twice as often.
    uint16_t command;
    uint16_t data;
} command_devices[] = {
    {0x62, 0x60},   {0xA2, 0xA0},   {0xA2, 0xA0},     {0x92, 0x92},   {0xCA, 0xCA},   {0x82, 0x80},
    {0xCC0, 0xCC2}, {0x77, 0x71},   {0xE0D2, 0xE0D0}, {0x188, 0x18A}, {0x18C, 0x18E}, {0x88, 0x8A},
    {0x588, 0x58A}, {0x58C, 0x58E}, {0xD8, 0xDA},     {0xF44, 0xF45}, {0x7C, 0x7E},   {0xA468, 0xA46C},
};

uint16_t chosen_port(fuzz_input& input) {
    const port_group& group = input.one_of(port_groups);
    // For {0xA4, 6} the byte 8 gives 8 % 6 = 2, and two steps of 2 lead to 0xA8.
    return group.first + input.byte() % group.count * group.step;
}

void write_port(fuzz_input& input) {
    const uint16_t port = chosen_port(input);
    ioport_out8(port, input.byte());
}

void access_port(fuzz_input& input) {
    // Half of the accesses go to any of the 65,536 ports, so ports outside the table are reached
    // too.
    const uint16_t port = input.flag() ? input.word() : chosen_port(input);
    switch (input.byte() % 5) {
    case 0: return ioport_out16(port, input.number());
    case 1: return ioport_out32(port, input.number());
    case 2: return void(ioport_in16(port));
    case 3: return void(ioport_in32(port));
    default: return void(ioport_in8(port));
    }
}

void send_commands(fuzz_input& input) {
    const command_ports& ports = input.one_of(command_devices);
    const int parameters = input.one_of({1, 1, 1, 1, 2, 6, 8, 11});
    // With one parameter the device is treated like a set of registers, and up to 12 pairs of
    // index and value follow each other. With more, a single command gets all its parameters in a
    // row.
    for (int commands = parameters == 1 ? input.one_of({1, 2, 4, 12}) : 1; commands > 0; --commands) {
        ioport_out8(ports.command, input.number());
        for (int count = 0; count < parameters; ++count) ioport_out8(ports.data, input.number());
    }
}

// What chance alone would seldom hit upon.
void open_the_way(fuzz_input& input) {
    // Each opening is a list of ports with the values for each, sent in this order. Ports recur
    // within a list, as in 0x18C, 0x18E, 0x18C, 0x18E, so it cannot be a map. The device stays as
    // the opening leaves it, for later steps to build on.
    static const std::vector<std::pair<uint16_t, byte_vector>> openings[] = {
        {{0x62, {0x0D}}, {0xA2, {0x0D}}, {0x68, {0x0F}}},                      // text and graphics shown
        {{0x6A, {0x07, 0x01, 0x21}}, {0xA2, {0x0D}}},                          // 256 colours
        {{0x6A, {0x20, 0x07, 0x05}}, {0x7C, {0x80}}},                          // EGC
        {{0xA2, {0x4C}}, {0xA0, {0x10, 7, 0, 8, 0}}, {0xA2, {0x68}}},          // a graphic character
        {{0xA460, {0x01}}, {0x188, {0x29}}, {0x18A, {0x9F}}},                  // all of the OPNA
        {{0x188, {0x28}}, {0x18A, {0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6}}},      // every FM key down
        {{0x18C, {0x00}}, {0x18E, {0x60}}, {0x18C, {0x08}}, {0x18E, {1, 2}}},  // ADPCM memory written,
        {{0x18C, {0x00}}, {0x18E, {0x20}}, {0x18C, {0x08}}},                   // read
        {{0x18C, {0x01}}, {0x18E, {0xC0}}, {0x18C, {0x00}}, {0x18E, {0xB0}}},  // and played
        {{0xA468, {0x30}}, {0xA46A, {0x07}}, {0xA468, {0xB0}}},                // PCM from the FIFO
        {{0xF44, {0x09}}, {0xF45, {0x05}}, {0xF44, {0x08}}},                   // the codec by DMA
        {{0xE0D2, {0xEC}}, {0xE0D0, {0xFF}}, {0xE0D2, {0x8F, 0xB8, 0x0A}}},    // the MPU's tracks
        {{0xE0D2, {0x3F}}, {0xE0D0, {0x90, 60, 100, 0x99, 36, 100}}},          // notes in UART mode
        {{0x82, {0x03}}, {0x80, {0x01}}},                                      // the SASI controller selected
        {{0xCC0, {0x15}}, {0xCC2, {0x00}}, {0xCC0, {0x18}}, {0xCC2, {0x07}}},  // a SCSI target selected
    };
    for (const auto& [port, values] : input.one_of(openings)) {
        for (const uint8_t value : values) ioport_out8(port, value);
    }
}

void ask_command_port(fuzz_input& input) {
    sysport_command(input.one_of<const char*>({"cpu", "clock", "multiple", "sasibios", "scsibios", "scsi_dev",
                                               "open_hostdrv", "intr_hostdrv", "close_hostdrv"}));
}

// Enough for a sector, or to fill a FIFO.
void stream_data(fuzz_input& input) {
    const uint16_t port = input.one_of(command_devices).data;
    const bool reads = input.flag();
    // Written bytes are count * step, cut to 8 bits: a step of 3 and a count of 64 give 192, 189,
    // 186 and so on, and a step of 0 gives zeros. One byte of input thus fills a whole sector.
    const uint8_t step = input.byte();
    for (int count = input.one_of({1, 7, 64, 256, 1024}); count > 0; --count)
        reads ? void(ioport_in8(port)) : ioport_out8(port, count * step);
}

void start_dma(fuzz_input& input) {
    constexpr uint16_t mask_port = 0x15, mode_port = 0x17, first_address_port = 0x01, first_count_port = 0x03;
    const uint8_t mode = input.byte();
    // The low two bits of a DMA mode name its channel, so the address and count set below belong
    // to the channel that the mode addresses.
    const unsigned channel = mode % 4;
    for (const uint16_t port : {first_address_port, first_count_port}) {
        const uint16_t value = input.number();
        // A channel's registers lie 4 ports after those of the one before: channel 2 has its
        // address at 0x09 and its count at 0x0B. Each takes its low byte first, then its high byte
        // at the same port.
        out_bytes(port + 4 * channel, {low_byte(value), high_byte(value)});
    }
    ioport_out8(mode_port, mode);
    // A channel number with bit 2 clear lifts the mask. It comes last, so the channel does not run
    // before its address, count and mode are set.
    ioport_out8(mask_port, channel);
}

// ---- Memory, time and the host

void access_memory(fuzz_input& input) {
    const uint32_t base = input.one_of<uint32_t>({0x400,
                                                  0x500,
                                                  mem::text_codes,
                                                  mem::text_attributes,
                                                  mem::cg_window,
                                                  mem::plane_b,
                                                  mem::plane_r,
                                                  mem::ems_frame,
                                                  mem::expansion,
                                                  mem::plane_e,
                                                  mem::plane_e + 0x100,
                                                  mem::rom,
                                                  mem::extended,
                                                  mem::low_memory_end,
                                                  2 * megabyte,
                                                  0xF00000,
                                                  0xF80000,
                                                  0x1000000,
                                                  0xFFF00000,
                                                  0});
    // The sum may wrap, which is how a place just below a base is reached: 0x500 + ~3 is 0x4FC.
    // Accesses of several bytes can therefore straddle the start of a region.
    const uint32_t address = (base + input.number()) & cpu_address_mask;
    std::array<uint8_t, 64> block;
    switch (input.byte() % 8) {
    case 0: return phys_write8(address, input.byte());
    case 1: return phys_write16(address, input.word());
    case 2: return phys_write32(address, input.number());
    case 3: return phys_write_block(address, input.bytes(16));
    case 4: return void(phys_read8(address));
    case 5: return void(phys_read16(address));
    case 6: return void(phys_read32(address));
    default: return phys_read_block(address, block);
    }
}

void pass_time(fuzz_input& input) {
    const uint8_t amount = input.byte();
    if (amount >= 0xF8) return test_machine::run_frames(1);
    // Each unit is 20 microseconds, so 247 units make just under 5 milliseconds. The top 8 values
    // run a whole frame instead.
    pass_seconds(amount * 2e-5);
}

void act_as_host(fuzz_input& input) {
    // Read before the action is chosen, so each action uses up this byte, whether it needs it or
    // not.
    const uint8_t value = input.byte();
    switch (input.byte() % 8) {
    case 0: return host.ports[value % host.ports.size()].to_guest.push_back(input.byte());
    case 1: host.mouse = {static_cast<int16_t>(input.number()), static_cast<int16_t>(input.number())}; break;
    case 2: host.joystick = value; break;
    case 3: host.tick_ms += input.number(); break;
    case 4:  // the sound device runs ahead of the machine
        // mix_lock gives an empty span when it has nothing to hand out, and only a span that was
        // locked is unlocked.
        if (const std::span<const mix_frame> half = mix_lock(); !half.empty()) mix_unlock(half);
        break;
    case 5: return ask_command_port(input);
    default: keystat_host_key(value);
    }
}

// ---- The BIOS

// Whatever the last call has left of the processor, the next starts in real mode.
void begin_call(fuzz_input& input, byte_vector code, uint16_t ax) {
    if (cpu_in_protected_mode()) cpu_reset_keep_clock();
    append_bytes(code, halt_for_ever);
    test_machine::load_code(code);
    // The code of the call before ended with interrupts off, and a service that waits for one
    // would never go on.
    cpu_set_flags(flag_if, true);
    guest::ax = ax;
    for (uint16_t* const value : {&guest::bx, &guest::bp, &guest::si, &guest::di}) *value = input.number();
}

void finish_call(fuzz_input& input) {
    // Half of the time a register is 0, so counts, sector numbers and the high half of an offset
    // in DX are often plausible.
    for (uint8_t* const value : {&guest::cl, &guest::ch, &guest::dl, &guest::dh})
        *value = input.flag() ? input.number() : 0;
    // One frame bounds the call. One that is still busy then is dropped when the next begin_call
    // loads its code.
    pccore_run_frame(false);
}

// The record that a service finds at DS:BX, ES:BX or DS:DX lies near the start of the segment.
void put_parameters(fuzz_input& input, uint16_t offset) {
    // Writes up to 15 words and leaves the memory behind them as earlier steps left it. The offset
    // has 16 bits and wraps to the start of the segment after 0xFFFE.
    for (unsigned words = input.byte() % 16; words > 0; --words, offset += 2)
        phys_write16(guest_address + offset, input.number());
}

void call_graphics_library(fuzz_input& input) {
    constexpr uint16_t library_segment = 0xF990, parameters = 0x1000;
    constexpr uint8_t far_call = 0x9A, push_flags = 0x9C;
    constexpr unsigned entry_count = 17;
    // Pushing the flags before a far call leaves the stack as an INT instruction would, so the
    // routine can end with IRET.
    byte_vector code{push_flags, far_call};
    // The library's table starts at offset 6 with 4 bytes for each entry, the low word being the
    // routine's offset: entry 3 is read at 0xF9912. The table is read from the running machine, so
    // the machine must be powered on first.
    append_le<uint16_t>(code, phys_read16(library_segment * 16 + 6 + input.byte() % entry_count * 4));
    append_le<uint16_t>(code, library_segment);
    begin_call(input, code, input.word());
    // Replaces the BX that begin_call has chosen, so that it points to the words written next.
    guest::bx = parameters;
    put_parameters(input, parameters);
    finish_call(input);
}

constexpr uint8_t interrupt_opcode = 0xCD;

}  // namespace

// Gives back the one machine with its devices as the last input left them, but with default
// settings, no disks and an idle host. The caller fills in configuration and disks and then powers
// it on, which is when they take effect.
test_machine& fresh_machine() {
    static test_machine machine;
    machine_config = {};
    // Runs for the first input only. Its files remain in the folder for later ones, so a subject
    // that overwrites them changes them for good.
    [[maybe_unused]] static const bool started = [] {
        machine.folder.write("timidity.cfg", "bank 0\n0 sine\ndrumset 0\n36 sine");
        machine.folder.write("sine.pat", patch_file({{}}));
        write_flat_wave(machine.folder, "2608_bd.wav", 1000, 500);
        machine.power_on();
        return true;
    }();
    // Set for every input, because a subject may have narrowed the folder since.
    confine_files_to(machine.folder.path());
    drivemgr_eject_all();
    sxsi_table_term();
    keystat_init_tables();
    // Also drops the connections of the ports and the bytes waiting in them, so a port has to be
    // connected after this call.
    host = {};
    machine_config.clk_mult = 1;
    machine_config.ITF_WORK = false;
    return machine;
}

// The order matters: fresh_machine would wipe settings, disks and the MIDI connection if it came
// later, and power_on has to find them all. The caller gets a machine whose BIOS has had its frame
// and whose processor is halted.
test_machine& start_chosen_machine(fuzz_input& input) {
    test_machine& machine = fresh_machine();
    choose_settings(input);
    provide_disks(machine.folder);
    host.port(port_slot::mpu98).connect = connect_synthesiser;
    machine_config.hdrvroot = machine.folder.path();
    // Compares the rate that the input chose with the one the sound host has now, so the sound is
    // rebuilt only for a new rate.
    pccore_sound_rebuild = sound_host.rate != machine_config.SampleHz;
    machine.power_on();
    await_bios();
    return machine;
}

void await_bios() {
    // The BIOS gets one frame to set itself up. The halt code then takes the place of whatever it
    // would start, so only the steps act on the machine.
    pccore_run_frame(false);
    test_machine::load_code(halt_for_ever);
}

void work_a_device(fuzz_input& input) {
    // One byte picks among 16 entries, so a step's share is its number of entries: 4 in 16 for
    // send_commands, 1 in 16 for start_dma.
    input.one_of({write_port, write_port, write_port, access_port, send_commands, send_commands,
                  send_commands, send_commands, open_the_way, stream_data, start_dma, access_memory,
                  access_memory, pass_time, pass_time, act_as_host})(input);
}

void call_disk_bios(fuzz_input& input, uint8_t device) {
    // The device goes into AL and the function, which is any byte, into AH.
    begin_call(input, {interrupt_opcode, 0x1B}, make_word(device, input.byte()));
    // Moves the small offsets that number() favours away from the start of the segment. BP wraps
    // at 16 bits: 0xFFFC becomes 0x00FC.
    guest::bp += 0x100;
    put_parameters(input, guest::bp);
    finish_call(input);
}

void call_bios(fuzz_input& input) {
    // Values 4 to 7 fall out of the switch, so half of the steps call one of the interrupts below
    // it, and a quarter the graphics library.
    switch (input.byte() % 8) {
    case 0: return work_a_device(input);
    case 1:
    case 2: return call_graphics_library(input);
    case 3:
        return call_disk_bios(input, input.one_of<uint8_t>({0x90, 0x91, 0x10, 0x30, 0x70, 0xF1, 0x50, 0x80,
                                                            0x00, 0x81, 0xA0, 0x20, 0xC0, 0xC1, 0xFF}));
    }
    const uint8_t vector = input.one_of<uint8_t>(
        {0x18, 0x18, 0x18, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1F, 0x09, 0x0C, 0x12, 0x13, 0xD2});
    // Service numbers are mostly low, and number() favours low values, so more calls reach a
    // service that exists.
    const uint8_t function = input.number();
    begin_call(input, {interrupt_opcode, vector}, make_word(input.byte(), function));
    guest::bx += 0x100;
    put_parameters(input, guest::bx);
    finish_call(input);
}

// Ends with the input, as steps made of nothing but zeros would add time and no news. most_steps
// bounds a long input.
void repeat(fuzz_input& input, unsigned most_steps, const std::function<void(fuzz_input&)>& step) {
    while (input.has_more() && most_steps-- > 0) step(input);
}

// Goes on with steps made from noise, the same for the same seed. The step is handed the noise as
// its input, so it must read from its argument: one that reads from a captured input would leave
// the noise unused and might never reach its end.
void improvise(uint16_t seed, unsigned steps, const std::function<void(fuzz_input&)>& step) {
    // An even seed does nothing, and so does the 0 that an exhausted input gives.
    if (seed % 2 == 0) return;
    const byte_vector noise = noise_bytes(16 * kilobyte, seed);
    fuzz_input input(noise);
    repeat(input, steps, step);
}

void require_sound_machine() {
    // Lets the machine run one more frame on what the last step left before its state is judged.
    // Sections without a check of their own are passed over.
    test_machine::run_frames(1);
    for (const statefile_section_entry& entry : statefile_sections())
        require(!entry.is_valid || entry.is_valid(), std::string(entry.name) + " holds a state that loads");
}
