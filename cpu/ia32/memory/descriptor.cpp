/*
 * Finds the descriptor that a selector names and unpacks its eight bytes into a descriptor_cache.
 * The lookup picks the GDT or LDT and checks the table's limit, then the decoder sorts the fields
 * by descriptor type. A failed lookup raises nothing itself: the record comes back with a
 * descriptor that is not valid, and the caller chooses the fault. Marking as accessed is a
 * separate last step, for after the caller's own checks.
 */
#include "cpu/ia32/memory/descriptor.h"

#include "cpu/ia32/memory/paging.h"
#include "cpu/ia32/panic.h"

namespace ia32_core {
namespace {

constexpr uint32_t descriptor_size = 8;

void decode_extent(descriptor_cache& d, uint32_t low, uint32_t high) {
    d.granular = bit_is_set(high, 23);
    // Low 0x5678FFFF and high 0x12CF9A34 give base 0x12345678 and limit 0xFFFFF, which page
    // granularity turns into 0xFFFFFFFF.
    d.base = low >> 16 | bit_field(high, 0, 8) << 16 | bit_field(high, 24, 8) << 24;
    d.limit = make_dword(low, bit_field(high, 16, 4));
    if (d.granular) d.limit = d.limit * page_size + (page_size - 1);
    d.end = d.base + d.limit;
}

}  // namespace

uint32_t read_descriptor_high(uint32_t address) {
    return linear_read<uint32_t>(address + sizeof(uint32_t));
}

void write_descriptor_high(uint32_t address, uint32_t high) {
    linear_write<uint32_t>(address + sizeof(uint32_t), high);
}

descriptor_cache load_descriptor(uint32_t address, purpose why) {
    const uint32_t low = linear_read<uint32_t>(address);
    const uint32_t high = read_descriptor_high(address);

    descriptor_cache d{};
    // Must be set before the type tests below, since is_system is false for a descriptor that is
    // not valid.
    d.valid = 1;
    d.type = bit_field(high, 8, 4);
    d.s = bit_is_set(high, 12);
    d.dpl = bit_field(high, 13, 2);
    d.present = bit_is_set(high, 15);
    d.big = d.s ? bit_is_set(high, 22) : bool(d.type & type_32bit);

    if (d.s) {
        d.code = bool(d.type & type_code);
        d.conf_expdown = bool(d.type & type_conf_expdown);
        d.rw = bool(d.type & type_rw);
        decode_extent(d, low, high);
    } else if (is_system(d, system_type::segment)) {
        decode_extent(d, low, high);
    } else if (is_system(d, system_type::task_gate)) {
        d.base = low >> 16;
    } else if (is_system(d, system_type::code_gate)) {
        d.valid = bit_field(high, 5, 3) == 0;
        if (!d.valid && why == purpose::use) ia32_panic("load_descriptor: 386 gate is invalid");
        // A gate borrows the segment fields, which the gate_ functions read back: low 0x00081234
        // and high 0x00018E00 give selector 8 and offset 0x00011234.
        d.base = low >> 16;
        d.limit = bit_field(high, 0, 5);
        d.end = make_dword(low, high >> 16);
    } else {
        d.valid = 0;
    }
    return d;
}

selector_record selector_fetch_descriptor(uint16_t selector, purpose why) {
    selector_record record{selector, 0, {}};
    const bool local = record.in_ldt();
    const uint32_t offset = descriptor_offset(selector);
    const uint32_t table_limit = local ? ia32.ldtr_cache.limit : ia32.gdtr_limit;
    // Entry 0 is null only in the GDT; in the LDT it is an ordinary descriptor.
    const bool exists = local ? ia32.ldtr_cache.valid : offset != 0;
    // All eight bytes must lie in the table: offset 8 needs a limit of at least 15.
    if (exists && offset + (descriptor_size - 1) <= table_limit) {
        record.desc_addr = (local ? ia32.ldtr_cache.base : ia32.gdtr_base) + offset;
        record.desc = load_descriptor(record.desc_addr, why);
    }
    return record;
}

void selector_set_accessed(const selector_record& record, exception_vector absent, uint16_t error_bits) {
    require(record.desc.present, absent, record.index() | error_bits);
    if (record.desc.s && !(record.desc.type & type_accessed)) {
        const uint32_t high = read_descriptor_high(record.desc_addr);
        write_descriptor_high(record.desc_addr, high | type_in_high_dword(type_accessed));
    }
}

}  // namespace ia32_core
