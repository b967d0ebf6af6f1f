/*
 * Passes records through a buffer that is written out when it fills and when the log closes. Time
 * is counted first and stored later: reglog_tick adds to pending_ticks each millisecond, and the
 * next record or the end of the log writes the sum before itself. reglog_open needs its file
 * before it logs the registers, because reglog_write ignores calls without one.
 */
#include "audio/reglog.h"

#include <utility>

#include "audio/boards/opn_shadow.h"
#include "audio/boards/soundboard.h"
#include "audio/chips/opn_registers.h"
#include "audio/chips/ssg.h"
#include "machine/core/event.h"
#include "support/files.h"

namespace {

constexpr uint8_t command_end = 0xFD;
constexpr uint8_t command_ticks = 0xFE;
constexpr uint8_t command_tick = 0xFF;
constexpr uint8_t more_follows = 0x80;

constexpr uint32_t ticks_after_registers = 11;

struct s98_header {
    char signature[4] = {'S', '9', '8', '1'};
    uint32_t tick_numerator = 1;
    uint32_t tick_denominator = 0;  // players take it for 1000
    uint32_t compression = 0;
    uint32_t title_offset = 0x40;
    uint32_t data_offset = 0x80;
    uint8_t reserved[104] = {};
};
// The header is copied out byte for byte, so its size must equal data_offset.
static_assert(sizeof(s98_header) == 0x80);

struct {
    hostfile file;
    uint32_t pending_ticks;
    std::array<uint8_t, 32 * kilobyte> buffer;
    size_t buffered;
} logger;

// A full disk only cuts the log short.
void write_buffer() {
    (void)hostfile_write_all(logger.file, byte_view(logger.buffer).first(std::exchange(logger.buffered, 0)));
}

void append(uint8_t byte) {
    logger.buffer[logger.buffered++] = byte;
    if (logger.buffered == logger.buffer.size()) write_buffer();
}

void append_pending_ticks() {
    uint32_t ticks = std::exchange(logger.pending_ticks, 0);
    if (ticks <= 2) {
        while (ticks-- > 0) append(command_tick);
        return;
    }
    append(command_ticks);
    // For 300 ticks, 298 is written, as AAh 02h: the low seven bits, 2Ah, with bit 7 set, and then
    // the remaining 2.
    for (ticks -= 2; ticks >= more_follows; ticks >>= 7) append(ticks | more_follows);
    append(ticks);
}

void append_registers() {
    for (uint8_t reg = opn_reg::detune_multiple; reg < opn_reg::fm_end; ++reg) {
        // These registers come in groups of four, one for each of a bank's three channels, and the
        // fourth belongs to none.
        if (reg % 4 == 3) continue;
        reglog_write(reglog_device::first_bank, reg, opn_shadow.banks[0][reg]);
        reglog_write(reglog_device::extended_bank, reg, opn_shadow.banks[1][reg]);
    }
    // Beside a -26, the chip that is logged is the -86's, whose PSG is the second.
    const ssg_state& psg = ssg_chips[soundboard_fitted == soundboard_type::pc9801_26_86];
    for (uint8_t reg = 0; reg < ssg_reg::port_a; ++reg)
        reglog_write(reglog_device::first_bank, reg, ssg_read_reg(psg, reg));
}

void reglog_tick() {
    ++logger.pending_ticks;
    // Counting from the previous due time keeps small delays from adding up over a long log.
    event_schedule_ms(event_id::s98_log, 1, reglog_tick, event_from::previous_due);
}

}  // namespace

void reglog_init() {
    reglog_close();
}

void reglog_shutdown() {
    reglog_close();
}

bool reglog_open(std::string_view path) {
    reglog_close();
    logger.file = hostfile_create(path);
    if (!logger.file) return false;

    const s98_header header;
    for (const uint8_t byte : bytes_of(header)) append(byte);
    append_registers();
    // Set after the registers, so that they all fall at time zero and this pause is written before
    // the first record that follows.
    logger.pending_ticks = ticks_after_registers;
    reglog_restart_tick();
    return true;
}

void reglog_close() {
    if (!logger.file) return;
    append_pending_ticks();
    append(command_end);
    write_buffer();
    // reglog_tick schedules itself again without looking at the file, so it would go on running if
    // it were not cancelled.
    event_cancel(event_id::s98_log);
    hostfile_close(logger.file);
}

bool reglog_is_open() {
    return static_cast<bool>(logger.file);
}

void reglog_write(reglog_device device, uint8_t reg, uint8_t value) {
    if (!logger.file) return;
    append_pending_ticks();
    for (const uint8_t byte : {static_cast<uint8_t>(device), reg, value}) append(byte);
}

void reglog_restart_tick() {
    if (logger.file) event_schedule_ms(event_id::s98_log, 1, reglog_tick, event_from::now);
}
