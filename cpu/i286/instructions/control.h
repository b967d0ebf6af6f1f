// Jumps, calls, returns and software interrupts. A far transfer knows no gates and no privilege.
#pragma once

#include "cpu/i286/instructions/flags.h"
#include "cpu/i286/modrm.h"

namespace i286_core {

// ---- Near

template <operand Displacement>
void i286_JMP() {
    charge(7);
    // The fetch moves IP behind the instruction, which is where the displacement counts from. A
    // two-byte jump at 100h with FEh adds FFFEh to 102h and so lands on itself at 100h.
    const uint16_t displacement = fetch_extended<Displacement>();
    ip += displacement;
}

[[gnu::always_inline]] inline void branch_if(bool taken, int clocks_taken, int clocks_not_taken) {
    if (taken) {
        charge(clocks_taken);
        const uint16_t displacement = fetch_extended<uint8_t>();
        ip += displacement;
    } else {
        charge(clocks_not_taken);
        // The displacement byte is stepped over without being read.
        ++ip;
    }
}

template <unsigned Condition>
void i286_Jcc() {
    branch_if(condition_holds<Condition>(), 7, 3);
}

inline void i286_LOOP() {
    // CX is decremented before the test, so a loop entered with CX at 0 wraps to FFFFh and
    // branches. The flags stay as they were.
    branch_if(--cx != 0, 8, 4);
}

// LOOPE and LOOPNE.
template <bool WhileZero>
void i286_LOOPcc() {
    // CX is counted down whatever ZF says. The conversion to bool is needed because the masked
    // flag is a bit value, not 1.
    branch_if(--cx != 0 && bool(flags_byte() & flag_zf) == WhileZero, 8, 4);
}

inline void i286_JCXZ() {
    branch_if(cx == 0, 8, 4);
}

inline void i286_CALL() {
    charge(7);
    const uint16_t displacement = fetch<uint16_t>();
    // IP is pushed after the fetch, so that the return address lies behind the displacement.
    push(ip);
    ip += displacement;
}

inline void i286_JMP_Ew(modrm m) {
    ip = rm_operand<uint16_t>(m, {7, 11}).read();
}

inline void i286_CALL_Ew(modrm m) {
    // The target is read before the push moves SP, so CALL SP jumps to the old value. Building the
    // operand has also moved IP to the return address.
    const uint16_t target = rm_operand<uint16_t>(m, {7, 11}).read();
    push(ip);
    ip = target;
}

// ---- Far

inline void i286_JMP_Ap() {
    charge(11);
    // The offset waits in a variable, because IP is still needed to fetch the selector.
    const uint16_t offset = fetch<uint16_t>();
    load_segment(seg_cs, fetch<uint16_t>());
    ip = offset;
}

inline void i286_CALL_Ap() {
    charge(13);
    // CS goes on the stack first and IP last, as a far return pops IP first. IP is pushed only
    // once both words of the pointer have been fetched.
    push(guest::cs);
    const uint16_t offset = fetch<uint16_t>();
    load_segment(seg_cs, fetch<uint16_t>());
    push(ip);
    ip = offset;
}

// The pointer is read only after a call has pushed its return address.
template <bool Call>
void transfer_through_pointer(modrm m) {
    charge(Call ? 16 : 11);
    if (m.is_register()) return refuse_instruction(2);
    // Building the pointer consumes the displacement, so the IP pushed below is already that of
    // the next instruction.
    const far_pointer target(m);
    if constexpr (Call) {
        push(guest::cs);
        push(ip);
    }
    ip = target.read_offset();
    load_segment(seg_cs, target.read_selector());
}

inline constexpr member_handler i286_CALL_Ep = transfer_through_pointer<true>;
inline constexpr member_handler i286_JMP_Ep = transfer_through_pointer<false>;

// ---- Returns

template <bool Far, bool DropsArguments>
void return_from_call() {
    charge(Far ? 15 : 11);
    // The count is fetched while IP still points at it, and is added only after the pops. RETF 4
    // with SP at 100h pops to 104h and ends at 108h.
    const uint16_t argument_bytes = DropsArguments ? fetch<uint16_t>() : 0;
    ip = pop();
    if constexpr (Far) load_segment(seg_cs, pop());
    sp += argument_bytes;
}

inline constexpr handler i286_RET = return_from_call<false, false>;
inline constexpr handler i286_RET_Iw = return_from_call<false, true>;
inline constexpr handler i286_RETF = return_from_call<true, false>;
inline constexpr handler i286_RETF_Iw = return_from_call<true, true>;

// ---- Interrupts

inline void i286_INT3() {
    charge(3);
    i286_raise_interrupt(exc_breakpoint, ip);
}

inline void i286_INT() {
    charge(3);
    // The vector is fetched in its own statement, so that IP is sure to be behind it when passed
    // on.
    const uint8_t vector = fetch<uint8_t>();
    i286_raise_interrupt(vector, ip);
}

inline void i286_INTO() {
    charge(4);
    if (i286.of_value) i286_raise_interrupt(exc_overflow, ip);
}

// Like the interrupt that it ends, it takes CS as a real-mode segment even while PE is set.
inline void i286_IRET() {
    charge(31);
    ip = pop();
    i286_set_real_segment(seg_cs, pop());
    // The flags come off last and may set IF. If something is then due, the slice ends so that it
    // need not wait.
    load_flags(pop());
    if (interrupt_or_trap_is_due()) event_end_slice();
}

inline void i286_BOUND() {
    charge(13);
    const modrm m = fetch_modrm();
    if (m.is_register()) return refuse_instruction(0);
    const int16_t index = reg<uint16_t>(m);
    const uint32_t bounds = fetch_address(m);
    // The comparison is signed and both limits belong to the range. An index of FFFFh is -1 and
    // falls below a lower limit of 0.
    if (index < as_signed(phys_read16(bounds)) || index > as_signed(phys_read16(bounds + 2)))
        i286_raise_interrupt(exc_bound, ip);
}

}  // namespace i286_core
