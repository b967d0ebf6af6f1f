/*
 * Runs the controller as a state machine over the shared record fdc. A command byte picks an entry
 * of the command table, its parameters are collected, and the entry's start function runs. Sector
 * data and IDs then pass through the one buffer; each time it is emptied or filled, the entry's
 * second function opens another round or ends the command. Endings put result bytes into the same
 * buffer, and reading the last one makes the controller idle. Drive and head must be selected
 * before a status word is set, because the word belongs to the current drive and includes both.
 */
#include "storage/floppy/fdc.h"

#include <optional>
#include <utility>

#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "storage/floppy/fdd.h"

fdc_state fdc;

namespace {

constexpr int interrupt_delay = 512;
constexpr unsigned dma_channel_1m = 2;
constexpr unsigned dma_channel_640k = 3;

constexpr uint8_t status_parameters = fdc_request | fdc_busy;
constexpr uint8_t status_result = fdc_request | fdc_to_host | fdc_busy;
// The result phase shows 0xD0. Under DMA the request bit stays off (0x30), so a guest that polls
// does not serve the data register itself; without DMA it sees 0xB0 for writing and 0xF0 for
// reading.
constexpr uint8_t status_dma = fdc_executing | fdc_busy;
constexpr uint8_t status_guest_writes = fdc_request | status_dma;
constexpr uint8_t status_guest_reads = fdc_request | fdc_to_host | status_dma;

constexpr uint8_t control_dma = 0x10;

// What SENSE DRIVE STATUS reports.
constexpr uint8_t st3_two_sides = 0x08;
constexpr uint8_t st3_cylinder_0 = 0x10;
constexpr uint8_t st3_ready = 0x20;
constexpr uint8_t st3_write_protected = 0x40;
constexpr uint8_t st3_fault = 0x80;

// ---- Phases

void request_dma(bool requested) {
    dmac.channel[fdc.uses_1m_ports() ? dma_channel_1m : dma_channel_640k].ready = requested;
    dmac_service_channels();
}

void expose_buffer(fdc_phase phase, uint32_t length, uint8_t status) {
    fdc.phase = phase;
    fdc.position = 0;
    fdc.bytes_left = length;
    fdc.main_status = status;
}

// The BIOS may change the count under a transfer, so the position keeps itself inside the buffer.
uint8_t& next_buffer_byte() {
    // The count stops at 0; one more decrement would wrap it to 4294967295.
    if (fdc.bytes_left > 0) --fdc.bytes_left;
    return fdc.buffer[std::exchange(fdc.position, (fdc.position + 1) % fdc.buffer.size())];
}

void offer_result(std::initializer_list<uint8_t> bytes) {
    std::ranges::copy(bytes, fdc.buffer.begin());
    expose_buffer(fdc_phase::result, bytes.size(), status_result);
}

void start_transfer(fdc_phase direction, uint32_t length) {
    const uint8_t without_dma = direction == fdc_phase::to_host ? status_guest_reads : status_guest_writes;
    // Position, count and phase have to be in place before the DMA channel is told that it may
    // run.
    expose_buffer(direction, length, fdc.control & control_dma ? status_dma : without_dma);
    request_dma(true);
}

void end_command(uint32_t result) {
    fdc.set_status_word(result);
    fdc_end_with_status();
}

// ---- Commands

void select_drive() {
    // Bits 0-1 are the drive and bit 2 the head: 06h is drive 2, head 1.
    fdc.drive = bit_field(fdc.parameters[0], 0, 2);
    fdc.head = bit_field(fdc.parameters[0], 2, 1);
}

void select_sector() {
    select_drive();
    fdc.id = load_le<sector_id>(&fdc.parameters[1]);
    fdc.eot = fdc.parameters[5];
    fdc.gpl = fdc.parameters[6];
    fdc.dtl = fdc.parameters[7];
}

// Each of these three ends the command when its answer is no.
bool require_disk() {
    fdc.set_status_word(0);
    if (fdd_has_image(fdc.drive)) return true;
    end_command(fdc_result::not_ready);
    return false;
}

bool require_writable_disk() {
    if (!require_disk()) return false;
    if (!fdd_is_protected(fdc.drive)) return true;
    end_command(fdc_result::not_writable);
    return false;
}

bool step_to_next_sector() {
    // The record number moves on even when the answer is no: with an EOT of 8, finishing sector 8
    // ends the command and the result names record 9.
    if (fdc.id.r++ != fdc.eot) return true;
    end_command(fdc_result::end_of_cylinder);
    return false;
}

void reject_command() {
    // A single byte, 80h, without an interrupt and without touching the status words.
    offer_result({fdc_result::invalid_command});
}

void send_sector() {
    if (!require_disk()) return;
    if (!fdd_read_sector()) return end_command(fdc_result::no_data);
    start_transfer(fdc_phase::to_host, fdc.bytes_left);
}

void read_data() {
    select_sector();
    send_sector();
}

void read_data_continues() {
    if (step_to_next_sector()) send_sector();
}

// The result names the sector that would have been read next.
void read_data_is_cut_off() {
    // Nothing left means that the whole sector was taken, so the result moves on by one; a sector
    // cut short stays the named one. With multi-track, when the next record does not exist, the
    // result goes to record 1 of the other side: from cylinder 5, head 0 to cylinder 5, head 1,
    // and from head 1 to cylinder 6, head 0.
    if (fdc.bytes_left == 0) {
        ++fdc.id.r;
        if (fdc.mt && !fdd_check_sector())
            fdc.id = {low_byte(fdc.id.c + fdc.head), low_byte(fdc.head ^ 1), 1, fdc.id.n};
    }
    fdc_end_normal();
}

void write_data() {
    select_sector();
    // Nothing reaches the disk yet. The guest first fills the buffer, and write_data_continues
    // stores it.
    if (require_writable_disk()) start_transfer(fdc_phase::from_host, floppy_sector_size(fdc.id.n));
}

void write_data_continues() {
    // Asked again for each sector, since the disk may have been taken out while the guest was
    // filling the buffer.
    if (!require_writable_disk()) return;
    while (fdc.bytes_left > 0)
        next_buffer_byte() = 0;  // the rest of a sector that the terminal count cut short
    if (!fdd_write_sector()) return end_command(fdc_result::no_data);
    // The next buffer is opened before the two endings are tested. Either of them replaces it with
    // the result bytes and withdraws the DMA request.
    start_transfer(fdc_phase::from_host, floppy_sector_size(fdc.id.n));
    fdc.main_status = status_guest_writes;  // from the second sector on, with DMA too
    if (fdc.terminal_count) return fdc_end_normal();
    step_to_next_sector();
}

void read_id() {
    select_drive();
    fdd_read_next_id() ? fdc_end_normal() : end_command(fdc_result::no_address_mark);
}

void format_track() {
    select_drive();
    // For a D88 image this size code, not the one in each ID, decides how many fill bytes every
    // sector gets.
    fdc.id.n = fdc.parameters[1];
    fdc.format_sectors = fdc.parameters[2];
    fdc.gpl = fdc.parameters[3];
    fdc.format_fill = fdc.parameters[4];
    if (!require_writable_disk()) return;
    if (!fdd_format_start()) return end_command(fdc_result::not_writable);
    start_transfer(fdc_phase::from_host, sizeof(sector_id));
}

void format_track_continues() {
    if (!fdd_format_add_id(load_le<sector_id>(fdc.buffer.data())))
        return end_command(fdc_result::not_writable);
    // After a success, an inactive format means that the last ID completed the track. This comes
    // before the test of the terminal count, which may arrive with that same ID: 8 sectors take 32
    // bytes.
    if (!fdd_format_active()) return fdc_end_normal();
    if (fdc.terminal_count) return end_command(fdc_result::not_writable);  // too few IDs: nothing was written
    start_transfer(fdc_phase::from_host, sizeof(sector_id));
}

void specify() {
    fdc.srt = bit_field(fdc.parameters[0], 4, 4);
    fdc.hut = bit_field(fdc.parameters[0], 0, 4);
    fdc.hlt = bit_field(fdc.parameters[1], 1, 7);
    // Only recorded here: start_transfer chooses between DMA and polling by the control register,
    // not by this bit.
    fdc.nd = bit_field(fdc.parameters[1], 0, 1);
    fdc.set_status_word(0);
    fdc.become_idle();
}

void sense_drive_status() {
    select_drive();
    // A writable disk in drive 1, at cylinder 0 with head 0 selected, gives 39h: 08h, 10h and 20h,
    // plus the drive number. A drive that is not fitted gives 81h there.
    const uint32_t signals = st3_two_sides | bits_if(fdc.cylinder[fdc.drive] == 0, st3_cylinder_0) |
                             bits_if(fdd_has_image(fdc.drive), st3_ready) |
                             bits_if(fdd_is_protected(fdc.drive), st3_write_protected);
    fdc.set_status_word(fdc.is_fitted(fdc.drive) ? signals : st3_fault);
    offer_result({low_byte(fdc.status_word[fdc.drive])});
}

void move_head(uint8_t cylinder, uint32_t result_without_disk) {
    select_drive();
    fdc.target_cylinder = cylinder;
    uint32_t result = fdc_result::seek_end;
    if (!fdc.is_fitted(fdc.drive)) {
        result |= fdc_result::not_ready;
    } else if (!fdd_has_image(fdc.drive)) {
        result |= result_without_disk;
    } else {
        fdd_check_cylinder();
    }
    // There is no result phase. The outcome waits in the status word until SENSE INTERRUPT STATUS
    // fetches it. In a fitted drive without a disk, RECALIBRATE leaves 28h and SEEK 68h, plus head
    // and drive.
    fdc.set_status_word(result);
    fdc_schedule_interrupt();
    fdc.become_idle();
}

void recalibrate() {
    move_head(0, fdc_result::drive_not_ready);
}

void seek() {
    move_head(fdc.parameters[1], fdc_result::not_ready);
}

// The current drive goes first.
std::optional<unsigned> drive_with_news() {
    // A finished seek is never 0, even on drive 0 with head 0, because seek_end is set.
    if (fdc.status_word[fdc.drive] != 0) return fdc.drive;
    for (unsigned drive = 0; drive < floppy_drive_count; ++drive) {
        if (fdc.status_word[drive] != 0) return drive;
    }
    return {};
}

void sense_interrupt_status() {
    if (const auto drive = drive_with_news(); drive && fdc.interrupt_pending) {
        // Fetching clears the word, so the next call finds the next drive.
        offer_result({low_byte(std::exchange(fdc.status_word[*drive], 0)), fdc.cylinder[*drive]});
    } else {
        reject_command();
    }
    // Stays pending while another drive has something to report, so a guest can repeat the command
    // until it is answered with 80h.
    if (!drive_with_news()) fdc.interrupt_pending = false;
}

struct fdc_command {
    uint8_t parameter_count;
    void (*start)();
    void (*after_buffer)() = reject_command;  // when the guest has emptied or filled it
};

// By the low five bits of the command byte.
constexpr auto commands = [] {
    constexpr fdc_command read{8, read_data, read_data_continues};
    constexpr fdc_command write{8, write_data, write_data_continues};
    // Takes its eight parameters before it is rejected; otherwise those bytes would be read as new
    // commands.
    constexpr fdc_command scan{8, reject_command};
    std::array<fdc_command, 32> table;
    table.fill({0, reject_command});
    table[0x02] = read;  // READ DIAGNOSTIC
    table[0x03] = {2, specify};
    table[0x04] = {1, sense_drive_status};
    table[0x05] = write;
    table[0x06] = read;
    table[0x07] = {1, recalibrate};
    table[0x08] = {0, sense_interrupt_status};
    table[0x09] = write;  // WRITE DELETED DATA
    table[0x0A] = {1, read_id};
    table[0x0C] = read;  // READ DELETED DATA
    table[0x0D] = {5, format_track, format_track_continues};
    table[0x0F] = {2, seek};
    table[0x11] = table[0x19] = table[0x1D] = scan;
    return table;
}();

const fdc_command& current_command() {
    // Drops the three flag bits: E6h is entry 06h, with mt and sk set and mf 40h.
    return commands[fdc.command % commands.size()];
}

void begin_command(uint8_t value) {
    fdc.command = value;
    fdc.mt = bit_is_set(value, 7);
    fdc.mf = value & fdc_mfm;
    fdc.sk = bit_is_set(value, 5);
    if (current_command().parameter_count == 0) return current_command().start();

    fdc.phase = fdc_phase::parameters;
    fdc.parameter_index = 0;
    fdc.parameters_left = current_command().parameter_count;
    fdc.main_status = status_parameters;
}

bool notify_dma(dma_notice notice) {
    // Only noted here. The data register's functions act on it after they have moved the current
    // byte.
    if (notice == dma_notice::terminal_count) fdc.terminal_count = true;
    return notice == dma_notice::start;
}

}  // namespace

void fdc_write_data(uint8_t value) {
    switch (fdc.phase) {
    case fdc_phase::parameters:
        fdc.parameters[fdc.parameter_index++] = value;
        if (--fdc.parameters_left == 0) current_command().start();
        break;
    case fdc_phase::from_host:
        next_buffer_byte() = value;
        if (fdc.bytes_left == 0 || fdc.terminal_count) current_command().after_buffer();
        break;
    // In any other phase, even with result bytes still unread, the byte starts a new command.
    default: begin_command(value); break;
    }
}

uint8_t fdc_read_data() {
    if (fdc.phase == fdc_phase::result) {
        fdc.data_latch = next_buffer_byte();
        if (fdc.bytes_left == 0) fdc.become_idle();
    } else if (fdc.phase == fdc_phase::to_host) {
        if (fdc.bytes_left > 0) fdc.data_latch = next_buffer_byte();
        // Tested before the empty buffer, so that a count ending exactly with a sector finishes
        // the command instead of fetching the next sector.
        if (fdc.terminal_count) {
            read_data_is_cut_off();
        } else if (fdc.bytes_left == 0) {
            fdc.phase = fdc_phase::sector_taken;
            current_command().after_buffer();
        }
    }
    // The byte comes from the latch because the calls above may already have refilled the buffer
    // with the next sector or the result. Outside a transfer or result the last byte is repeated.
    return fdc.data_latch;
}

void fdc_write_control(uint8_t value) {
    // The exclusive-or finds a change of the DMA bit: 10h to 00h abandons the command, while 10h
    // to 18h leaves it running.
    if ((std::exchange(fdc.control, value) ^ value) & control_dma) {
        fdc.become_idle();
        request_dma(false);
    }
}

constinit const dma_procs fdc_dma_procs{fdc_write_data, fdc_read_data, notify_dma};

void fdc_end_normal() {
    end_command(0);
}

void fdc_end_with_status() {
    // Taken out of the record, so that SENSE INTERRUPT STATUS does not report it a second time.
    // no_data on drive 1, head 0 is sent as 41h, 04h, 00h, followed by the ID.
    const uint32_t word = std::exchange(fdc.status_word[fdc.drive], 0);
    offer_result(
        {byte_at(word, 0), byte_at(word, 1), byte_at(word, 2), fdc.id.c, fdc.id.h, fdc.id.r, fdc.id.n});
    // Left set, it would end the next transfer after its first byte.
    fdc.terminal_count = false;
    request_dma(false);
    fdc_schedule_interrupt();
}

void fdc_schedule_interrupt() {
    event_schedule(event_id::fdc_interrupt, interrupt_delay, fdc_interrupt_event, event_from::now);
}

void fdc_interrupt_event() {
    fdc.interrupt_pending = true;
    // The line follows the interface selected when the event fires, not when it was scheduled.
    pic_raise_irq(fdc.uses_1m_ports() ? irq_floppy_1m : irq_floppy_640k);
}

void fdc_reset() {
    fdc = {};
    fdc.equipment = machine_config.FDDRIVE;
    fdc.has_144_port = is_pc9821 || machine_config.USE144FD;
    // Needed after the clearing, which leaves a main status of 0, without the request bit that
    // tells the guest it may send a command.
    fdc.become_idle();
    fdc.set_interface(fdc_ports_1m | fdc_drives_2hd);
    dmac_bind_device(dma_device::floppy_1m, dma_channel_1m);
    dmac_bind_device(dma_device::floppy_640k, dma_channel_640k);
}

bool fdc_state_is_valid() {
    // Covers the fields that serve as indexes or counts. In the parameter phase a count of 0 would
    // wrap at the next byte, and the index would run past the 31 parameters.
    return fdc.drive < floppy_drive_count && fdc.head <= 1 && fdc.phase <= fdc_phase::sector_taken &&
           range_fits(fdc.parameter_index, fdc.parameters_left, fdc.parameters.size()) &&
           (fdc.phase != fdc_phase::parameters || fdc.parameters_left > 0) &&
           fdc.position < fdc.buffer.size() && fdc.bytes_left <= fdc.buffer.size();
}
