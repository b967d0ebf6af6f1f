// Far JMP and CALL: to code, through call gates, and to tasks.
#include "cpu/ia32/control/far_transfer.h"
#include "cpu/ia32/control/task.h"
#include "cpu/ia32/memory/stack.h"

namespace ia32_core {
namespace {

// CS goes first, so that EIP ends on top, where pop_far_pointer looks for it. Both registers must
// still be the caller's, so this has to come before CS or EIP is loaded.
void push_return_address(stack_cursor& stack, bool wide) {
    stack.push_sized(wide, ia32.sreg[seg_cs]);
    stack.push_sized(wide, ia32.eip);
}

void require_offset(uint32_t offset, const descriptor_cache& code) {
    require(offset <= code.limit, exc_protection);
}

// Code that can be entered without a change of privilege.
void require_same_level_code(const selector_record& code) {
    // For conforming code the selector's RPL does not matter. At CPL 3, conforming code of DPL 0
    // can be entered, but non-conforming code needs a DPL of exactly 3.
    const bool level_fits =
        is_conforming(code.desc) ? code.desc.dpl <= cpl() : code.rpl() <= cpl() && code.desc.dpl == cpl();
    require(is_code(code.desc) && level_fits, exc_protection, code.index());
    selector_set_accessed(code);
}

void jump_to_code(const selector_record& code, uint32_t offset) {
    require_same_level_code(code);
    require_offset(offset, code.desc);
    // The level passed is the current one and not the DPL, because conforming code of a lower DPL
    // still runs at its caller's level.
    load_cs_cache(code, cpl());
    ia32.eip = offset;
}

// The caller must already have checked `code`, since only the stack and the offset are tested
// here. `wide` is the operand size for a direct call and the gate's size for a call through a
// gate.
void call_same_level(const selector_record& code, uint32_t offset, bool wide) {
    stack_cursor stack;
    stack.require_room(2 * item_size(wide));
    require_offset(offset, code.desc);
    push_return_address(stack, wide);
    stack.commit();
    load_cs_cache(code, cpl());
    ia32.eip = offset;
}

// The new stack comes from the TSS entry for the code's DPL. It receives the old SS and ESP, a
// copy of the parameters, then the return address, so a far RET finds its way back to the outer
// stack.
void call_gate_more_privilege(const descriptor_cache& gate, const selector_record& code) {
    const unsigned level = code.desc.dpl;
    const bool wide = gate.big;
    const far_pointer top = get_stack_pointer_from_tss(level);
    selector_record segment = fetch_stack_segment(top.selector, level, exc_invalid_tss);
    stack_cursor inner(segment, reg<uint32_t>(reg_sp));
    inner.move_to(top.offset);

    // A gate can ask for at most 31 parameters. The four items added below are SS, ESP, CS and
    // EIP: with two parameters and a 32-bit gate, (2 + 4) * 4 = 24 bytes must be free.
    std::array<uint32_t, 31> room;
    const std::span parameters = std::span(room).first(gate_parameter_count(gate));
    inner.require_room((parameters.size() + 4) * item_size(wide));
    stack_cursor outer;
    // Taken before the parameters are popped, so the saved pointer still stands at them. A RET
    // with a byte count then drops them from the outer stack too.
    const uint32_t outer_top = outer.offset();
    for (uint32_t& parameter : parameters) parameter = outer.pop_sized(wide);

    inner.push_sized(wide, ia32.sreg[seg_ss]);
    inner.push_sized(wide, outer_top);
    // The parameters were read from the top down, so they are pushed in reverse to lie in the same
    // order as before. With none to copy, the loop does not run.
    for (size_t i = parameters.size(); i-- > 0;) inner.push_sized(wide, parameters[i]);
    push_return_address(inner, wide);

    inner.commit();
    load_ss_cache(segment);
    load_cs_cache(code, level);
    ia32.eip = gate_offset(gate);
}

void call_gate_call(const descriptor_cache& gate) {
    const selector_record code = selector_fetch_descriptor(gate_selector(gate));
    require(is_code(code.desc) && code.desc.dpl <= cpl(), exc_protection, code.index());
    selector_set_accessed(code);
    require_offset(gate_offset(gate), code.desc);
    // Only non-conforming code raises the level. From CPL 3, a gate to conforming code of DPL 0
    // stays at level 3 and on the current stack.
    if (!is_conforming(code.desc) && code.desc.dpl < cpl()) return call_gate_more_privilege(gate, code);
    call_same_level(code, gate_offset(gate), gate.big);
}

// A selector that names no segment of code or data: a TSS, a task gate or a call gate.
void transfer_through(const selector_record& door, task_link link) {
    constexpr uint32_t doors = system_type::available_tss | system_type::task_gate | system_type::call_gate;
    const descriptor_cache& gate = door.desc;
    // A busy TSS is not among the accepted types, so a task that is already running or waiting
    // cannot be entered from here. The type and privilege are tested before presence, which
    // decides the fault raised when both would fail.
    require(is_system(gate, doors) && door.is_within_reach(), exc_protection, door.index());
    require(gate.present, exc_not_present, door.index());

    if (is_system(gate, system_type::available_tss)) {
        task_switch(door, link);
    } else if (is_system(gate, system_type::task_gate)) {
        // The privilege test was made on the task gate. The DPL of the TSS behind it is not looked
        // at, so a gate can open a task that could not be reached directly.
        task_switch(fetch_task(gate_selector(gate), system_type::available_tss, exc_protection), link);
    } else if (link == task_link::call) {
        call_gate_call(gate);
    } else {
        // A jump leaves no way back to an outer stack, so even through a gate it goes through the
        // same-level test of jump_to_code.
        jump_to_code(selector_fetch_descriptor(gate_selector(gate)), gate_offset(gate));
    }
}

void far_jmp_pm(far_pointer target) {
    const selector_record record = selector_fetch_descriptor(target.selector);
    record.desc.s ? jump_to_code(record, target.offset) : transfer_through(record, task_link::jump);
}

void far_call_pm(far_pointer target) {
    const selector_record record = selector_fetch_descriptor(target.selector);
    if (!record.desc.s) return transfer_through(record, task_link::call);
    require_same_level_code(record);
    call_same_level(record, target.offset, ia32.prefix.op32);
}

}  // namespace

void far_jump(far_pointer target) {
    uses_descriptors() ? far_jmp_pm(target) : jump_in_real_mode(target);
}

void far_call(far_pointer target) {
    if (uses_descriptors()) return far_call_pm(target);
    stack_cursor stack;
    // The pushes must precede the jump, which replaces CS and EIP, and the commit must follow it,
    // because the jump can still fault on the offset.
    push_return_address(stack, ia32.prefix.op32);
    jump_in_real_mode(target);
    stack.commit();
}

void jump_in_real_mode(far_pointer target) {
    require_offset(target.offset, ia32.seg_cache[seg_cs]);  // loading CS does not change its limit
    ia32_set_real_segment(seg_cs, target.selector);
    ia32.eip = target.offset;
}

}  // namespace ia32_core
