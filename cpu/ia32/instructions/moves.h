// Moves, exchanges, extensions and loads of segment registers.
#pragma once

#include <utility>

#include "cpu/ia32/operand.h"

namespace ia32_core {

template <operand T>
void MOV_EvGv() {
    const rm_operand target = fetch_rm({2, 3});
    target.write<T>(target.partner<T>());
}

// MOV, and MOVZX where the source is narrower.
template <operand T, operand Source = T>
void MOV_GvE() {
    const rm_operand source = fetch_rm({2, 5});
    // Source is unsigned, so a narrower value is extended with zeros.
    source.partner<T>() = source.read<Source>();
}

template <operand T, operand Source>
void MOVSX_GvE() {
    const rm_operand source = fetch_rm({2, 5});
    // The signed value is widened on assignment: byte 80h becomes FF80h in a word register.
    source.partner<T>() = as_signed(source.read<Source>());
}

// The source is read whatever the condition.
template <unsigned Condition, operand T>
void CMOVcc_GvEv() {
    const rm_operand source = fetch_rm({2, 5});
    const T value = source.read<T>();
    if (condition_holds<Condition>()) source.partner<T>() = value;
}

template <operand T, unsigned Register>
void MOV_RvIv() {
    charge(2);
    reg<T>(Register) = code_fetch<T>();
}

template <operand T>
void MOV_EvIv() {
    const rm_operand target = fetch_rm({2, 7});
    target.write<T>(code_fetch<T>());
}

[[gnu::always_inline]] inline uint32_t fetch_offset() {
    // The width of the offset follows the address size, not the operand size.
    return ia32.prefix.addr32 ? code_fetch<uint32_t>() : code_fetch<uint16_t>();
}

template <operand T>
void MOV_AvOv() {
    charge(5);
    accumulator<T>() = vmem_read<T>(select_segment(seg_ds), fetch_offset());
}

template <operand T>
void MOV_OvAv() {
    charge(3);
    vmem_write<T>(select_segment(seg_ds), fetch_offset(), accumulator<T>());
}

inline void XLAT() {
    charge(5);
    // The sum wraps at the address size. With 16-bit addresses, BX = FFF0h and AL = 20h give
    // offset 0010h, and the upper half of EBX is ignored.
    const uint32_t offset = (reg<uint32_t>(reg_bx) + guest::al) & offset_mask(ia32.prefix.addr32);
    guest::al = vmem_read<uint8_t>(select_segment(seg_ds), offset);
}

template <operand T>
void LEA_GvM() {
    const rm_operand place = decode_memory(fetch_modrm(), 2);
    // Only the offset is used and memory is not accessed. A word operand keeps the low half:
    // 12345h leaves 2345h.
    place.partner<T>() = place.offset;
}

template <unsigned Register>
void BSWAP_Rd() {
    charge(2);
    reg<uint32_t>(Register) = __builtin_bswap32(reg<uint32_t>(Register));
}

// ---- Segment registers

// A selector fills a whole register, but only a word of memory.
template <operand T>
void store_selector(rm_operand target, uint16_t selector) {
    target.m.is_register() ? target.write<T>(selector) : target.write<uint16_t>(selector);
}

template <operand T>
void MOV_EvSw() {
    const modrm m = fetch_modrm();
    // The field can hold 0 to 7, but there are six segment registers; 6 and 7 must be refused
    // before they index `sreg`.
    require(m.reg() <= seg_gs, exc_undefined);
    store_selector<T>(decode_rm(m, {2, 3}), ia32.sreg[m.reg()]);
}

inline void MOV_SwEw() {
    const modrm m = fetch_modrm();
    const auto segment = static_cast<segment_index>(m.reg());
    // CS changes only through far transfers, so loading it here is an invalid opcode, raised
    // before the operand is read.
    require(segment <= seg_gs && segment != seg_cs, exc_undefined);
    load_segreg(segment, decode_rm(m, {2, 5}).read<uint16_t>());
    // The next instruction usually loads SP. Running it in the same step keeps an interrupt from
    // using the new SS with the old SP.
    if (segment == seg_ss) run_next_in_same_step(afterwards::go_on);
}

// LES, LSS, LDS, LFS and LGS.
template <segment_index Segment, operand T>
void LOAD_GvMp() {
    charge_nothing();
    const rm_operand source = decode_memory(fetch_modrm(), 0);
    const far_pointer pointer = source.read_far_pointer<T>();
    // The segment load can fault, so the general register is written last and keeps its old value
    // in that case.
    load_segreg(Segment, pointer.selector);
    source.partner<T>() = pointer.offset;
}

// ---- Exchanges

template <operand T>
void XCHG_EvGv() {
    const rm_operand target = fetch_rm({3, 5});
    // The exchange puts the operand's old value into the register and returns the register's old
    // value, which becomes the operand.
    target.modify<T>([&](T value) { return std::exchange(target.partner<T>(), value); });
}

template <operand T>
void XADD_EvGv() {
    const rm_operand target = fetch_rm({2, 7});
    target.modify<T>(
        [&](T value) { return alu<alu_op::add>(value, std::exchange(target.partner<T>(), value)); });
}

template <operand T>
void CMPXCHG_EvGv() {
    charge_nothing();
    const rm_operand target = fetch_rm({0, 0});
    // Kept in a copy, since a mismatch overwrites the accumulator before the flags are worked out
    // from it.
    const T expected = accumulator<T>();
    const T found = target.read<T>();
    if (found == expected) {
        target.write<T>(target.partner<T>());
    } else {
        accumulator<T>() = found;
    }
    // The flags are those of accumulator minus operand, set after the write, which may fault. With
    // AL = 5 and 7 found, AL becomes 7, ZF is clear and CF set.
    alu<alu_op::cmp>(expected, found);
}

inline void CMPXCHG8B_Mq(modrm m) {
    constexpr uint32_t upper = sizeof(uint32_t);
    const rm_operand target = decode_memory(m, 2);
    const uint32_t low = target.read<uint32_t>();
    const uint32_t high = target.read<uint32_t>(upper);
    // EDX:EAX is the expected value and ECX:EBX the replacement.
    const bool equal = low == reg<uint32_t>(reg_ax) && high == reg<uint32_t>(reg_dx);
    if (equal) {
        // Were the upper half to fault after the lower had changed, the second try would find them unequal.
        if (ia32.pg) {
            const uint32_t linear =
                checked_address<uint32_t>(ia32.prefix.seg_index, target.offset, for_writing);
            // The eight bytes can span two pages: at 1FFCh the upper half lies in the page at
            // 2000h. Both must accept the write before either half is stored.
            cpu_linear_memory_check(linear, sizeof(uint64_t), access_write | ia32.user_access);
        }
        target.write<uint32_t>(reg<uint32_t>(reg_bx));
        target.write<uint32_t>(reg<uint32_t>(reg_cx), upper);
    } else {
        // The value found is handed back, so that a retry loop can go on from it.
        reg<uint32_t>(reg_ax) = low;
        reg<uint32_t>(reg_dx) = high;
    }
    // ZF is the only flag that changes.
    set_flag(flag_zf, equal);
}

}  // namespace ia32_core
