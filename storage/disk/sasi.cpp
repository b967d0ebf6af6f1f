/*
 * Plays the SASI disk controller as a state machine driven by reads and writes of ports 80h and
 * 82h. A select byte and a full command lead to run_command, which opens a data, sense or
 * parameter phase or ends the command at once. Every command ends through complete, whose event
 * later switches to the status phase and may raise the interrupt; reading the status and then the
 * message frees the bus. Data bytes pass through one block buffer, whether they come through the
 * port or by DMA.
 */
#include "storage/disk/sasi.h"

#include <utility>

#include "cpu/cpu.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "storage/disk/sxsi.h"
#include "support/files.h"

sasi_state sasi;

namespace {

constexpr uint8_t built_in_rom[] = {
#include "storage/disk/rom/sasi.bytes"
};

constexpr uint16_t data_port = 0x80;
constexpr uint16_t control_port = 0x82;
constexpr unsigned dma_channel = 0;
constexpr int completion_delay = 4000;
constexpr uint32_t rom_size = 4 * kilobyte;

constexpr uint8_t control_interrupts = 0x01;
constexpr uint8_t control_dma = 0x02;
// Takes effect when the bit is cleared again, not when it is set.
constexpr uint8_t control_reset = 0x08;
constexpr uint8_t control_show_bus = 0x40;

constexpr uint8_t controller_id = 0x01;
constexpr uint8_t status_check_condition = 0x02;
constexpr uint8_t error_none = 0x00;
constexpr uint8_t error_failed = 0x0F;
constexpr uint32_t drive_parameter_count = 10;

enum sasi_opcode : uint8_t {
    op_test_ready = 0x00,
    op_recalibrate = 0x01,
    op_request_sense = 0x03,
    op_format_drive = 0x04,
    op_format_track = 0x06,
    op_read = 0x08,
    op_write = 0x0A,
    op_seek = 0x0B,
    op_set_parameters = 0xC2,
};

bool is_fitted() {
    return pccore_config.disk_interfaces & interface_sasi;
}

// The channel's ready flag is derived from the phase and the control byte, so this has to run when
// a transfer phase begins or ends and when the control byte changes.
void update_dma_request() {
    const bool has_data = sasi.phase == sasi_phase::read || sasi.phase == sasi_phase::write;
    dmac.channel[dma_channel].ready = has_data && (sasi.control & control_dma);
    dmac_service_channels();
}

// The phase lasts until the event. Its counter has run out by now, so further bytes move nothing.
void complete(uint8_t error) {
    // Kept past the status byte, so that a request-sense command can still fetch it.
    sasi.error = error;
    event_schedule(event_id::sasi, completion_delay, sasi_completion_event, event_from::now);
}

// ---- Blocks

// A block that is to be written is read first too, which shows that it exists.
bool load_block() {
    // The unit's sectors must be exactly as long as the buffer; a disk with another sector size
    // fails here without being read.
    const bool loaded = sxsi_unit_get(sasi.unit)->sector_size == sasi.buffer.size() &&
                        sxsi_read_sectors(sasi.unit, sasi.sector, sasi.buffer) == disk_status::ok;
    sasi.position = 0;
    // After a failure the length is zero, which makes both byte routines ignore further traffic.
    sasi.length = loaded ? sasi.buffer.size() : 0;
    return loaded;
}

bool store_block() {
    // The block counts as used up before it is written, so if writing fails no more bytes are
    // taken.
    sasi.position = sasi.length = 0;
    return sxsi_unit_get(sasi.unit)->sector_size == sasi.buffer.size() &&
           sxsi_write_sectors(sasi.unit, sasi.sector, sasi.buffer) == disk_status::ok;
}

void step_to_next_block() {
    // Counts down before moving on, so the address stays on the last block when the command ends.
    // start_transfer refuses a count of zero, which would wrap around here.
    if (--sasi.blocks_left == 0) return complete(error_none);
    ++sasi.sector;
    if (!load_block()) complete(error_failed);
}

uint8_t read_block_byte() {
    if (sasi.phase != sasi_phase::read || sasi.position >= sasi.length) return 0;
    // Fetched before the next block is loaded, because that overwrites the buffer.
    const uint8_t value = sasi.buffer[sasi.position++];
    if (sasi.position == sasi.length) step_to_next_block();
    return value;
}

void write_block_byte(uint8_t value) {
    if (sasi.phase != sasi_phase::write || sasi.position >= sasi.length) return;
    sasi.buffer[sasi.position++] = value;
    // The full block goes to the disk first, since stepping on loads the next one into the same
    // buffer.
    if (sasi.position == sasi.length) store_block() ? step_to_next_block() : complete(error_failed);
}

// ---- Commands

void take_address() {
    // The address has 21 bits, highest first: 01h, 23h and 45h in bytes 1 to 3 give sector
    // 012345h. The upper three bits of byte 1 are masked off, as the unit's number is among them.
    sasi.sector = make_dword(make_word(sasi.command[3], sasi.command[2]), bit_field(sasi.command[1], 0, 5));
    sasi.blocks_left = sasi.command[4];
}

void start_transfer(sasi_phase direction) {
    take_address();
    // A count of zero is an error here and does not stand for 256 blocks.
    if (sasi.blocks_left == 0 || !load_block()) return complete(error_failed);
    // Set only once the first block is in the buffer, and before the DMA request, which depends on
    // the phase.
    sasi.phase = direction;
    update_dma_request();
}

void request_sense() {
    // Reports the last error and clears it. The address is packed as in a command: unit 1 and
    // sector 012345h give 21h, 23h and 45h after the error.
    sasi.sense = {std::exchange(sasi.error, error_none),
                  low_byte(sasi.unit << 5 | bit_field(sasi.sector, 16, 5)), high_byte(sasi.sector),
                  low_byte(sasi.sector)};
    sasi.sense_index = 0;
    sasi.phase = sasi_phase::sense;
}

void run_command() {
    // One bit, so the unit is 0 or 1.
    sasi.unit = bit_field(sasi.command[1], 5, 1);
    sasi.status = 0;
    switch (sasi.command[0]) {
    case op_recalibrate: sasi.sector = 0; return complete(error_none);
    case op_request_sense: return request_sense();
    case op_format_drive: sasi.sector = 0; return complete(error_failed);
    case op_format_track:
        take_address();
        return complete(sxsi_format_track(sasi.unit, sasi.sector) == disk_status::ok ? error_none
                                                                                     : error_failed);
    case op_read: return start_transfer(sasi_phase::read);
    case op_write: return start_transfer(sasi_phase::write);
    // Only notes the address; whether the sector exists is not looked at.
    case op_seek: take_address(); return complete(error_none);
    case op_set_parameters:
        // The bytes that follow are counted, and their values are not kept.
        sasi.parameter_count = 0;
        sasi.phase = sasi_phase::parameters;
        return;
    // An opcode without a case of its own ends like a ready test, with no error.
    case op_test_ready:
    default: return complete(error_none);
    }
}

// ---- Ports

void write_data(uint16_t, uint8_t value) {
    switch (sasi.phase) {
    case sasi_phase::bus_free:
        if (value != controller_id) break;
        sasi.phase = sasi_phase::command;
        sasi.command_index = 0;
        break;
    case sasi_phase::command:
        // The command phase lasts until the completion event, so extra bytes can arrive after the
        // command has run. They are dropped.
        if (sasi.command_index == sasi.command.size()) break;
        sasi.command[sasi.command_index++] = value;
        if (sasi.command_index == sasi.command.size()) run_command();
        break;
    case sasi_phase::parameters:
        // Testing the count first keeps it at ten, so bytes that come too late do not complete the
        // command twice.
        if (sasi.parameter_count < drive_parameter_count && ++sasi.parameter_count == drive_parameter_count)
            complete(error_none);
        break;
    // Outside the write phase write_block_byte discards the value.
    default: write_block_byte(value); break;
    }
}

uint8_t read_sense_byte() {
    // The phase outlasts its last byte until the event arrives; reads in between give 0.
    if (sasi.sense_index == sasi.sense.size()) return 0;
    const uint8_t value = sasi.sense[sasi.sense_index++];
    if (sasi.sense_index == sasi.sense.size()) complete(error_none);
    return value;
}

uint8_t read_data(uint16_t) {
    switch (sasi.phase) {
    case sasi_phase::sense: return read_sense_byte();
    case sasi_phase::status:
        // Each of these two reads moves the bus on, so reading the port here has an effect.
        sasi.phase = sasi_phase::message;
        return sasi.error == error_none ? sasi.status : status_check_condition;
    case sasi_phase::message: sasi.phase = sasi_phase::bus_free; return 0;
    default: return read_block_byte();
    }
}

void write_control(uint16_t, uint8_t value) {
    // True for a reset bit that was set and now is not: 08h followed by 00h frees the bus, 08h
    // written twice does not.
    if (std::exchange(sasi.control, value) & ~value & control_reset) sasi.phase = sasi_phase::bus_free;
    update_dma_request();
}

// For example, the bus reads A8h while a command is awaited, A4h during a read, ACh for status and
// BCh for the message.
uint8_t bus_signals() {
    constexpr uint8_t to_host = 0x04;
    constexpr uint8_t not_data = 0x08;
    constexpr uint8_t message = 0x10;
    constexpr uint8_t busy_and_request = 0xA0;
    switch (sasi.phase) {
    case sasi_phase::bus_free: return 0;
    case sasi_phase::command: return busy_and_request | not_data;
    case sasi_phase::sense:
    case sasi_phase::read: return busy_and_request | to_host;
    case sasi_phase::status: return busy_and_request | not_data | to_host;
    case sasi_phase::message: return busy_and_request | message | not_data | to_host;
    default: return busy_and_request;
    }
}

uint8_t read_status(uint16_t) {
    // The interrupt flag shares the byte with the signals and is cleared by this read.
    if (sasi.control & control_show_bus) return bus_signals() | std::exchange(sasi.interrupt, 0);
    // Without that bit the port shows the drive types, three bits each with unit 0 on top: types 3
    // and 2 read as 1Ah.
    const auto switches = [](uint8_t unit) { return bit_field(sxsi_unit_get(unit)->drive_type, 0, 3); };
    return switches(0) << 3 | switches(1);
}

}  // namespace

// DMA uses the same byte routines as the data port, so blocks advance and commands end in the same
// way. The notify routine answers true to the start notice alone.
constinit const dma_procs sasi_dma_procs{write_block_byte, read_block_byte,
                                         [](dma_notice notice) { return notice == dma_notice::start; }};

void sasi_completion_event() {
    // Set even when the control byte holds back the interrupt line, so a program that polls the
    // port can still see it.
    sasi.interrupt = true;
    sasi.phase = sasi_phase::status;
    if (sasi.control & control_interrupts) pic_raise_irq(irq_hard_disk);
    // The phase is no longer a transfer, so this withdraws the DMA request.
    update_dma_request();
}

void sasi_reset() {
    // The state is cleared even when the interface is not fitted.
    sasi = {};
    if (!is_fitted()) return;
    dmac_bind_device(dma_device::sasi, dma_channel);
    set_bits(ram_write_mask, bit(0), false);
    const byte_span rom = memory_range(mem::expansion, rom_size);
    // If sasi.rom cannot be read, the built-in program is copied in its place.
    if (!hostfile_read_at(hostfile_open_read(progdir_path("sasi.rom")), 0, rom))
        std::ranges::copy(built_in_rom, rom.begin());
}

void sasi_bind() {
    if (!is_fitted()) return;
    ioport_attach_out(data_port, write_data);
    ioport_attach_in(data_port, read_data);
    ioport_attach_out(control_port, write_control);
    ioport_attach_in(control_port, read_status);
}

bool sasi_state_is_valid() {
    // These bounds keep the array accesses above within their arrays. An index may equal its
    // array's size, which is how it stands once the last byte has passed.
    return sasi.phase <= sasi_phase::message && sasi.unit <= 1 && sasi.command_index <= sasi.command.size() &&
           sasi.sense_index <= sasi.sense.size() && sasi.parameter_count <= drive_parameter_count &&
           sasi.blocks_left <= UINT8_MAX && sasi.position <= sasi.length && sasi.length <= sasi.buffer.size();
}
