// Instructions whose operand is a selector. Those that only examine it answer in ZF and never fault on it.
#include "cpu/ia32/control/task.h"
#include "cpu/ia32/instructions/moves.h"
#include "cpu/ia32/instructions/system.h"

namespace ia32_core {
namespace {

constexpr rm_cost selector_clocks{5, 11};

void require_descriptors() {
    // In real and virtual-8086 mode these opcodes are invalid.
    require(uses_descriptors(), exc_undefined);
}

void store_system_selector(modrm m, uint16_t selector) {
    require_descriptors();
    const rm_operand target = decode_rm(m, selector_clocks);
    // The operand size matters only for a register, whose upper half a 32-bit store fills with
    // zeros; memory gets a word either way.
    ia32.prefix.op32 ? store_selector<uint32_t>(target, selector)
                     : store_selector<uint16_t>(target, selector);
}

uint16_t read_system_selector(modrm m) {
    require_descriptors();
    // The mode is checked first, then the privilege, and only then is the operand read, which
    // settles which fault is raised.
    require_privilege();
    return decode_rm(m, selector_clocks).read<uint16_t>();
}

// VERR and VERW.
void verify(modrm m, bool (*allows)(const descriptor_cache&)) {
    require_descriptors();
    const uint16_t selector = decode_rm(m, selector_clocks).read<uint16_t>();
    const selector_record record = selector_fetch_descriptor(selector, purpose::inspect);
    // Both must hold: the kind of access that the caller's predicate tests, and the privilege to
    // reach the segment. Reading the operand itself may still fault.
    set_flag(flag_zf, allows(record.desc) && record.is_within_reach());
}

// LAR and LSL. System descriptors of the given types answer at any privilege level.
void load_descriptor_field(uint32_t system_types, uint32_t (*field)(const selector_record&)) {
    require_descriptors();
    const bool wide = ia32.prefix.op32;
    const rm_operand source = fetch_rm(selector_clocks);
    // The 32-bit form reads a doubleword, of which the low 16 bits are the selector.
    const uint16_t selector = wide ? source.read<uint32_t>() : source.read<uint16_t>();
    const selector_record record = selector_fetch_descriptor(selector, purpose::inspect);
    const bool visible = record.desc.s ? record.is_within_reach() : is_system(record.desc, system_types);
    // The 16-bit form replaces only the low half of the register. When the descriptor is not
    // visible the register stays untouched, so ZF must be tested before its value is used.
    if (visible) copy_bits(source.partner<uint32_t>(), offset_mask(wide), field(record));
    set_flag(flag_zf, visible);
}

}  // namespace

void SLDT_Ew(modrm m) {
    store_system_selector(m, ia32.ldtr);
}

void STR_Ew(modrm m) {
    store_system_selector(m, ia32.tr);
}

void LLDT_Ew(modrm m) {
    load_ldtr(read_system_selector(m), exc_protection);
}

void LTR_Ew(modrm m) {
    load_task_register(read_system_selector(m));
}

void VERR_Ew(modrm m) {
    verify(m, is_readable);
}

void VERW_Ew(modrm m) {
    verify(m, is_writable);
}

void LAR_GvEw() {
    // Keeps bits 8 to 23 of the descriptor's upper doubleword and drops the base bits around them:
    // 12CF9A34h gives 00CF9A00h, or 9A00h in the 16-bit form.
    constexpr uint32_t access_rights = 0x00FFFF00;
    load_descriptor_field(
        system_type::segment | system_type::call_gate | system_type::task_gate,
        [](const selector_record& record) { return read_descriptor_high(record.desc_addr) & access_rights; });
}

void LSL_GvEw() {
    // Gates have no limit, so the gate types that LAR accepts are left out. The cached limit is
    // already in bytes.
    load_descriptor_field(system_type::segment,
                          [](const selector_record& record) { return record.desc.limit; });
}

void ARPL_EwGw() {
    require_descriptors();
    const rm_operand target = fetch_rm({2, 3});
    const uint16_t selector = target.read<uint16_t>();
    const unsigned least = target.partner<uint16_t>() & selector_rpl;
    const bool too_strong = (selector & selector_rpl) < least;
    set_flag(flag_zf, too_strong);
    // The RPL is only ever raised. Selector 0010h against a source with RPL 3 becomes 0013h and
    // sets ZF; otherwise the operand is not written.
    if (too_strong) target.write<uint16_t>(selector_index(selector) | least);
}

}  // namespace ia32_core
