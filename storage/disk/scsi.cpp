/*
 * Answers the guest through the adapter's ports and through the disk BIOS's SCSI service, which
 * share `scsi`. On the ports, a write to the command register starts a controller command; its
 * code can be read at once, and its interrupt follows by a scheduled event. The BIOS service
 * finishes within the call and keeps its last result in guest memory, where the next call checks
 * the order of the bus phases. Both hand commands to send_command, which answers without reading
 * an image.
 */
#include "storage/disk/scsi.h"

#include <optional>
#include <utility>

#include "cpu/cpu.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/linear.h"
#include "machine/core/memory.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "storage/disk/sxsi.h"
#include "support/files.h"

scsi_state scsi;

namespace {

constexpr uint8_t built_in_rom[] = {
#include "storage/disk/rom/scsi.bytes"
};

constexpr uint16_t index_port = 0xCC0;
constexpr uint16_t register_port = 0xCC2;
constexpr uint16_t dma_control_port = 0xCC4;
constexpr uint16_t fifo_port = 0xCC6;
constexpr int completion_delay = 4000;
// The counters run on freely and are reduced by this at each access, so byte 32,768 lands at
// offset 0 again. The FIFO covers only the lower half of `scsi.data`.
constexpr uint32_t fifo_size = 32 * kilobyte;
constexpr uint32_t rom_window = 0xD2000;
constexpr uint32_t rom_bank_size = 8 * kilobyte;

enum scsi_register : uint8_t {
    reg_command_block = 0x03,
    reg_logical_unit = 0x0F,
    reg_target = 0x15,
    reg_status = 0x17,
    reg_command = 0x18,
    reg_data = 0x19,
    reg_board_control = 0x30,
    reg_board_id = 0x31,
    reg_board_setting = 0x33,
    reg_board_status = 0x36,
    reg_fifo_control = 0x3F,
};

constexpr uint8_t board_interrupts = 0x04;
constexpr uint8_t board_rom_bank_1 = 0x40;
constexpr uint8_t auxiliary_interrupt = 0x80;

// The controller's commands, which are also the BIOS functions of the same numbers.
enum controller_command : uint8_t {
    do_reset = 0x00,
    do_negate_ack = 0x03,
    do_select = 0x07,
    do_select_and_transfer = 0x09,
};

// The BIOS functions that carry out one bus phase each. The low bits are the phase's MSG, C/D and I/O.
enum bus_phase : uint8_t {
    phase_none = 0x00,
    phase_first = 0x18,
    phase_data_in = 0x19,
    phase_command = 0x1A,
    phase_status = 0x1B,
    phase_message_in = 0x1F,
};

// The controller's status codes.
constexpr uint8_t code_reset = 0x00;
constexpr uint8_t code_selected = 0x11;
constexpr uint8_t code_transferred = 0x16;
constexpr uint8_t code_timeout = 0x42;
constexpr uint8_t code_service_required = 0x80;  // with the phase that the target asks for in the low nibble
constexpr uint8_t code_disconnected = 0x85;
constexpr uint8_t code_unsupported = 0xFF;

// ---- The targets

constexpr uint8_t op_test_unit_ready = 0x00;
constexpr uint8_t op_inquiry = 0x12;

constexpr struct {
    uint8_t header[8] = {0x00, 0x00, 0x02, 0x02, 0x1C, 0x00, 0x00, 0x18};  // a fixed disk, SCSI-2
    char vendor_and_product[25] = "NEC     VKZ-HDD         ";
} inquiry_data;
constexpr size_t inquiry_size = 32;

// Three bits of the target give a code from 20h to 27h, so the lookup cannot return null; target
// 0Ah means unit 22h.
bool is_present(uint8_t target) {
    return sxsi_unit_get(sxsi_scsi | bit_field(target, 0, 3))->is_attached();
}

// Targets have logical unit 0 alone. The number is taken from the register, so a BIOS call that
// brings its own must store it there first.
bool is_addressable(uint8_t target) {
    return is_present(target) && bit_field(scsi.registers[reg_logical_unit], 0, 3) == 0;
}

// What the target answers is left at the start of `scsi.data`.
uint8_t send_command(uint8_t target, const scsi_command_block& command) {
    if (!is_addressable(target)) return code_timeout;
    if (command[0] == op_inquiry) {
        const size_t room = command[4];
        std::ranges::copy(bytes_of(inquiry_data).first(std::min(room, inquiry_size)), scsi.data.begin());
    }
    return command[0] == op_inquiry || command[0] == op_test_unit_ready ? code_transferred : code_unsupported;
}

// ---- Registers

void complete(uint8_t code) {
    scsi.command_status = code;
    event_schedule(event_id::scsi, completion_delay, scsi_completion_event, event_from::now);
}

// Takes the target, logical unit and command block as they stand, so the guest must fill those
// before the command register. A command not listed here changes no status and raises no
// interrupt.
void run_command(uint8_t command) {
    const uint8_t target = scsi.registers[reg_target];
    switch (command) {
    case do_reset: return complete(code_reset);
    case do_negate_ack: scsi.bios_phase = phase_none; return complete(code_disconnected);
    case do_select:
        if (!is_addressable(target)) return complete(code_timeout);
        scsi.bios_phase = phase_command;
        return complete(code_selected);
    case do_select_and_transfer: {
        const uint8_t code =
            send_command(target, read_le<scsi_command_block>(scsi.registers, reg_command_block));
        if (code != code_unsupported) complete(code);  // or the guest is left to time out
        return;
    }
    default: return;
    }
}

void show_rom_bank() {
    const uint32_t bank = scsi.board_control & board_rom_bank_1 ? rom_bank_size : 0;
    std::copy_n(&scsi.rom[bank], rom_bank_size, &machine_memory[rom_window]);
}

// Sets or clears one bit. Clearing a counter's bit restarts that counter.
void write_fifo_control(uint8_t value) {
    constexpr unsigned write_counter_bit = 1;
    constexpr unsigned read_counter_bit = 5;
    // Bits 0-2 of the value name the bit and bit 3 is its new state: 09h sets bit 1, and 01h
    // clears it and restarts the write counter.
    const unsigned number = bit_field(value, 0, 3);
    const bool on = bit_is_set(value, 3);
    set_bits(scsi.fifo_control, bit(number), on);
    if (!on && number == write_counter_bit) scsi.fifo_written = 0;
    if (!on && number == read_counter_bit) scsi.fifo_read = 0;
}

// The index steps after each write up to 19h, so from index 03h twelve writes fill the command
// block and a thirteenth sets the logical unit. At 1Ah it stays, and writes are dropped.
void write_register(uint16_t, uint8_t value) {
    if (scsi.index <= reg_data) {
        scsi.registers[scsi.index] = value;
        if (scsi.index++ == reg_command) run_command(value);
    } else if (scsi.index == reg_board_control) {
        scsi.board_control = value;
        show_rom_bank();
    } else if (scsi.index == reg_fifo_control) {
        write_fifo_control(value);
    }
}

uint8_t read_register(uint16_t) {
    switch (scsi.index) {
    case reg_status: ++scsi.index; return scsi.command_status;
    case reg_board_control: return scsi.board_control;
    case reg_board_id: return scsi.board_id;
    case reg_board_setting: return scsi.board_setting;
    case reg_board_status: return 0;
    default: return scsi.index <= reg_data ? scsi.registers[scsi.index++] : open_bus;
    }
}

bool is_fitted() {
    return pccore_config.disk_interfaces & interface_scsi;
}

// ---- The BIOS service

constexpr uint32_t last_result_address = 0x0483;
constexpr uint8_t result_zero = 0x40;             // becomes ZF
constexpr uint8_t result_out_of_sequence = 0x80;  // becomes CF
constexpr uint8_t phase_bits = 0x0F;

// CX is at most 65,535 and the buffer has 65,536 bytes, so the span always fits.
byte_span callers_bytes() {
    return byte_span(scsi.data).first(guest::cx);
}

// The low nibble carries the wanted phase: 1Ah gives 8Ah, which bios_result_of turns into 3Ah.
uint8_t ask_for_phase(bus_phase phase) {
    scsi.bios_phase = phase;
    return code_service_required | (phase & phase_bits);
}

// Does a whole command in one call. Data for the device is fetched before the command and data
// from it is stored after, because both pass through `scsi.data`, where send_command leaves its
// answer.
uint8_t transfer_with_parameter_block(uint8_t target) {
    constexpr uint8_t direction_bits = 0x0C;
    constexpr uint8_t from_device = 0x04;
    constexpr uint8_t to_device = 0x08;
    struct parameter_block {
        uint8_t logical_unit, flags, reserved[2];
        scsi_command_block command;
    };
    const auto block = read_guest_record<parameter_block>(guest::ds, guest::dx);
    scsi.registers[reg_logical_unit] = block.logical_unit;

    const uint8_t direction = block.flags & direction_bits;
    if (direction == to_device) segoff_read_block(guest::es, guest::bx, callers_bytes());
    const uint8_t code = send_command(target, block.command);
    if (direction == from_device) segoff_write_block(guest::es, guest::bx, callers_bytes());
    return code;
}

// INQUIRY has data to fetch, so it asks for phase 19h next; TEST UNIT READY goes straight to the
// status phase, 1Bh.
uint8_t carry_out_command_phase(uint8_t target) {
    segoff_read_block(guest::es, guest::bx, scsi.bios_command);
    const uint8_t code = send_command(target, scsi.bios_command);
    if (code != code_transferred) return code;
    return ask_for_phase(scsi.bios_command[0] == op_inquiry ? phase_data_in : phase_status);
}

// A step that succeeds asks for its successor: select, command, data in if there is any, status,
// message in, then none. The codes are still the controller's; serve_bios_call translates them.
uint8_t run_bios_function(uint8_t function, uint8_t target) {
    switch (function) {
    case do_reset: return code_reset;
    case do_negate_ack: scsi.bios_phase = phase_none; return code_disconnected;
    case do_select: return is_present(target) ? ask_for_phase(phase_command) : code_timeout;
    case do_select_and_transfer: return transfer_with_parameter_block(target);
    case phase_data_in:
        segoff_write_block(guest::es, guest::bx, callers_bytes());
        return ask_for_phase(phase_status);
    case phase_command: return carry_out_command_phase(target);
    case phase_status: return ask_for_phase(phase_message_in);
    case phase_message_in: return ask_for_phase(phase_none);
    default: return code_timeout;
    }
}

// The BIOS numbers the groups of status codes in its own way, and keeps the low nibble.
uint8_t bios_result_of(uint8_t code) {
    // 16h becomes 06h, 42h becomes 22h, and 00h becomes 40h, which sets ZF. No group has bit 7, so
    // a translated code cannot pass for a call out of sequence.
    constexpr uint8_t groups[16] = {0x40, 0x00, 0x10, 0x00, 0x20, 0x00, 0x10, 0x00,
                                    0x30, 0x00, 0x10, 0x00, 0x20, 0x00, 0x10, 0x00};
    return groups[code >> 4] | (code & phase_bits);
}

// A call out of sequence stores its function with bit 7 set, and the next call, whatever it asks,
// only reports that again and clears the bit. With 3Ah stored, function 1Bh differs in the low
// nibble: 9Bh is stored, and AH gets 1Bh with CF.
uint8_t serve_bios_call() {
    uint8_t& last = machine_memory[last_result_address];
    if (last & result_out_of_sequence) return std::exchange(last, last & ~result_out_of_sequence);

    // A phase may be carried out only when the last result asked for it.
    const uint8_t function = bit_field(guest::ah, 0, 5);
    const bool is_out_of_sequence = function >= phase_first && ((last ^ function) & phase_bits);
    last = is_out_of_sequence ? function | result_out_of_sequence
                              : bios_result_of(run_bios_function(function, guest::al));
    return last;
}

}  // namespace

// With bit 7 of AH set the call changes nothing. Otherwise bit 7 of the result moves to CF and is
// kept out of AH.
uint8_t scsi_bios_command(uint8_t caller_flags) {
    if (bit_is_set(guest::ah, 7)) return caller_flags;
    const uint8_t result = serve_bios_call();
    guest::ah = result & ~result_out_of_sequence;
    set_bits(caller_flags, flag_zf, result & result_zero);
    set_bits(caller_flags, flag_cf, result & result_out_of_sequence);
    return caller_flags;
}

// Bits 3-5 of the setting choose the line: 1Fh has 3 there, which is IRQ 9. The auxiliary status
// is set even with interrupts off, so a guest can poll for the end.
void scsi_completion_event() {
    constexpr unsigned lines[8] = {3, 5, 6, 9, 12, 13, 3, 3};
    if (scsi.board_control & board_interrupts) pic_raise_irq(lines[bit_field(scsi.board_setting, 3, 3)]);
    scsi.auxiliary_status = auxiliary_interrupt;
}

void scsi_reset() {
    scsi = {};
    if (!is_fitted()) return;
    ram_write_mask |= bit(2) | bit(3);  // the window is a copy, in which the ROM may keep its variables
    constexpr uint8_t irq_9_and_own_id_7 = 0x1F;
    scsi.board_id = 1;
    scsi.board_setting = irq_9_and_own_id_7;
    if (!hostfile_read_at(hostfile_open_read(progdir_path("scsi.rom")), 0, scsi.rom)) {
        std::ranges::fill(memory_range(rom_window, scsi.rom.size()), 0);
        std::ranges::copy(built_in_rom, scsi.rom.begin());
    }
    show_rom_bank();
}

void scsi_bind() {
    if (!is_fitted()) return;
    ioport_attach_out(index_port, [](uint16_t, uint8_t value) { scsi.index = value; });
    ioport_attach_in(index_port, [](uint16_t) { return std::exchange(scsi.auxiliary_status, 0); });
    ioport_attach_out(register_port, write_register);
    ioport_attach_in(register_port, read_register);
    ioport_attach_out(dma_control_port, [](uint16_t, uint8_t) {});
    ioport_attach_in(dma_control_port, [](uint16_t) { return uint8_t{0}; });
    ioport_attach_out(fifo_port,
                      [](uint16_t, uint8_t value) { scsi.data[scsi.fifo_written++ % fifo_size] = value; });
    // INQUIRY's answer lies at the start of the same buffer, so a guest that restarts the read
    // counter gets it from here byte by byte.
    ioport_attach_in(fifo_port, [](uint16_t) { return scsi.data[scsi.fifo_read++ % fifo_size]; });
}

// The FIFO counters may hold any value, as each access reduces them; the index is a wider field
// than the port that sets it.
bool scsi_state_is_valid() {
    return scsi.index <= UINT8_MAX;
}
