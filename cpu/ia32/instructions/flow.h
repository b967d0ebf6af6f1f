// Jumps, loops, calls, returns and software interrupts.
#pragma once

#include "cpu/ia32/control/far_transfer.h"
#include "cpu/ia32/control/interrupt.h"
#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/operand.h"
#include "machine/core/event.h"

namespace ia32_core {

// A relative target is not held against the limit of CS; the next fetch is.
template <operand Displacement>
[[gnu::always_inline]] inline uint32_t fetch_relative_target() {
    return eip_plus(code_fetch_signed<uint32_t, Displacement>());
}

[[gnu::always_inline]] inline uint32_t checked_target(uint32_t offset) {
    require(offset <= ia32.seg_cache[seg_cs].limit, exc_protection);
    return offset;
}

// A branch that is not taken does not even read its displacement.
template <operand Displacement>
[[gnu::always_inline]] inline void branch(bool taken, int clocks_taken, int clocks_not_taken) {
    if (taken) {
        charge(clocks_taken);
        ia32.eip = fetch_relative_target<Displacement>();
    } else {
        charge(clocks_not_taken);
        ia32.eip = eip_plus(sizeof(Displacement));
    }
}

template <operand Displacement>
void JMP_J() {
    charge(7);
    ia32.eip = fetch_relative_target<Displacement>();
}

template <unsigned Condition, operand Displacement>
void Jcc_J() {
    branch<Displacement>(condition_holds<Condition>(), 7, 2);
}

inline void JeCXZ_Jb() {
    with_address_type([]<operand Count>(Count) { branch<uint8_t>(reg<Count>(reg_cx) == 0, 8, 4); });
}

enum class loop_while { not_equal, equal, counting };

// The count changes last, since fetching the displacement can fault.
template <loop_while While>
void LOOP_Jb() {
    with_address_type([]<operand Count>(Count) {
        const Count left = reg<Count>(reg_cx) - 1;
        const bool equal = flags_byte() & flag_zf;
        const bool goes_on = While == loop_while::counting || equal == (While == loop_while::equal);
        branch<uint8_t>(left != 0 && goes_on, 8, 4);
        reg<Count>(reg_cx) = left;
    });
}

template <operand T>
void JMP_Ev(modrm m) {
    ia32.eip = checked_target(decode_rm(m, {7, 11}).read<T>());
}

template <operand T>
void CALL_Jv() {
    charge(7);
    const uint32_t target = fetch_relative_target<T>();
    push<T>(ia32.eip);
    ia32.eip = target;
}

template <operand T>
void CALL_Ev(modrm m) {
    const T target = decode_rm(m, {7, 11}).read<T>();
    stack_cursor stack;
    stack.push<T>(ia32.eip);
    ia32.eip = checked_target(target);
    stack.commit();
}

// Whether a return is followed by the size of the parameters that it drops.
enum class ret_form { plain, with_count };

template <ret_form Form>
[[gnu::always_inline]] inline uint16_t fetch_pop_bytes() {
    return Form == ret_form::with_count ? code_fetch<uint16_t>() : 0;
}

template <operand T, ret_form Form>
void RETnear() {
    charge(11);
    const uint16_t pop_bytes = fetch_pop_bytes<Form>();
    stack_cursor stack;
    ia32.eip = checked_target(stack.pop<T>());
    stack.move_by(pop_bytes);
    stack.commit();
}

// ---- Far transfers. `Transfer` is far_jump or far_call.

template <auto Transfer, operand T, int Clocks>
void FAR_Ap() {
    charge(Clocks);
    Transfer({code_fetch<T>(), code_fetch<uint16_t>()});
}

template <auto Transfer, operand T, int Clocks>
void FAR_Mp(modrm m) {
    charge(Clocks);
    Transfer(decode_memory(m, 0).read_far_pointer<T>());
}

template <ret_form Form>
void RETfar() {
    charge(15);
    far_return(fetch_pop_bytes<Form>());
}

// The slice ends, so that an interrupt which the restored IF admits is taken at once.
inline void IRET() {
    ia32.pe ? charge_nothing() : charge(22);
    interrupt_return();
    event_end_slice();
}

// ---- Interrupts

// INT1 and INT3.
template <exception_vector Vector>
void INT() {
    charge(33);
    interrupt_dispatch(Vector, delivery::trap);
}

inline void INT_Ib() {
    charge(37);
    require(!ia32.vm86 || iopl() == user_level, exc_protection);
    interrupt_dispatch(code_fetch<uint8_t>(), delivery::trap);
}

inline void INTO() {
    charge(ia32.of_flag ? 35 : 3);
    if (ia32.of_flag) interrupt_dispatch(exc_overflow, delivery::trap);
}

template <operand T>
void BOUND_GvMa() {
    charge(13);
    const rm_operand bounds = decode_memory(fetch_modrm(), 0);
    const auto index = as_signed(bounds.partner<T>());
    require(index >= as_signed(bounds.read<T>()) && index <= as_signed(bounds.read<T>(sizeof(T))), exc_bound);
}

}  // namespace ia32_core
