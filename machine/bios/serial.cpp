// The RS-232C BIOS. The receive interrupt fills a ring of words, (character << 8) | status, that lies behind
// a control block in the program's memory.
//
//   INT 19h  AH = 00h  initialise                    04h  take a word
//                 01h  the same, with X-ON/X-OFF     05h  write a command
//                 02h  count the words               06h  read the status
//                 03h  send
#include <optional>

#include "machine/bios/bios.h"
#include "machine/bios/service.h"
#include "machine/core/pic.h"

namespace {

constexpr uint16_t data_port = 0x30;
constexpr uint16_t control_port = 0x32;
constexpr uint16_t modem_port = 0x33;
constexpr uint16_t baud_timer_port = 0x75;
constexpr uint8_t baud_timer_square_wave = 0xB6;
// In the receive interrupt these two bits of the status byte come from the modem port, and the
// other six from the control port.
constexpr uint8_t modem_bits = 0x03;

constexpr unsigned receive_interrupt_bit = 0;  // of system port C
constexpr unsigned interrupt_bits = 3;

constexpr uint8_t command_receive = 0x04;
constexpr uint8_t command_reset = 0x40;
constexpr uint8_t character_lost = 0x20;  // noted in the block's copy of the command

constexpr uint8_t state_xoff_sent = 0x08;
constexpr uint8_t state_flow_control = 0x10;
constexpr uint8_t state_error = 0x20;
constexpr uint8_t state_full = 0x40;
constexpr uint8_t state_active = 0x80;

constexpr uint8_t character_arrived = 0x80;

constexpr uint8_t shift_out = 0x0E;
constexpr uint8_t shift_in = 0x0F;
constexpr uint8_t x_on = 0x11;
constexpr uint8_t x_off = 0x13;
constexpr uint8_t del = 0x7F;
constexpr uint8_t eighth_bit = 0x80;
constexpr uint8_t switch_3_delete_is_nul = 0x80;

// The values are the AH numbers. serial_bios_service compares against ranges of them, so their
// order matters.
enum function : uint8_t { initialise_plain, initialise_flow, count, send, receive, command, read_status };
enum status : uint8_t { status_ok, status_not_initialised, status_error };

// The layout is fixed at 20 bytes because programs see the block in their own memory. start, end,
// put and get are offsets in the segment of serial_block, and the ring begins straight after the
// block. The methods here work on a copy, which has to be written back.
struct control_block {
    uint8_t flags;
    uint8_t reserved;
    uint8_t state;
    uint8_t command;
    uint8_t send_timeout;
    uint8_t receive_timeout;
    uint16_t low_water;  // these two in words
    uint16_t high_water;
    uint16_t start;
    uint16_t end;
    uint16_t count;
    uint16_t put;
    uint16_t get;

    // The last byte of a buffer of odd size is not used.
    bool has_room_at(uint16_t pointer) const {
        // The distance from start wraps to 16 bits, so a pointer below start gives a large
        // distance and is refused. With 5 bytes of buffer, distances 0 and 2 pass, and 4 fails
        // because 6 is more than 5.
        return uint16_t(pointer - start) + 2 <= uint16_t(end - start);
    }
    // A pointer with no room for a whole word after the step goes back to start. This also brings
    // a put or get that a program has spoilt back into the ring.
    void advance(uint16_t& pointer) const { pointer = has_room_at(pointer + 2) ? pointer + 2 : start; }
};
static_assert(sizeof(control_block) == 20);

using work_area::serial_block;

std::optional<control_block> read_block() {
    // A pointer of 0:0 means that no program has initialised the line since memory was cleared.
    if (serial_block.segment == 0 && serial_block.offset == 0) return {};
    return read_guest_record<control_block>(serial_block.segment, serial_block.offset);
}

void write_block(const control_block& block) {
    write_guest_record(serial_block.segment, serial_block.offset, block);
}

// The interrupt has to pass two gates, the enable bit in system port C and the mask of the master
// controller, so both change together.
void enable_receive_interrupt(bool on) {
    set_system_port_bit(receive_interrupt_bit, on);
    mask_master_irq(irq_rs232c, !on);
}

// Speeds 0-7 are 75 to 9600 baud.
void set_speed(unsigned speed) {
    constexpr unsigned fastest = 7, speed_1200 = 4;
    const unsigned count_at_9600 = work_area::system.has(work_area::system_8mhz_family) ? 13 : 16;
    // Each step down in speed doubles the count. Speed 4 shifts by 3, which makes 16 into 128, or
    // 13 into 104 on the 8 MHz family. A speed above 7 is treated as speed 4.
    const uint16_t count = count_at_9600 << (fastest - (speed > fastest ? speed_1200 : speed));
    // The mode byte goes first, since it makes the counter expect a new count, low byte and then
    // high byte.
    ioport_out8(port::timer_control, baud_timer_square_wave);
    ioport_out8(baud_timer_port, low_byte(count));
    ioport_out8(baud_timer_port, high_byte(count));
}

void initialise() {
    constexpr uint8_t default_send_timeout = 0x04, default_receive_timeout = 0x40;
    set_speed(guest::al);
    // The three enables go off before the block is replaced. Only the receive bit can come back,
    // at the end, once the new block is in place.
    for (unsigned index = 0; index < interrupt_bits; ++index) set_system_port_bit(index, false);

    // A command with the reset bit set leaves the block inactive, and use_block then refuses it.
    const bool active = !(guest::cl & command_reset);
    // DX is the size of the ring in bytes, without the control block, so the caller must provide
    // DX + 20 bytes at ES:DI.
    const uint16_t size = guest::dx;
    control_block block{};
    block.state = bits_if(guest::ah == initialise_flow, state_flow_control) | bits_if(active, state_active);
    block.command = guest::cl;
    block.send_timeout = guest::bh ? guest::bh : default_send_timeout;
    block.receive_timeout = guest::bl ? guest::bl : default_receive_timeout;
    // The size is in bytes and the marks are in words, so these are a quarter and three quarters
    // of the ring. With DX = 256 the ring holds 128 words, and the marks are 32 and 96.
    block.low_water = size / 8;
    block.high_water = size / 4 + size / 8;
    block.start = block.put = block.get = guest::di + sizeof(control_block);
    block.end = block.start + size;
    // This must come before write_block, which finds its target through serial_block.
    serial_block.point_at(guest::es, guest::di);
    write_block(block);
    if (active && (guest::cl & command_receive)) enable_receive_interrupt(true);
}

void take_word(control_block& block) {
    // An empty ring leaves CX as it was.
    if (block.count == 0) return;
    guest::cx = segoff_read16(serial_block.segment, block.get);
    block.advance(block.get);
    --block.count;
    block.state &= ~(state_full | state_error);
    // The sender is released only below the low mark, well under the level that stopped it. With
    // marks of 32 and 96, X-OFF goes out at 96 words and X-ON when 31 are left.
    if ((block.state & state_xoff_sent) && block.count < block.low_water) {
        ioport_out8(data_port, x_on);
        block.state &= ~state_xoff_sent;
    }
}

void write_command(control_block& block) {
    ioport_out8(control_port, guest::al);
    if (guest::al & command_reset) block.state &= ~state_active;
    // Receiving needs the receive bit set and the reset bit clear: 04h turns the interrupt on,
    // while 44h and 00h turn it off.
    enable_receive_interrupt((guest::al & (command_reset | command_receive)) == command_receive);
    // The new copy also replaces the character_lost note, unless AL has that bit itself.
    block.command = guest::al;
}

status use_block() {
    auto block = read_block();
    if (!block || !(block->state & state_active)) return status_not_initialised;
    switch (guest::ah) {
    case count: guest::cx = block->count; break;
    case send: ioport_out8(data_port, guest::al); break;
    case receive: take_word(*block); break;
    case command: write_command(*block); break;
    case read_status:
        guest::ch = ioport_in8(control_port);
        guest::cl = ioport_in8(modem_port);
        break;
    }
    // The error is reported once: the bit is read for the result and cleared before the block goes
    // back.
    const bool had_error = block->state & state_error;
    block->state &= ~state_error;
    write_block(*block);
    return had_error ? status_error : status_ok;
}

// Nothing for the two codes that only switch a seven-bit line between Latin letters and kana.
std::optional<uint8_t> decode(uint8_t character) {
    using namespace work_area;
    if (serial_shift.has(shift_codes_on)) {
        if (character == shift_out || character == shift_in) {
            // The shift is kept in the work area, since it must last from one interrupt to the
            // next.
            serial_shift.set(shifted_out, character == shift_out);
            return {};
        }
        // Control codes below 20h keep their value. For the rest the shift decides bit 7: 31h
        // becomes B1h when shifted out and stays 31h otherwise.
        if (character >= ' ') set_bits(character, eighth_bit, serial_shift.has(shifted_out));
    }
    const bool drops_delete =
        serial_options.has(filters_delete) && (memory_switch(3) & switch_3_delete_is_nul);
    // Bit 7 is ignored, so 7Fh and FFh both become 0. That zero is still stored, unlike a shift
    // code.
    return drops_delete && (character & ~eighth_bit) == del ? 0 : character;
}

// The caller must have checked that the ring is not full and can hold at least one word.
void store_word(control_block& block, uint16_t word) {
    segoff_write16(serial_block.segment, block.put, word);
    block.advance(block.put);
    ++block.count;
    // put equals get in an empty ring too, so the full state needs a bit of its own.
    if (block.put == block.get) block.state |= state_full;
    // X-OFF goes out once for each hold: the test passes only with flow control on and no X-OFF
    // outstanding.
    const bool may_hold_sender = (block.state & (state_flow_control | state_xoff_sent)) == state_flow_control;
    if (may_hold_sender && block.count >= block.high_water) {
        ioport_out8(data_port, x_off);
        block.state |= state_xoff_sent;
    }
}

void take_in(control_block block, uint8_t received, uint8_t line_status) {
    // A character is dropped when the ring is full or too small for a single word. The loss is
    // noted in the command copy, and the arrival is still flagged.
    if ((block.state & state_full) || !block.has_room_at(block.start)) {
        block.command |= character_lost;
    } else if (const auto character = decode(received)) {
        store_word(block, make_word(line_status, *character));
    } else {
        // A shift code has changed only serial_shift, so the block needs no writing.
        return;
    }
    block.flags |= character_arrived;
    write_block(block);
}

}  // namespace

void serial_bios_service() {
    // AH is saved first because the result goes back in the same register.
    const uint8_t asked = guest::ah;
    if (asked <= initialise_flow) initialise();
    // Functions above 06h do nothing and return 0, as initialising does.
    guest::ah = asked >= count && asked <= read_status ? use_block() : status_ok;
}

void serial_bios_irq() {
    // The status is read while the character it describes still waits in the data port.
    uint8_t line_status = ioport_in8(control_port);
    const uint8_t received = ioport_in8(data_port);
    copy_bits(line_status, modem_bits, ioport_in8(modem_port));
    // With no block the character has still been read from the port, and is discarded.
    if (const auto block = read_block()) take_in(*block, received, line_status);
    // Without this the master controller would hold back this line and those of lower priority.
    ioport_out8(port::pic_master, pic_end_of_interrupt);
}
