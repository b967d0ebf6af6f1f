// Pushes, pops and stack frames.
#pragma once

#include "cpu/i286/modrm.h"

namespace i286_core {

template <unsigned Register>
void i286_PUSH() {
    charge(3);
    push(reg<uint16_t>(Register));
}

template <unsigned Register>
void i286_POP() {
    charge(5);
    // For SP, the popped word is stored after pop() has moved the register, and so replaces the
    // moved value.
    reg<uint16_t>(Register) = pop();
}

// The V30 moves SP before it reads it, and after it has loaded it.
inline void v30_PUSH_SP() {
    charge(3);
    push(sp - 2);
}

inline void v30_POP_SP() {
    charge(5);
    sp = pop() + 2;
}

template <segment_index Segment>
void i286_PUSH_S() {
    charge(3);
    push(i286.sreg[Segment]);
}

template <segment_index Segment>
void i286_POP_S() {
    charge(5);
    load_segment(Segment, pop());
    // The program still has to load SP, and an interrupt in between would push through a
    // mismatched SS and SP.
    if constexpr (Segment == seg_ss) guard_stack_switch();
}

template <operand Immediate>
void i286_PUSH_I() {
    charge(3);
    push(fetch_extended<Immediate>());
}

inline void i286_PUSH_Ew(modrm m) {
    push(rm_operand<uint16_t>(m, {3, 5}).read());
}

inline void i286_POP_Ew(modrm m) {
    // The pop comes first, so that a write to SP is the last change to it.
    const uint16_t value = pop();
    rm_operand<uint16_t>(m, {5, 5}).write(value);
}

inline void i286_PUSHA() {
    charge(17);
    // This is a copy, so the SP that is pushed is the one from before the first push.
    const auto registers = i286.reg;
    for (const i286_register each : registers) push(each.word);
}

inline void i286_POPA() {
    charge(19);
    for (int number = reg_di; number >= reg_ax; --number) {
        if (number == reg_sp) {
            // The saved SP is skipped, since loading it would move the stack under the remaining
            // pops.
            sp += 2;
        } else {
            reg<uint16_t>(number) = pop();
        }
    }
}

inline void i286_ENTER() {
    const uint16_t size = fetch<uint16_t>();
    const int level = fetch<uint8_t>() % 32;
    charge(level == 0 ? 11 : level == 1 ? 15 : 12 + 4 * level);
    push(bp);
    const uint16_t frame = sp;
    // BP walks down the old frame to copy its pointers. For level 3, size 10h and SP at 100h, the
    // frame is FEh, the pushes reach F8h, and SP ends at E8h.
    for (int outer = 1; outer < level; ++outer) {
        bp -= 2;
        push(phys_read16(i286.seg_base[seg_ss] + bp));
    }
    if (level > 0) push(frame);
    bp = frame;
    sp -= size;
}

inline void i286_LEAVE() {
    charge(5);
    // This drops the locals and any copied frame pointers at once, so the level given to ENTER
    // does not matter.
    sp = bp;
    bp = pop();
}

}  // namespace i286_core
