// Far RET and IRET: to the same level, an outer level, virtual-8086 mode or the calling task.
#include "cpu/ia32/control/far_transfer.h"
#include "cpu/ia32/control/task.h"
#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/panic.h"

namespace ia32_core {
namespace {

// The offset is on top and the selector above it. With a 32-bit operand size the selector fills a
// whole dword, whose upper half is dropped. The same routine reads SS:ESP pairs.
far_pointer pop_far_pointer(stack_cursor& stack) {
    const uint32_t offset = stack.pop_sized(ia32.prefix.op32);
    return {offset, static_cast<uint16_t>(stack.pop_sized(ia32.prefix.op32))};
}

// A fresh cursor starts at the current stack pointer, so `count` is measured from the start of the
// frame, whatever has been popped through another cursor. A 32-bit RET 8 to an outer level needs 4
// * 4 + 8 = 24 bytes.
void require_items(unsigned count, uint32_t more_bytes = 0) {
    stack_cursor().require_contents(count * item_size(ia32.prefix.op32) + more_bytes);
}

// RET holds the DPL of non-conforming code against the selector's RPL, and IRET that of conforming code.
selector_record fetch_return_code(uint16_t selector, bool tests_conforming) {
    const selector_record code = selector_fetch_descriptor(selector);
    const bool level_fits = is_conforming(code.desc) != tests_conforming || code.desc.dpl <= code.rpl();
    // An RPL below the CPL is refused: a return may stay at its level or go outwards, but never
    // inwards.
    require(is_code(code.desc) && code.rpl() >= cpl() && level_fits, exc_protection, code.index());
    selector_set_accessed(code);
    return code;
}

void resume_at(const selector_record& code, uint32_t offset) {
    require(offset <= code.desc.limit, exc_protection);
    // From here on cpl() is the level returned to. Whatever depends on the level being left has to
    // be worked out earlier.
    load_cs_cache(code, code.rpl());
    ia32.eip = offset;
}

void clear_segment(segment_index segment) {
    ia32.sreg[segment] = 0;
    ia32.seg_cache[segment] = {};
}

// An outer level must not inherit the use of an inner level's data.
bool is_too_privileged(const descriptor_cache& segment) {
    return !is_conforming(segment) && segment.dpl < cpl();
}

// `stack` stands at the outer level's stack pointer, from which `pop_bytes` of parameters are dropped.
void return_to_outer_level(const selector_record& code, uint32_t offset, stack_cursor& stack,
                           uint16_t pop_bytes) {
    // The next pair on the inner stack is the outer ESP and SS. The stack segment is fetched
    // before resume_at, so that a bad one faults while CS and EIP are still unchanged.
    const far_pointer top = pop_far_pointer(stack);
    const selector_record segment = fetch_stack_segment(top.selector, code.rpl(), exc_protection);
    resume_at(code, offset);
    load_ss_cache(segment);
    // Built only after SS has been loaded, so that it works on the outer stack. Adding `pop_bytes`
    // here drops the caller's own copy of the parameters.
    stack_cursor outer;
    outer.move_to(top.offset + pop_bytes);
    outer.commit();
    for (const segment_index data : data_segments) {
        // The comparison is with the new, outer level, which resume_at has already put in force.
        if (is_too_privileged(ia32.seg_cache[data])) clear_segment(data);
    }
}

// RET, unlike IRET, also drops the segments whose descriptors have changed since they were loaded.
void review_data_segments() {
    ia32.prev_eip = ia32.eip;  // the return is complete, should a table's page be missing
    for (const segment_index segment : data_segments) {
        const descriptor_cache now = selector_fetch_descriptor(ia32.sreg[segment]).desc;
        if (!now.valid) {
            // When the selector no longer yields a valid descriptor, the selector itself is
            // zeroed. One that yields an unreadable or too privileged segment goes to
            // invalidate_segment instead.
            clear_segment(segment);
        } else if (!is_readable(now) || is_too_privileged(now)) {
            invalidate_segment(segment);
        }
    }
}

void far_ret_pm(uint16_t pop_bytes) {
    require_items(2, pop_bytes);
    stack_cursor stack;
    const far_pointer target = pop_far_pointer(stack);
    // This skips the inner copy of the parameters, which lies between the return address and the
    // outer ESP and SS.
    stack.move_by(pop_bytes);
    const selector_record code = fetch_return_code(target.selector, false);
    if (code.rpl() == cpl()) {
        resume_at(code, target.offset);
        stack.commit();
    } else {
        // Only now is it known that the frame also holds SS and ESP, so the larger size is tested
        // here, still before any register changes.
        require_items(4, pop_bytes);
        return_to_outer_level(code, target.offset, stack, pop_bytes);
        review_data_segments();
    }
}

// `stack` stands above the flags.
void iret_to_v86(far_pointer target, uint32_t flags, stack_cursor& stack) {
    if (cpl() != 0) ia32_panic("IRET_pm: CPL != 0");
    // The nine items are EIP, CS, EFLAGS, ESP, SS, ES, DS, FS and GS, in the order they are
    // popped.
    require_items(9);
    const uint16_t sp = stack.pop<uint32_t>();
    std::array<uint16_t, 6> selectors;
    selectors[seg_cs] = target.selector;
    for (const segment_index segment : {seg_ss, seg_es, seg_ds, seg_fs, seg_gs})
        selectors[segment] = stack.pop<uint32_t>();

    // The selectors must be in place before VM is set, since no other step here loads their
    // segments.
    ia32.sreg = selectors;
    ia32_set_eflags_masked(flags, flag_vm | flag_rf | flag_iopl | flag_if);
    reg<uint32_t>(reg_sp) = sp;
    ia32.eip = target.offset & real_mode_limit;
}

void iret_to_protected_mode(far_pointer target, uint32_t flags, stack_cursor& stack) {
    const bool wide = ia32.prefix.op32;
    // Worked out before the return changes the level, because the rights of the code executing
    // IRET count. A level 0 handler returning to level 3 can thus restore IF and IOPL. RF, VIF and
    // VIP lie in the upper half of EFLAGS, which a 16-bit frame does not hold.
    const uint32_t writable = bits_if(wide, flag_rf) | bits_if(cpl() <= iopl(), flag_if) |
                              bits_if(cpl() == 0, flag_iopl | bits_if(wide, flag_vif | flag_vip));
    const selector_record code = fetch_return_code(target.selector, true);
    if (code.rpl() == cpl()) {
        resume_at(code, target.offset);
        stack.commit();
    } else {
        require_items(5);
        return_to_outer_level(code, target.offset, stack, 0);
    }
    ia32_set_eflags_masked(flags, writable);
}

void iret_task_return() {
    // The caller's TSS must still be busy, because a task switch by CALL leaves the old task
    // marked so.
    const uint16_t caller = get_backlink_selector_from_tss();
    task_switch(fetch_task(caller, system_type::busy_tss, exc_protection), task_link::iret);
}

}  // namespace

void far_return(uint16_t pop_bytes) {
    if (uses_descriptors()) return far_ret_pm(pop_bytes);
    stack_cursor stack;
    jump_in_real_mode(pop_far_pointer(stack));
    stack.move_by(pop_bytes);
    stack.commit();
}

void interrupt_return() {
    // NT is tested before the stack is touched: a nested task goes back through its back link and
    // not through a frame.
    if (uses_descriptors() && (ia32.eflags & flag_nt)) return iret_task_return();
    require_items(3);
    stack_cursor stack;
    const far_pointer target = pop_far_pointer(stack);
    const uint32_t flags = stack.pop_sized(ia32.prefix.op32);
    if (uses_descriptors())
        return flags & flag_vm ? iret_to_v86(target, flags, stack)
                               : iret_to_protected_mode(target, flags, stack);

    // Virtual-8086 code runs at level 3 and so needs an IOPL of 3 here; real mode, at level 0,
    // passes.
    require(cpl() <= iopl(), exc_protection);
    jump_in_real_mode(target);
    stack.commit();
    ia32_set_eflags_masked(flags,
                           flag_if | (ia32.vm86 ? flag_rf : flag_iopl | bits_if(ia32.prefix.op32, flag_rf)));
}

}  // namespace ia32_core
