/*
 * Passes bytes from the keyboard to the guest at the speed of a serial line. Key codes and answers
 * wait in two queues; a timed event moves one byte into the data register and raises the
 * interrupt, and the guest's read frees the register for the next. The event keeps scheduling
 * itself while there is something to send, and start_sending() wakes it again. Commands from the
 * guest go straight to keystat.
 */
#include "machine/board/input/keyboard.h"

#include "machine/board/input/keystat.h"
#include "machine/board/serial/uart.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "support/ring.h"

namespace {

constexpr uint32_t bytes_per_second = 1920;

constexpr uint8_t command_transmit = 0x01;
constexpr uint8_t command_break = 0x08;
constexpr uint8_t command_clear_errors = 0x10;

constexpr uint8_t status_overrun = 0x10;
constexpr uint8_t status_errors = 0x38;

// Not saved: after a state load the queues are empty.
struct keyboard_if_state {
    uint8_t data = 0xFF;
    // Transmit is off at first, so commands are dropped until the guest enables it.
    uint8_t command = 0x5E;
    uint8_t status = 0;
    ring<uint8_t, 8> responses;
    ring<uint8_t, 128> keys;
} keyboard;

void schedule_byte(event_from origin) {
    // At 19,660,800 Hz a byte takes 10,240 clocks.
    event_schedule(event_id::keyboard, pccore_config.cpu_clock_hz / bytes_per_second, keyboard_byte_event,
                   origin);
}

void start_sending() {
    // A transfer under way keeps its timing; scheduling again would delay its byte.
    if (!event_is_pending(event_id::keyboard)) schedule_byte(event_from::now);
}

void reset_keyboard() {
    event_cancel(event_id::keyboard);
    keyboard.status = 0;
    keyboard.responses.clear();
    keyboard.keys.clear();
    keystat_update_lamps();
    // Comes after the queues are emptied, so that anything it queues is not lost.
    keystat_resend_held();
}

void write_data(uint16_t, uint8_t value) {
    if (keyboard.command & command_transmit) keystat_keyboard_command(value);
}

void write_command(uint16_t, uint8_t value) {
    // Compares with the old command, so it must come before the new one is stored.
    if (keyboard.command & ~value & command_break) reset_keyboard();
    keyboard.command = value;
    if (value & command_clear_errors) keyboard.status &= ~status_errors;
}

uint8_t read_data(uint16_t) {
    keyboard.status &= ~uart_receiver_ready;
    pic_clear_irq(irq_keyboard);
    return keyboard.data;
}

uint8_t read_status(uint16_t) {
    return keyboard.status | uart_transmitter_ready | uart_transmitter_empty | uart_dsr;
}

}  // namespace

void keyboard_send_key(uint8_t code) {
    // A code that finds the queue full is lost, and the guest sees this as an overrun.
    if (!keyboard.keys.push(code)) keyboard.status |= status_overrun;
    start_sending();
}

void keyboard_send_response(uint8_t byte) {
    if (byte == keyboard_ack || byte == keyboard_nak) keyboard.responses.clear();
    keyboard.responses.push(byte);
    start_sending();
}

// A byte that has not been read holds up the others, and the interrupt is raised again every byte time.
void keyboard_byte_event() {
    // The event stops here. If the last byte is still unread, its interrupt is not raised again.
    if (keyboard.responses.empty() && keyboard.keys.empty()) return;
    if (!(keyboard.status & uart_receiver_ready)) {
        keyboard.status |= uart_receiver_ready;
        keyboard.data = keyboard.responses.empty() ? keyboard.keys.pop() : keyboard.responses.pop();
    }
    pic_raise_irq(irq_keyboard);
    // Counted from the last due time, so that late handling does not add up.
    schedule_byte(event_from::previous_due);
}

void keyboard_reset() {
    keyboard = {};
}

void keyboard_bind() {
    keystat_update_lamps();
    ioport_attach_out_lowdecode(0x41, every_second_port, {write_data, write_command});
    ioport_attach_in_lowdecode(0x41, every_second_port, {read_data, read_status});
}
