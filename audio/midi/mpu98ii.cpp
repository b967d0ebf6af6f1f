/*
 * Joins the guest's two ports to the MIDI link. In UART mode a data byte goes straight to the
 * link; otherwise it goes to the command parser if that awaits something, and else to the
 * sequencer. Bytes for the guest wait in a ring, with at most one sequencer request behind it, and
 * reading them raises or clears the interrupt. Reset chooses the ports and the IRQ, and bind must
 * come after it, as it attaches the handlers at the base that reset has set.
 */
#include "audio/midi/mpu98ii.h"

#include <utility>

#include "audio/midi/mpu_internal.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"

mpu98ii_state mpu98ii;
constinit comm_link mpu98ii_link{port_slot::mpu98};

namespace {

constexpr uint16_t command_port_offset = 2;
constexpr std::array<uint8_t, 4> irq_choices{3, 5, 6, 12};

constexpr uint8_t status_busy = 0x40;
constexpr uint8_t status_empty = 0x80;
constexpr uint8_t acknowledge = 0xFE;

constexpr uint32_t cable_bytes_per_second = 3125;
constexpr uint32_t commands_per_second = 10000;

// Without anything at the host's end, the board is not there at all.
bool is_connected() {
    return mpu98ii_link.open().kind != comm_kind::null;
}

bool queue_is_full() {
    return mpu98ii.queue_count == mpu98ii.queue.size();
}

bool has_output() {
    return mpu98ii.queue_count != 0 || mpu98ii.pending != 0;
}

void be_busy(uint32_t clocks) {
    // A wait already under way is not lengthened. A link that answers a write with 0 costs the
    // guest no time.
    if (clocks == 0 || event_is_pending(event_id::mpu_busy)) return;
    mpu98ii.status |= status_busy;
    event_schedule(event_id::mpu_busy, clocks, mpu98ii_busy_end, event_from::now);
}

void intelligent_write(uint8_t byte) {
    mpu_msg_parser& parser = mpu98ii.command;
    if (parser.flags == 0) {
        mpu_sequencer_write(byte);
    } else if (parser.flags & mpu_awaits::data) {
        mpu_take_data(parser, byte);
    } else {
        mpu_collect_message(parser, byte);
    }
}

void mpu98ii_out_data(uint16_t, uint8_t byte) {
    if (!is_connected()) return;
    if (mpu98ii.uart) return be_busy(mpu98ii.byte_clocks * mpu98ii_link.write(byte));
    intelligent_write(byte);
    be_busy(mpu98ii.byte_clocks);
}

void mpu98ii_out_command(uint16_t, uint8_t command) {
    if (!is_connected()) return;
    if (!mpu98ii.uart) {
        mpu98ii.command.command = command;
        mpu98ii.command.flags = mpu_run_command(command);
        mpu_queue(acknowledge);
        mpu_interrupt();
        // Running and answering a command are separate calls so that the acknowledge is queued
        // ahead of the answer.
        mpu_answer_command(command);
    } else if (command == mpu_command_reset) {
        // In UART mode reset is the one command obeyed, and it just ends the mode: tempo, switches
        // and tracks stay as they are.
        mpu98ii.uart = false;
        mpu_queue(acknowledge);
    }
    be_busy(pccore_config.cpu_clock_hz / commands_per_second);
}

// With nothing to read, the last byte comes again.
uint8_t mpu98ii_in_data(uint16_t) {
    if (!is_connected()) return open_bus;
    if (mpu98ii.queue_count != 0) {
        mpu98ii.data = mpu98ii.queue[mpu98ii.queue_read];
        mpu98ii.queue_read = (mpu98ii.queue_read + 1) % mpu98ii.queue.size();
        --mpu98ii.queue_count;
    } else if (mpu98ii.pending != 0) {
        // A request is handed over only once the queue is empty, and reading it takes it away.
        mpu98ii.data = std::exchange(mpu98ii.pending, 0);
    }
    // Whatever is left interrupts again, so the guest gets an interrupt for the next byte too.
    has_output() ? mpu_interrupt() : pic_clear_irq(mpu98ii.irq);
    return mpu98ii.data;
}

uint8_t mpu98ii_in_status(uint16_t) {
    return is_connected() ? mpu98ii.status | bits_if(!has_output(), status_empty) : open_bus;
}

bool parser_is_valid(const mpu_msg_parser& parser) {
    return parser.length <= parser.buffer.size() && parser.expected_length <= parser.buffer.size();
}

bool track_is_valid(const mpu_track& track) {
    return track.count <= track.message.size() && track.remaining <= track.message.size();
}

}  // namespace

void mpu_queue(uint8_t byte) {
    if (queue_is_full()) return;
    // The free slot lies `queue_count` past the read position, wrapping round: 126 and 5 give slot
    // 3 of 128.
    mpu98ii.queue[(mpu98ii.queue_read + mpu98ii.queue_count++) % mpu98ii.queue.size()] = byte;
}

void mpu_interrupt() {
    pic_raise_irq(mpu98ii.irq);
}

void mpu_send(byte_view bytes) {
    for (const uint8_t byte : bytes) mpu98ii_link.write(byte);
}

void mpu98ii_busy_end() {
    set_bits(mpu98ii.status, status_busy, false);
}

void mpu98ii_midi_in() {
    // Room is checked before the link is read, as a byte taken from it with the queue full would
    // be lost.
    for (uint8_t byte = 0; !queue_is_full() && mpu98ii_link.read(byte);) {
        // Only a byte that enters an empty queue interrupts here; for those behind it,
        // mpu98ii_in_data does so as the guest reads.
        if (mpu98ii.queue_count == 0) mpu_interrupt();
        mpu_queue(byte);
    }
}

void mpu98ii_all_notes_off() {
    mpu98ii_link.message(comm_message::reset);
}

void mpu98ii_shutdown() {
    mpu98ii_link.release();
}

void mpu98ii_reset() {
    mpu98ii_link.release();
    mpu98ii = {};
    // What the data port gives if it is read before anything has been queued.
    mpu98ii.data = acknowledge;
    mpu98ii.base = mpu_base_port((machine_config.optMPU98 & mpu_switches_port) >> 4);
    mpu98ii.irq = irq_choices[machine_config.optMPU98 & mpu_switches_irq];
    mpu_set_defaults();
}

void mpu98ii_bind() {
    // At a clock of 10 MHz a byte takes 3200 clocks.
    mpu98ii.byte_clocks = pccore_config.cpu_clock_hz / cable_bytes_per_second;
    mpu98ii_update_step();
    ioport_attach_out(mpu98ii.base, mpu98ii_out_data);
    ioport_attach_in(mpu98ii.base, mpu98ii_in_data);
    ioport_attach_out(mpu98ii.base | command_port_offset, mpu98ii_out_command);
    ioport_attach_in(mpu98ii.base | command_port_offset, mpu98ii_in_status);
}

bool mpu98ii_state_is_valid() {
    // The port must survive being taken apart and rebuilt: bits 10-13 of E0D0h are 8, and choice 8
    // gives E0D0h again. A scan below `end` keeps `scan - first_track` within the eight tracks.
    return mpu98ii.base == mpu_base_port(bit_field(mpu98ii.base, 10, 4)) &&
           std::ranges::count(irq_choices, mpu98ii.irq) && mpu98ii.scan < mpu_scan::end &&
           mpu98ii.timebase >= mpu_least_timebase && mpu98ii.timebase <= mpu_greatest_timebase &&
           mpu98ii.queue_count <= mpu98ii.queue.size() && mpu98ii.queue_read < mpu98ii.queue.size() &&
           parser_is_valid(mpu98ii.command) && parser_is_valid(mpu98ii.conductor) &&
           std::ranges::all_of(mpu98ii.tracks, track_is_valid);
}
