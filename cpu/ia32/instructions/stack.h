// Pushes, pops and procedure frames.
#pragma once

#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/operand.h"

namespace ia32_core {

template <operand T, unsigned Register>
void PUSH_Rv() {
    charge(3);
    // The register is read before the stack moves, so PUSH SP stores the old value.
    push<T>(reg<T>(Register));
}

template <operand T>
void PUSH_Ev(modrm m) {
    push<T>(decode_rm(m, {2, 5}).read<T>());
}

template <operand T, operand Immediate>
void PUSH_I() {
    charge(3);
    push<T>(code_fetch_signed<T, Immediate>());
}

template <segment_index Segment, operand T>
void PUSH_Sw() {
    charge(3);
    push<T>(ia32.sreg[Segment]);
}

template <operand T, unsigned Register>
void POP_Rv() {
    charge(5);
    // The assignment comes after the pop has moved the stack pointer, so for POP SP the popped
    // value wins.
    reg<T>(Register) = pop<T>();
}

// Looks ahead at the SIB byte.
inline bool address_is_based_on_esp(modrm m) {
    if (!ia32.prefix.addr32 || m.is_register() || m.rm() != sib_follows) return false;
    const uint32_t eip = ia32.eip;
    const uint8_t sib = code_fetch<uint8_t>();
    // The byte is given back, because decode_rm fetches it again.
    ia32.eip = eip;
    return bit_field(sib, 0, 3) == reg_sp;
}

// An address counts from ESP as it is after the pop, although ESP itself must wait for the write.
template <operand T>
void POP_Ev() {
    charge(5);
    stack_cursor stack;
    const uint32_t old_top = stack.offset();
    const T value = stack.pop<T>();
    const modrm m = fetch_modrm();
    // For a doubleword pop to [ESP+8] with ESP = 1000h, `rise` is 4 and the write goes to 100Ch.
    const uint32_t rise = address_is_based_on_esp(m) ? stack.offset() - old_top : 0;
    // A register is written after the commit, so that POP ESP keeps the popped value. Memory is
    // written before it, so that a faulting write leaves ESP unchanged.
    if (m.is_register()) stack.commit();
    decode_rm(m, {0, 0}).write<T>(value, rise);
    if (!m.is_register()) stack.commit();
}

template <segment_index Segment, operand T>
void POP_Sw() {
    charge(5);
    stack_cursor stack;
    // If this load faults, the cursor is not committed and the stack pointer stays.
    load_segreg(Segment, stack.pop<T>());
    stack.commit();
    if (Segment == seg_ss) run_next_in_same_step(afterwards::go_on);
}

template <operand T>
void PUSHA() {
    charge(17);
    stack_cursor stack;
    // Room for all eight is checked before the first push. The stack pointer register keeps its
    // old value until the commit, and that value is what gets pushed.
    stack.require_room(ia32.reg.size() * sizeof(T));
    for (unsigned number = reg_ax; number <= reg_di; ++number) stack.push<T>(reg<T>(number));
    stack.commit();
}

template <operand T>
void POPA() {
    charge(19);
    stack_cursor stack;
    stack.require_contents(ia32.reg.size() * sizeof(T));
    for (int number = reg_di; number >= reg_ax; --number) {
        if (number == reg_sp) {
            // The saved stack pointer is skipped, not loaded.
            stack.move_by(sizeof(T));
        } else {
            reg<T>(number) = stack.pop<T>();
        }
    }
    stack.commit();
}

template <operand T>
void ENTER_IwIb() {
    const uint16_t locals = code_fetch<uint16_t>();
    const unsigned level = code_fetch<uint8_t>() % 32;
    stack_cursor stack;
    // The old BP and `level` frame pointers need level + 1 slots: level 2 with 16 bytes of locals
    // needs 28 bytes for doublewords.
    stack.require_room(locals + (level + 1) * sizeof(T));
    stack.push<T>(reg<T>(reg_bp));
    const T frame = stack.offset();
    charge(level == 0 ? 11 : level == 1 ? 15 : 12 + 4 * (level - 1));

    // The frame pointers of the enclosing procedures, then this one's.
    stack_cursor enclosing;
    enclosing.move_to(reg<uint32_t>(reg_bp));
    // Reads through the caller's BP, which must not change until the loop is done. Level 3 copies
    // two pointers, at BP - 4 and BP - 8 for doublewords.
    for (unsigned i = 1; i < level; ++i) stack.push<T>(enclosing.peek<T>(0 - i * sizeof(T)));
    if (level > 0) stack.push<T>(frame);

    reg<T>(reg_bp) = frame;
    stack.move_by(-locals);
    stack.commit();
}

template <operand T>
void LEAVE() {
    charge(4);
    stack_cursor stack;
    // On a 16-bit stack only BP counts.
    const uint32_t frame = reg<uint32_t>(reg_bp) & offset_mask(ia32.ss_big);
    // Covers everything from the current top through the saved BP: with ESP = 0FF0h and EBP =
    // 1000h, 14h bytes for a doubleword.
    stack.require_contents(frame - stack.offset() + sizeof(T));
    stack.move_to(frame);
    reg<T>(reg_bp) = stack.pop<T>();
    stack.commit();
}

}  // namespace ia32_core
