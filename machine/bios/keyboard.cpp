/*
 * Turns key codes into words in a ring buffer and hands them to programs that call the keyboard
 * service. The interrupt side records which keys are down, lets shift keys choose the translation
 * table, and queues a word for other keys as they go down; the service side looks at the queue or
 * takes from it. All state lies in the guest's work area, and kbbios_init has to set it up before
 * either side runs.
 */
#include "machine/bios/keyboard.h"

#include <optional>

#include "machine/bios/service.h"
#include "machine/board/input/keystat.h"

using namespace work_area;

namespace {

enum function : uint8_t {
    fn_wait_for_key = 0x00,
    fn_look_at_key = 0x01,
    fn_shift_state = 0x02,
    fn_initialise = 0x03,
    fn_key_group = 0x04,
    fn_take_key = 0x05,
};
static_assert(fn_take_key == kbbios_last_function);

constexpr uint16_t keyboard_control_port = 0x43;
constexpr uint8_t keyboard_reset_commands[] = {0x3A, 0x32, 0x16};

// Each entry is a two-byte word. The separate count tells a full buffer from an empty one, as head
// and tail are equal in both.
constexpr unsigned buffer_capacity = (key_buffer_end - key_buffer) / 2;
constexpr unsigned key_groups = 16;

constexpr uint8_t key_xfer = 0x35;
constexpr uint8_t key_home = 0x3E;
constexpr uint8_t key_nfer = 0x51;
constexpr uint8_t key_second_home = 0x5E;
constexpr uint16_t home_word = 0xAE00;

constexpr unsigned table_size = 96;
constexpr unsigned f1_entry = 0x56;
constexpr uint8_t no_character = 0xFF;

constexpr uint8_t shift_bit(uint8_t key) {
    return bit(key - key_shift);
}

// Memory switch 6 shows SHIFT, CAPS and KANA in its top three bits.
constexpr unsigned shift_state_switch = 6;
constexpr unsigned shift_state_position = 5;

// CTRL outranks GRPH, and GRPH the rest. Dropping CAPS under KANA also keeps the remaining numbers
// below 6, so they never run into those two tables.
unsigned table_number(uint8_t state) {
    if (state & shift_bit(key_ctrl)) return 7;
    if (state & shift_bit(key_grph)) return 6;
    if (state & shift_bit(key_kana)) state &= ~shift_bit(key_caps);  // kana have no capitals
    return bit_field(state, 0, 3);
}

void change_shift_state(uint8_t key, bool down) {
    shift_state.set(shift_bit(key), down);
    // GRPH and CTRL are shifted out of the byte: SHIFT with KANA, 05h, shows as A0h.
    copy_bits(memory_switch(shift_state_switch), 0xFFu << shift_state_position,
              shift_state << shift_state_position);
    key_table = bios_rom::key_tables + table_size * table_number(shift_state);
}

std::optional<uint16_t> key_word(uint8_t key) {
    // Has to come before the range test, which would reject 5Eh.
    if (key == key_second_home) return home_word;
    const bool is_function_key = key >= key_f1 && key < key_shift;
    if (key > key_nfer && !is_function_key) return {};

    const unsigned index = is_function_key ? key - key_f1 + f1_entry : key;
    const uint8_t entry = segoff_read8(bios_rom::segment, key_table + index);
    if (entry == no_character) return {};
    const bool has_character = !is_function_key && key != key_xfer && key != key_home && key != key_nfer;
    // The low byte is the character, the high byte the key: entry 61h for key 1Dh gives 1D61h.
    // Keys without a character have 0 there and the table's entry as high byte, so their code can
    // change with the shift state.
    return has_character ? make_word(entry, key) : make_word(0, entry);
}

void advance(guest_word pointer) {
    const uint16_t next = pointer + 2;
    pointer = next >= key_buffer_end ? key_buffer : next;
}

void enqueue(uint16_t word) {
    // A key that finds the buffer full is dropped; those already waiting stay.
    if (key_count >= buffer_capacity) return;
    segoff_write16(0, key_tail, word);
    advance(key_tail);
    key_count = key_count + 1;
}

uint16_t next_key() {
    return segoff_read16(0, key_head);
}

// FFFFh when the buffer is empty.
uint16_t kbbios_dequeue() {
    if (key_count == 0) return 0xFFFF;
    const uint16_t word = next_key();
    advance(key_head);
    key_count = key_count - 1;
    return word;
}

// BH tells whether there is a key.
void report_key(uint16_t (*fetch)()) {
    // With no key waiting, AX keeps its value. The count is tested first because next_key would
    // return a stale word.
    guest::bh = key_count != 0;
    if (guest::bh) guest::ax = fetch();
}

void wait_for_key() {
    if (key_count == 0) return wait_in_trap();
    guest::ax = kbbios_dequeue();
}

}  // namespace

void kbbios_init() {
    for (const uint8_t command : keyboard_reset_commands) ioport_out8(keyboard_control_port, command);
    for (uint16_t address = key_buffer; address <= shift_state.offset; ++address)
        segoff_write8(0, address, 0);
    // Table 0 matches the shift state just cleared.
    key_table = bios_rom::key_tables;
    key_head = key_buffer;
    key_tail = key_buffer;
    key_tables.point_at(bios_rom::segment, bios_rom::key_tables);
}

void kbbios_irq() {
    const uint8_t key = guest::al & ~key_released;
    const bool down = !(guest::al & key_released);
    keys_down[key / 8].set(bit(key % 8), down);
    // Shift keys act on press and release alike and never enter the buffer.
    if (key >= key_shift && key <= key_ctrl) return change_shift_state(key, down);
    if (!down) return;
    if (const auto word = key_word(key)) enqueue(*word);
}

void kbbios_service() {
    switch (guest::ah) {
    case fn_wait_for_key: wait_for_key(); break;
    case fn_look_at_key: report_key(next_key); break;
    case fn_shift_state: guest::al = shift_state; break;
    case fn_initialise: kbbios_init(); break;
    // Eight keys to a group: key 1Dh is bit 5 of group 3.
    case fn_key_group: guest::ah = keys_down[guest::al % key_groups]; break;
    case fn_take_key: report_key(kbbios_dequeue); break;
    }
}
