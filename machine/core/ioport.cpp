/*
 * Routes each guest port access through `slots` to a page and then to the routine for the low
 * byte. Wider accesses are offered to the wide ports first and are otherwise split, with a class
 * table deciding what becomes of the high byte. Pages are shared until a device asks for a
 * narrower range of ports; the slots concerned then move to a copy, which keeps the routines
 * attached so far. Because a copy is taken at that moment, the order in which devices attach
 * matters. `ioport_create` must run before any access or attachment, since the slots are null
 * until then.
 */
#include "machine/core/ioport.h"

#include <array>

#include "cpu/cpu.h"
#include "machine/core/settings.h"
#include "machine/core/wiring.h"
#include "support/chunklist.h"

namespace {

template <typename Handler>
using handler_row = std::array<Handler, 256>;

struct ioport_page {
    handler_row<io_out_handler> out;
    handler_row<io_in_handler> in;
    bool low_decode;
    // How many slots may point at this page. The attach functions read it to decide whether the
    // page can be changed in place or must be copied first.
    enum class sharing { common, sixteen_slots, one_slot } shared_by;
};

// The slots hold plain pointers into this list, so a page must stay where it is while others are
// added.
chunklist<ioport_page> pages;
std::array<ioport_page*, 256> slots;
int32_t io_wait;

bool is_low_decode(uint16_t port) {
    return bit_field(port, 10, 2) == 0;
}

// ---- How the 8-bit on-board devices answer a 16-bit access

enum class word_class : uint8_t { two_bytes, ignored, high_is_ah, high_is_ff, high_is_00, high_is_08 };

constexpr uint16_t ignored_word_value = 0x2588;

constexpr auto ioport_class_table = [] {
    using enum word_class;
    std::array<word_class, 256> table{};
    const auto assign = [&](word_class kind, std::initializer_list<uint8_t> ports) {
        for (const uint8_t port : ports) table[port] = kind;
    };
    assign(ignored, {0x01, 0x03, 0x05, 0x07, 0x09, 0x0B, 0x0D, 0x0F, 0x15,  //
                     0x19, 0x1F, 0x21, 0x23, 0x25, 0x27, 0x29, 0xF2, 0xF6});
    assign(high_is_ah, {0xD0, 0xD2, 0xD4, 0xD6, 0xD8, 0xDC, 0xDE});
    assign(high_is_ff, {0x30, 0x32, 0x34, 0x36, 0x40, 0x42, 0x44, 0x46, 0x71, 0x75, 0x79, 0xAD, 0xAF});
    assign(high_is_00, {0x60, 0x62, 0x64, 0x68, 0x6A, 0x6C, 0x70, 0x72, 0x74,  //
                        0x76, 0x7A, 0x7C, 0xA0, 0xA2, 0xA4, 0xA6, 0xA8, 0xAC});
    assign(high_is_08, {0x20, 0x22, 0x24, 0x26});
    return table;
}();

// The table holds only for ports with bits 10 and 11 clear. Port 0130h is looked up as 30h and
// reads FFh in its high byte, while 0430h has bit 10 set and is accessed as two bytes.
word_class class_of(uint16_t port) {
    return is_low_decode(port) ? ioport_class_table[low_byte(port)] : word_class::two_bytes;
}

void write_port(uint16_t port, uint8_t value) {
    slots[high_byte(port)]->out[low_byte(port)](port, value);
}

uint8_t read_port(uint16_t port) {
    return slots[high_byte(port)]->in[low_byte(port)](port);
}

// ---- Attaching

void store(ioport_page& page, uint8_t low, io_out_handler handler) {
    if (handler) page.out[low] = handler;
}

void store(ioport_page& page, uint8_t low, io_in_handler handler) {
    if (handler) page.in[low] = handler;
}

// The copy inherits `low_decode` too, so a later pattern attachment for the low-decode pages still
// reaches it.
ioport_page* copy_of(const ioport_page& page, ioport_page::sharing shared_by) {
    ioport_page& copy = pages.emplace_back(page);
    copy.shared_by = shared_by;
    return &copy;
}

// A page shared by sixteen mirrors is copied as well, so the new routine does not show up at the
// other fifteen.
void attach_exact(uint16_t port, auto handler) {
    ioport_page*& page = slots[high_byte(port)];
    if (page->shared_by != ioport_page::sharing::one_slot)
        page = copy_of(*page, ioport_page::sharing::one_slot);
    store(*page, low_byte(port), handler);
}

// One port and the fifteen that differ from it in bits 12-15 only. A null handler attaches nothing.
void attach_mirrors(uint16_t port, auto handler) {
    // Made at the first slot that needs it and then shared. The sixteen slots agree in bits 8-11,
    // so those still on a common page are all on the same one and a single copy serves them.
    ioport_page* copy = nullptr;
    for (size_t slot = high_byte(port) % 16; slot < slots.size(); slot += 16) {
        if (slots[slot]->shared_by == ioport_page::sharing::common) {
            if (!copy) copy = copy_of(*slots[slot], ioport_page::sharing::sixteen_slots);
            slots[slot] = copy;
        }
        // A slot that already has its own page keeps it and only gains the routine. For port 0188h
        // the slots are 01h, 11h and so on up to F1h.
        store(*slots[slot], low_byte(port), handler);
    }
}

enum class page_choice { low_decode, all };

// Goes through the pages and not the slots, so copies made earlier are changed too, and a routine
// attached there to a matching port is replaced. The list must not be empty, because its size is a
// divisor.
void attach_pattern(page_choice choice, uint8_t base, uint8_t mask, auto handlers) {
    for (ioport_page& page : pages) {
        if (choice == page_choice::low_decode && !page.low_decode) continue;
        // `turn` starts again on each page. With base 00h, mask F1h and two handlers, the first
        // takes 00h, 04h, 08h and 0Ch, and the second 02h, 06h, 0Ah and 0Eh.
        for (unsigned low = 0, turn = 0; low < page.out.size(); ++low) {
            if ((low & mask) == base) store(page, low, handlers.begin()[turn++ % handlers.size()]);
        }
    }
}

}  // namespace

uint8_t ioport_in8(uint16_t port) {
    cpu_clocks_left -= io_wait;
    return read_port(port);
}

void ioport_out8(uint16_t port, uint8_t value) {
    cpu_clocks_left -= io_wait;
    write_port(port, value);
}

uint16_t ioport_in16(uint16_t port) {
    cpu_clocks_left -= io_wait;
    if (const auto word = wide_port_in16(port)) return *word;
    const word_class kind = class_of(port);
    if (kind == word_class::ignored) return ignored_word_value;

    // The device's routine runs before the high byte is made up, so AH is taken as it stands after
    // the read.
    const uint8_t low = read_port(port);
    switch (kind) {
    case word_class::high_is_ah: return make_word(low, guest::ah);
    case word_class::high_is_ff: return make_word(low, 0xFF);
    case word_class::high_is_00: return make_word(low, 0x00);
    case word_class::high_is_08: return make_word(low, 0x08);
    // The second port is looked up afresh, so from xxFFh it falls in the next slot, and from FFFFh
    // it wraps to port 0.
    default: return make_word(low, read_port(port + 1));
    }
}

void ioport_out16(uint16_t port, uint16_t value) {
    cpu_clocks_left -= io_wait;
    if (wide_port_out16(port, value)) return;
    const word_class kind = class_of(port);
    // For the classes with a made-up high byte only the low byte is written, and the high one is
    // dropped.
    if (kind != word_class::ignored) write_port(port, low_byte(value));
    if (kind == word_class::two_bytes) write_port(port + 1, high_byte(value));
}

// A dword that no wide port takes is charged three waits: one here and one in each 16-bit half.
// The same goes for `ioport_out32`.
uint32_t ioport_in32(uint16_t port) {
    cpu_clocks_left -= io_wait;
    if (const auto dword = wide_port_in32(port)) return *dword;
    const uint16_t low = ioport_in16(port);
    return make_dword(low, ioport_in16(port + 2));
}

void ioport_out32(uint16_t port, uint32_t value) {
    cpu_clocks_left -= io_wait;
    if (wide_port_out32(port, value)) return;
    ioport_out16(port, value);
    ioport_out16(port + 2, value >> 16);
}

void ioport_attach_out(uint16_t port, io_out_handler handler) {
    attach_exact(port, handler);
}

void ioport_attach_in(uint16_t port, io_in_handler handler) {
    attach_exact(port, handler);
}

void ioport_attach_out_lowdecode(uint8_t base, uint8_t mask, std::initializer_list<io_out_handler> handlers) {
    attach_pattern(page_choice::low_decode, base, mask, handlers);
}

void ioport_attach_in_lowdecode(uint8_t base, uint8_t mask, std::initializer_list<io_in_handler> handlers) {
    attach_pattern(page_choice::low_decode, base, mask, handlers);
}

void ioport_attach_out_all(uint8_t base, uint8_t mask, std::initializer_list<io_out_handler> handlers) {
    attach_pattern(page_choice::all, base, mask, handlers);
}

void ioport_attach_in_all(uint8_t base, uint8_t mask, std::initializer_list<io_in_handler> handlers) {
    attach_pattern(page_choice::all, base, mask, handlers);
}

// A null handler keeps its place in the count: with base 0188h the third entry belongs to 018Ch
// whatever the second one is.
void cbus_attach_sound_ports(uint16_t base, std::initializer_list<io_out_handler> out,
                             std::initializer_list<io_in_handler> in) {
    for (size_t i = 0; i < out.size(); ++i) attach_mirrors(base + 2 * i, out.begin()[i]);
    for (size_t i = 0; i < in.size(); ++i) attach_mirrors(base + 2 * i, in.begin()[i]);
}

void ioport_create() {
    ioport_destroy();
    ioport_page& default_page = pages.emplace_back();
    default_page.out.fill(ioport_default_out);
    default_page.in.fill(ioport_default_in);
    // Copied after the default routines are filled in, so both pages start out the same except for
    // the flag.
    ioport_page& low_decode_page = pages.emplace_back(default_page);
    low_decode_page.low_decode = true;

    for (size_t slot = 0; slot < slots.size(); ++slot) {
        slots[slot] = is_low_decode(make_word(0, slot)) ? &low_decode_page : &default_page;
    }
    io_wait = static_cast<int32_t>(pccore_config.clock_multiple);
}

// Leaves the slots null, so no port may be accessed until `ioport_create` has run again.
void ioport_destroy() {
    slots = {};
    pages.clear();
}
