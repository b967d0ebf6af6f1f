// INT 1Ah: the printer.
//
//   AH = 10h  initialise     11h  print AL     12h  read the status     30h  print CX bytes from ES:BX
//
// Functions with bit 4 clear belonged to the cassette interface.
#include "machine/bios/bios.h"
#include "machine/bios/service.h"

namespace {

constexpr uint16_t data_port = 0x40;
constexpr uint16_t status_port = 0x42;
constexpr uint16_t control_port = 0x46;
constexpr uint8_t status_ready = 0x04;
constexpr uint8_t control_set_mode = 0x82;
constexpr uint8_t control_strobe_off = 0x0F;
constexpr unsigned strobe_mask_bit = 6;  // of system port C

constexpr uint8_t function_print_block = 0x30;
constexpr uint8_t function_read_cassette = 0x04;

constexpr uint8_t result_done = 0;
constexpr uint8_t result_ready = 1;
constexpr uint8_t result_timed_out = 2;

bool is_ready() {
    return ioport_in8(status_port) & status_ready;
}

uint8_t read_status() {
    return is_ready() ? result_ready : result_done;
}

uint8_t initialise() {
    // The strobe stays masked while the port is set up, until its own output has been switched
    // off.
    set_system_port_bit(strobe_mask_bit, true);
    ioport_out8(control_port, control_set_mode);
    ioport_out8(control_port, control_strobe_off);
    set_system_port_bit(strobe_mask_bit, false);
    return read_status();
}

bool print(uint8_t byte) {
    // There is no waiting: a printer that is not ready counts as timed out at once, and the byte
    // is not sent.
    if (!is_ready()) return false;
    ioport_out8(data_port, byte);
    return true;
}

uint8_t print_block() {
    if (guest::cx == 0) return result_timed_out;
    // The count and address live in the guest's registers, so after a failure they tell where to
    // resume: if the third of 5 bytes fails, CX is 3 and BX has moved on by 2.
    for (; guest::cx != 0; --guest::cx, ++guest::bx) {
        if (!print(segoff_read8(guest::es, guest::bx))) return result_timed_out;
    }
    return result_done;
}

uint8_t perform() {
    switch (bit_field(guest::ah, 0, 4)) {
    // Only the low four bits choose the function, so 10h and 30h both arrive here and the full AH
    // has to tell them apart.
    case 0: return guest::ah == function_print_block ? print_block() : initialise();
    case 1: return print(guest::al) ? result_ready : result_timed_out;
    case 2: return read_status();
    default: return result_done;
    }
}

}  // namespace

void printer_bios_service() {
    guest::ah = perform();
}

void cassette_bios_service() {
    // No tape is ever read: a read reports a timeout, and the other functions report success
    // without doing anything.
    guest::ah = guest::ah == function_read_cassette ? result_timed_out : result_done;
}
