/*
 * Takes the processor into the handler of a vector. With ia32.pe clear, the table gives a segment
 * and offset and three words are pushed. With it set, as it also is in virtual-8086 mode, a gate
 * leads to a task switch, to code at the same level, or to an inner level on the stack named by
 * the TSS. For code gates the frame is copied from the old registers, pushed through a cursor and
 * committed once nothing more can fault; EIP and the flags change last.
 */
#include "cpu/ia32/control/interrupt.h"

#include "cpu/ia32/control/task.h"
#include "cpu/ia32/memory/fetch.h"
#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/panic.h"

namespace ia32_core {
namespace {

// The low bits of an error code that names a descriptor.
constexpr uint16_t error_external = 0x1;
constexpr uint16_t error_in_idt = 0x2;

void interrupt_in_real_mode(uint8_t vector, delivery kind) {
    const uint32_t entry = vector * 4;
    // All four bytes of the entry must lie within the limit: vector 0x10 starts at 0x40 and needs
    // a limit of at least 0x43.
    require(entry + 3 <= ia32.idtr_limit, exc_protection, entry | error_in_idt);
    // This has to come before the pushes, so that the saved EIP points behind the HLT.
    if (kind == delivery::external) wake_from_halt();

    stack_cursor stack;
    for (const uint32_t item : {eflags_image(), uint32_t{ia32.sreg[seg_cs]}, ia32.eip})
        stack.push<uint16_t>(item);
    const uint16_t offset = phys_read16(ia32.idtr_base + entry);
    const uint16_t segment = phys_read16(ia32.idtr_base + entry + 2);
    require(offset <= ia32.seg_cache[seg_cs].limit, exc_protection);

    // The commit waits for the offset check, so a fault up to this point leaves the stack pointer
    // where it was.
    stack.commit();
    cpu_set_flags(flag_tf | flag_if | flag_rf | flag_ac, false);
    ia32_set_real_segment(seg_cs, segment);
    ia32.eip = offset;
    charge(20);
}

void interrupt_via_task_gate(const descriptor_cache& gate, std::optional<uint32_t> error_code) {
    task_switch(fetch_task(gate_selector(gate), system_type::available_tss, exc_invalid_tss),
                task_link::call);
    // The error code belongs on the new task's stack, so it can only be pushed after the switch. A
    // fault in pushing it is then a fault of the new task.
    if (error_code) {
        stack_cursor stack;
        stack.push_sized(ia32.prefix.op32, *error_code);
        stack.commit();
    }
}

// What a handler finds on its stack, in the order of pushing.
class interrupt_frame {
public:
    // The registers are copied at once, so this must run while SS, ESP, CS, EIP and the flags are
    // still those of the interrupted code. The data selectors of a virtual-8086 program go in
    // first, to lie beyond SS, where iret_to_v86 pops them.
    interrupt_frame(bool changes_stack, std::optional<uint32_t> error_code) {
        if (ia32.vm86) {
            for (const segment_index segment : {seg_gs, seg_fs, seg_ds, seg_es}) add(ia32.sreg[segment]);
        }
        if (changes_stack) {
            add(ia32.sreg[seg_ss]);
            add(reg<uint32_t>(reg_sp));
        }
        add(eflags_image());
        add(ia32.sreg[seg_cs]);
        add(ia32.eip);
        if (error_code) add(*error_code);
    }

    // The last step that can fault.
    void push_onto(stack_cursor& stack, const descriptor_cache& gate, const descriptor_cache& code) const {
        stack.require_room(count_ * item_size(gate.big));
        require(gate_offset(gate) <= code.limit, exc_protection);
        if (ia32.vm86 && !gate.big) ia32_panic("interrupt: 16bit gate && VM86");
        for (const uint32_t item : std::span(items_).first(count_)) stack.push_sized(gate.big, item);
        stack.commit();
    }

private:
    void add(uint32_t item) { items_[count_++] = item; }

    // Ten is the largest frame: four data selectors, SS, ESP, the flags, CS, EIP and an error
    // code.
    std::array<uint32_t, 10> items_;
    unsigned count_ = 0;
};

void enter_inner_level(const descriptor_cache& gate, const selector_record& code, uint16_t external,
                       std::optional<uint32_t> error_code) {
    const unsigned level = code.desc.dpl;
    // Virtual-8086 code can be interrupted only into level 0, where iret_to_v86 expects the
    // handler to be when it returns.
    require(!ia32.vm86 || level == 0, exc_protection, code.index());
    const far_pointer top = get_stack_pointer_from_tss(level);
    selector_record segment = fetch_stack_segment(top.selector, level, exc_invalid_tss, external);
    stack_cursor stack(segment, top.offset);
    interrupt_frame(true, error_code).push_onto(stack, gate, code.desc);

    // The selectors are already in the frame, and the segments they loaded were formed by
    // virtual-8086 rules, so the handler must load its own.
    if (ia32.vm86) std::ranges::for_each(data_segments, invalidate_segment);
    load_ss_cache(segment);
    load_cs_cache(code, level);
}

void interrupt(const descriptor_cache& gate, uint16_t external, std::optional<uint32_t> error_code) {
    const selector_record code = selector_fetch_descriptor(gate_selector(gate));
    require(is_code(code.desc) && code.desc.dpl <= cpl(), exc_protection, code.index() | external);
    selector_set_accessed(code, exc_not_present, external);

    // Conforming code takes on the interrupted level whatever its DPL, so it stays on the current
    // stack. Virtual-8086 code is refused on this path, because its handler has to change stacks.
    if (is_conforming(code.desc) || code.desc.dpl == cpl()) {
        require(!ia32.vm86, exc_protection, code.index() | external);
        stack_cursor stack;
        interrupt_frame(false, error_code).push_onto(stack, gate, code.desc);
        load_cs_cache(code, cpl());
    } else {
        enter_inner_level(gate, code, external, error_code);
    }
    ia32.eip = gate_offset(gate);

    // The frame already holds the old flags, so its IRET can restore these. An interrupt gate
    // clears IF as well, while a trap gate leaves it alone.
    const uint32_t cleared = flag_tf | flag_nt | flag_rf | flag_vm |
                             bits_if(is_system(gate, system_type::interrupt_gate), flag_if);
    ia32_set_eflags_masked(eflags_image() & ~cleared, cleared);
}

void interrupt_in_protected_mode(uint8_t vector, delivery kind, std::optional<uint32_t> error_code) {
    constexpr uint32_t idt_gates =
        system_type::task_gate | system_type::interrupt_gate | system_type::trap_gate;
    const uint32_t entry = vector * 8;
    // This is both the low bit of the error code and the sign that the gate's DPL is not tested;
    // INT may pass only gates whose DPL is at least the CPL. For a fault with vector 0x0E the
    // entry is at 0x70 and `bad_gate` is 0x73.
    const uint16_t external = bits_if(kind == delivery::external, error_external);
    const uint16_t bad_gate = entry | error_in_idt | external;

    require(entry + 7 <= ia32.idtr_limit, exc_protection, bad_gate);
    const descriptor_cache gate = load_descriptor(ia32.idtr_base + entry);
    require(is_system(gate, idt_gates) && gate.present && (external || gate.dpl >= cpl()), exc_protection,
            bad_gate);
    if (external) wake_from_halt();

    if (is_system(gate, system_type::task_gate)) return interrupt_via_task_gate(gate, error_code);
    interrupt(gate, external, error_code);
}

}  // namespace

void interrupt_dispatch(uint8_t vector, delivery kind, std::optional<uint32_t> error_code) {
    // Real-mode handlers get no error code, so it is dropped here.
    ia32.pe ? interrupt_in_protected_mode(vector, kind, error_code) : interrupt_in_real_mode(vector, kind);
}

void wake_from_halt() {
    if (!ia32.halted) return;
    ia32.halted = 0;
    // prev_eip moves too, because exception() returns to it: a fault during the delivery must not
    // put the processor back on the HLT.
    ia32.prev_eip = ia32.eip = eip_plus(1);
}

}  // namespace ia32_core
