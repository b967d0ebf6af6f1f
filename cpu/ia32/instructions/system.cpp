/*
 * Carries out the system instructions: loading and storing the descriptor table registers, moves
 * to and from control and debug registers, halting, identification and coprocessor escapes.
 * Handlers that take a modrm get it already fetched, while the special moves and the escapes fetch
 * their own. Checks come before the change they protect, because an exception leaves the handler
 * at once and the guest must find its state as it was. The special moves share one fetch function
 * that decodes and checks, and each handler then gives the register its own treatment.
 * Instructions that are not emulated end in a panic.
 */
#include "cpu/ia32/instructions/system.h"

#include "cpu/ia32/panic.h"
#include "cpu/instructions.h"
#include "support/strings.h"

namespace ia32_core {
namespace {

constexpr int system_clocks = 11;

// With 16-bit operands a table's base has the 24 bits of an 80286.
uint32_t table_base(uint32_t base) {
    // Used for storing as well as loading: with 16-bit operands a base of 0x12345678 becomes
    // 0x00345678.
    return ia32.prefix.op32 ? base : bit_field(base, 0, 24);
}

void store_table_register(modrm m, uint16_t limit, uint32_t base) {
    // The image in memory is six bytes, the limit at 0 and the base at 2. Storing it needs no
    // privilege, unlike loading.
    const rm_operand target = decode_memory(m, system_clocks);
    target.write<uint16_t>(limit);
    target.write<uint32_t>(table_base(base), sizeof(limit));
}

void load_table_register(modrm m, uint16_t& limit, uint32_t& base) {
    require(!m.is_register(), exc_undefined);
    require_privilege();
    const rm_operand source = decode_memory(m, system_clocks);
    // Held back until the base has been read too: if that second read faults, neither half of the
    // register has changed.
    const uint16_t new_limit = source.read<uint16_t>();
    base = table_base(source.read<uint32_t>(sizeof(limit)));
    limit = new_limit;
}

// A move between a general register and the control or debug register of the reg field.
struct special_move {
    unsigned number;
    // Refers to the live register, so a handler that assigns to it writes the guest's register
    // directly.
    uint32_t& general;
};

// The operand is always 32 bits wide, whatever the operand size. A memory form is undefined and is
// refused before privilege is looked at.
special_move fetch_special_move() {
    charge(system_clocks);
    const modrm m = fetch_modrm();
    require(m.is_register(), exc_undefined);
    require_privilege();
    return {m.reg(), reg<uint32_t>(m.rm())};
}

special_move fetch_debug_move() {
    const special_move move = fetch_special_move();
    // The fault comes before the move. DR7's detect bit is cleared first, so that the guest's
    // handler can use the debug registers without faulting again.
    if (ia32.dr[7] & dr7_detect_access) {
        ia32.dr[6] |= dr6_access_detected;
        ia32.dr[7] &= ~dr7_detect_access;
        exception(exc_debug);
    }
    return move;
}

// EM always reads as set, and MP and ET as clear, as befits a machine without a coprocessor.
void write_cr0(uint32_t value) {
    constexpr uint32_t writable = cr0_pe | cr0_ts | cr0_wp | cr0_am | cr0_nw | cr0_cd | cr0_pg;
    // Paging without protection faults, and so does NW without CD: 0x80000000 is refused,
    // 0x80000001 passes.
    require((value & (cr0_pg | cr0_pe)) != cr0_pg && (value & (cr0_cd | cr0_nw)) != cr0_nw, exc_protection);
    // Bits outside the writable set are dropped without a fault, and NE is forced on.
    set_cr0((value & writable) | cr0_em | cr0_ne);
}

// None of its features exists.
void write_cr4(uint32_t value) {
    // Values up to 0x3FF are stored and read back, with a warning unless zero; 0x400 and above
    // fault.
    require(value < bit(10), exc_protection);
    if (value != 0) ia32_warning(str_format("MOV_CdRd: CR4 <- 0x%08x", value));
    ia32.cr[4] = value;
}

void ia32_bios_trap_hook() {
    // EIP is already past the one-byte NOP, hence the minus 1: CS 0xF000 with EIP 0x1001 asks
    // about address 0xF1000.
    if (uses_descriptors() || !call_bios_at(ia32.sreg[seg_cs] * 16 + ia32.eip - 1)) return;
    forget_mappings();  // a service may move the A20 gate
    // The mode is asked for again after the call, so that segments are reloaded only if they still
    // follow the real-mode rule.
    if (!uses_descriptors()) reload_segments_after_bios();
}

// EDX comes before ECX because that is the order in which the vendor string fills the registers.
void set_identity(uint32_t eax, uint32_t ebx, uint32_t edx, uint32_t ecx) {
    reg<uint32_t>(reg_ax) = eax;
    reg<uint32_t>(reg_bx) = ebx;
    reg<uint32_t>(reg_dx) = edx;
    reg<uint32_t>(reg_cx) = ecx;
}

rm_operand fetch_escape() {
    charge_nothing();
    // Decoding the operand is what moves EIP past the ModRM byte and any displacement.
    return fetch_rm({0, 0});
}

}  // namespace

// ---- Descriptor tables

void SGDT_Ms(modrm m) {
    store_table_register(m, ia32.gdtr_limit, ia32.gdtr_base);
}

void SIDT_Ms(modrm m) {
    store_table_register(m, ia32.idtr_limit, ia32.idtr_base);
}

void LGDT_Ms(modrm m) {
    load_table_register(m, ia32.gdtr_limit, ia32.gdtr_base);
}

void LIDT_Ms(modrm m) {
    load_table_register(m, ia32.idtr_limit, ia32.idtr_base);
}

// ---- Control and debug registers

void SMSW_Ew(modrm m) {
    decode_rm(m, {2, 3}).write<uint16_t>(ia32.cr[0]);
}

// It can set PE but not clear it.
void LMSW_Ew(modrm m) {
    constexpr uint32_t replaced = cr0_mp | cr0_em | cr0_ts;
    require_privilege();
    const uint16_t word = decode_rm(m, {2, 3}).read<uint16_t>();
    // PE is not among the replaced bits, so the old one survives the mask: a word of 0 leaves PE
    // at 1 if it was 1. The upper half of CR0 stays as it is.
    set_cr0((ia32.cr[0] & ~replaced) | (word & (replaced | cr0_pe)));
}

void CLTS() {
    charge(5);
    require_privilege();
    ia32.cr[0] &= ~cr0_ts;
}

void MOV_RdCd() {
    const auto [number, general] = fetch_special_move();
    if (number == 1 || number >= ia32.cr.size()) ia32_panic("MOV_RdCd: CR reg index (%d)", number);
    general = ia32.cr[number];
}

void MOV_CdRd() {
    const auto [number, general] = fetch_special_move();
    switch (number) {
    case 0: return write_cr0(general);
    case 2: ia32.cr[2] = general; return;
    case 3: return set_cr3(general);
    case 4: return write_cr4(general);
    default: ia32_panic("MOV_CdRd: CR reg index (%d)", number);
    }
}

void MOV_RdDd() {
    constexpr uint32_t dr6_reserved = 0xFFFF0FF0;
    const auto [number, general] = fetch_debug_move();
    if (number == 5) ia32_panic("MOV_RdDd: DR reg index (%d)", number);
    // DR4 reads as DR6, and the reserved bits read as ones: a stored 0 gives 0xFFFF0FF0.
    general = number == 4 || number == 6 ? ia32.dr[6] | dr6_reserved : ia32.dr[number];
}

void MOV_DdRd() {
    const auto [number, general] = fetch_debug_move();
    if (number == 4 || number == 5) ia32_panic("MOV_DdRd: DR reg index (%d)", number);
    ia32.dr[number] = general;
    if (number == 7) ia32.dr7_written = 0;
}

// ---- Caches, of which the guest sees none

void INVD() {
    charge(system_clocks);
    require_privilege();
}

void INVLPG(modrm m) {
    require_privilege();
    // Only the address is worked out; nothing is read from it, so the operand's page need not be
    // present.
    const uint32_t offset = decode_memory(m, system_clocks).offset;
    const descriptor_cache& segment = ia32.seg_cache[ia32.prefix.seg_index];
    require(segment.valid, exc_protection);
    // An ordinary segment needs an offset up to its limit, one that expands down needs an offset
    // above it. With a limit of 0xFFFF, offset 0x10000 faults in the first and passes in the
    // second.
    require(expands_down(segment) == (offset > segment.limit),
            ia32.prefix.seg_index == seg_ss ? exc_stack : exc_protection);
}

// ---- The rest

void HLT() {
    require_privilege();
    // EIP goes back onto the one-byte HLT, with the wrap of a 16-bit segment: from 0 it returns to
    // 0xFFFF.
    ia32.eip = eip_plus(-1);
    ia32.halted = 1;
    cpu_idle_out_slice();
}

void RDMSR() {
    exception(exc_protection);
}

void LOADALL286() {
    ia32_panic("LOADALL286: not implemented yet.");
}

void LOADALL() {
    ia32_panic("LOADALL: not implemented yet.");
}

void RSM() {
    ia32_panic("RSM: not implemented yet!");
}

void RDTSC() {
    ia32_panic("RDTSC: not implemented yet!");
}

void MOV_RdTd() {
    ia32_panic("MOV_RdTd: not implemented yet!");
}

void MOV_TdRd() {
    ia32_panic("MOV_TdRd: not implemented yet!");
}

void NOP() {
    charge_nothing();
    ia32_bios_trap_hook();
}

void CPUID() {
    // The cast keeps the host's byte order; on a little-endian host vendor[0] is 0x756E6547, with
    // 'G' in the low byte as the guest expects it.
    constexpr auto vendor = std::bit_cast<std::array<uint32_t, 3>>(
        std::to_array({'G', 'e', 'n', 'u', 'i', 'n', 'e', 'I', 'n', 't', 'e', 'l'}));
    constexpr uint32_t highest_leaf = 1;
    constexpr uint32_t feature_cmov = bit(15);
    charge_nothing();
    // A leaf above 2 matches no case and leaves all four registers unchanged.
    switch (accumulator<uint32_t>()) {
    case 0: return set_identity(highest_leaf, vendor[0], vendor[1], vendor[2]);
    case 1: return set_identity(processor_signature, 0, feature_cmov, 0);
    case 2: return set_identity(0, 0, 0, 0);
    }
}

void undefined_opcode() {
    exception(exc_undefined);
}

void ESC() {
    fetch_escape();
}

// FNSTCW stores a control word that no coprocessor would, which is how software learns that there is none.
void ESC_D9() {
    constexpr unsigned fnstcw = 7;
    const rm_operand target = fetch_escape();
    if (!target.m.is_register() && target.m.reg() == fnstcw) target.write<uint16_t>(0xFFFF);
}

}  // namespace ia32_core
