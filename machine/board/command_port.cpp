/*
 * Recognises commands in a stream of characters that the guest writes to one port, and hands back
 * a text answer through the same port. Each write goes into a ring of the last 16 characters,
 * whose end is then compared with the command table; a match runs the command's function. Most of
 * these set an answer, which read_character() gives out one character at a time. The state starts
 * as all zeros, so a read before any answer gives 00h.
 */
#include "machine/board/command_port.h"

#include "cpu/cpu.h"
#include "machine/core/host.h"
#include "machine/core/ioport.h"
#include "machine/core/wiring.h"
#include "support/sjis.h"
#include "support/strings.h"

vkzsysport_state vkzsysport;

namespace {

constexpr uint16_t command_port = 0x7EF;
constexpr uint32_t ring_size = vkzsysport.ring.size();

void answer_cpu() {
    vkzsysport_set_answer(cpu_type & cpu_type_v30 ? "V30" : "80286");
}

void answer_clock() {
    // Rounds to the nearest megahertz: 19,660,800 Hz is shown as 20MHz.
    vkzsysport_set_answer(str_format("%uMHz", (pccore_config.cpu_clock_hz + 500'000) / 1'000'000));
}

void answer_multiple() {
    vkzsysport_set_answer(str_format("%u", pccore_config.clock_multiple));
}

// Makes a function without parameters out of a service number, so that it fits the table's `run`
// pointer.
template <sysport_service Service>
void perform() {
    sysport_perform(Service);
}

constexpr struct vkzsysport_command {
    // Compared exactly, case included. It must not be longer than the ring.
    std::string_view text;
    void (*run)();
} commands[] = {
    {"VKZ", [] { vkzsysport_set_answer("VKZ"); }},
    {"ver", [] { vkzsysport_set_answer("C"); }},
    {"poweroff", host_quit},
    {"credit", [] { vkzsysport_set_answer(""); }},
    {"cpu", answer_cpu},
    {"clock", answer_clock},
    {"multiple", answer_multiple},
    {"hardwarereset", perform<sysport_service::hardware_reset>},
    {"sasibios", perform<sysport_service::sasi_bios>},
    {"scsibios", perform<sysport_service::scsi_bios>},
    {"scsi_dev", perform<sysport_service::scsi_device>},
    {"check_hostdrv", [] { vkzsysport_set_answer("0.74"); }},
    {"open_hostdrv", perform<sysport_service::hostdrv_open>},
    {"close_hostdrv", perform<sysport_service::hostdrv_close>},
    {"intr_hostdrv", perform<sysport_service::hostdrv_interrupt>},
};

bool ring_ends_with(std::string_view text) {
    // Adding the ring's size first keeps the start from going below zero. For "cpu" with the write
    // position at 1, it is 14, and the characters compared are 14, 15 and 0.
    uint32_t position = vkzsysport.write_position + ring_size - text.size();
    for (const char c : text) {
        if (vkzsysport.ring[position++ % ring_size] != c) return false;
    }
    return true;
}

void write_character(uint16_t, uint8_t value) {
    vkzsysport.ring[vkzsysport.write_position] = static_cast<char>(value);
    vkzsysport.write_position = (vkzsysport.write_position + 1) % ring_size;
    for (const vkzsysport_command& command : commands) {
        // The first match ends the search. The ring is not cleared, so a command needs no
        // separator before or after it.
        if (ring_ends_with(command.text)) return command.run();
    }
}

uint8_t read_character(uint16_t) {
    const char c = vkzsysport.answer[vkzsysport.read_position];
    // The position stays on the terminator, so further reads go on giving 00h until a new answer
    // is set.
    if (c != '\0') vkzsysport.read_position = (vkzsysport.read_position + 1) % vkzsysport.answer.size();
    return c;
}

}  // namespace

void vkzsysport_set_answer(std::string_view text) {
    sjis_copy(vkzsysport.answer, text);
    // A new answer replaces one that was only partly read.
    vkzsysport.read_position = 0;
}

void vkzsysport_reset() {
    vkzsysport = {};
}

void vkzsysport_bind() {
    ioport_attach_out(command_port, write_character);
    ioport_attach_in(command_port, read_character);
}

// Both positions index their arrays without a further check, so state from outside must pass this
// before the port is used.
bool vkzsysport_state_is_valid() {
    return vkzsysport.write_position < ring_size && vkzsysport.read_position < vkzsysport.answer.size();
}
