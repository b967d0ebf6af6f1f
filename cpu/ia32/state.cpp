// The state record: reset, checks of a loaded one, and changes of mode.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "cpu/ia32/control/exception.h"
#include "cpu/ia32/memory/fetch.h"
#include "cpu/ia32/memory/segment.h"
#include "cpu/ia32/registers.h"

// Holds the processor record and the routines that change several of its fields together. A reset
// zeroes all that lies before `tail`, fills in the values that must not be zero, and leaves real
// mode at the reset address. EFLAGS, CR0 and CR3 are stored along with fields derived from them,
// such as `vm86`, `pg` and `page_dir_base`, and the setters here keep both in step. A change of
// mode follows from those setters and passes through set_code_mode, which also closes the code
// window.
ia32_state ia32;

namespace ia32_core {
namespace {

void ia32_reset_registers() {
    constexpr uint32_t mxcsr_all_masked = 0x1F80, dr6_always_set = 0xFFFF1FF0;
    // Zero would name a real segment, so the cleared record needs -1 here to mean that no prefix
    // chose one.
    ia32.prefix_default.seg_index = -1;
    reg<uint32_t>(reg_dx) = processor_signature;
    ia32.eflags = flag_always_set;
    ia32.cr[0] = cr0_cd | cr0_nw | cr0_et;
    ia32.mxcsr = mxcsr_all_masked;
    ia32.dr[6] = dr6_always_set;
    ia32.gdtr_limit = ia32.idtr_limit = real_mode_limit;
    ia32.ldtr_cache.limit = ia32.tr_cache.limit = real_mode_limit;
    reset_segments({});
    ia32_set_real_segment(seg_cs, reset_cs);
    ia32.eip = reset_ip;
    ia32.address_mask = a20_closed_mask;
}

// Keeps the selectors already in `sreg` but gives each the hidden parts of a real-mode segment,
// with 16-bit code at user level.
void enter_v86_mode() {
    reset_segments(ia32.sreg);
    for (const segment_index segment : all_segments) ia32_set_real_segment(segment, ia32.sreg[segment]);
    set_code_mode(user_level, false);
    ia32.ss_big = 0;
}

// The segment registers keep their hidden parts until they are next loaded.
void ia32_set_protected_mode(bool on) {
    if (on) {
        for (descriptor_cache& segment : ia32.seg_cache) {
            segment.valid = 1;
            segment.dpl = 0;
        }
    }
    set_code_mode(0, false);
    ia32.ss_big = 0;
    ia32.pe = on;
}

bool prefix_is_valid(const ia32_prefix& prefix) {
    const int least_segment = prefix.seg_override ? 0 : -1;
    return prefix.op32 <= 1 && prefix.addr32 <= 1 && prefix.seg_index >= least_segment &&
           prefix.seg_index <= seg_gs;
}

bool descriptor_is_valid(const descriptor_cache& descriptor) {
    return descriptor.type < 16 && descriptor.dpl <= user_level && descriptor.rpl <= user_level;
}

}  // namespace

void ia32_set_eflags_masked(uint32_t value, uint32_t mask) {
    // Overflow is also kept in `of_flag`, so the old value is taken from the assembled image.
    const uint32_t old = eflags_image();
    uint32_t flags = old;
    // The mask governs the privileged flags alone: with a mask of 0, the unprivileged ones are
    // still written.
    copy_bits(flags, unprivileged_flags | (mask & privileged_flags), value);
    ia32.eflags = flags;
    ia32.of_flag = flags & flag_of;
    ia32.trap_pending = (flags & flag_tf) && (flags & flag_if);
    if (ia32.pe && ((old ^ flags) & flag_vm)) {
        ia32.vm86 = bool(flags & flag_vm);
        if (ia32.vm86) enter_v86_mode();
    }
}

void set_code_mode(unsigned level, bool big) {
    ia32.seg_cache[seg_cs].rpl = level;
    ia32.user_access = user_access_at(level);
    ia32.prefix_default.op32 = ia32.prefix_default.addr32 = big;
    // The running instruction has its own copy of the defaults, which must change with them.
    ia32.prefix.op32 = ia32.prefix.addr32 = big;
    close_code_window();
}

void set_cr0(uint32_t value) {
    const uint32_t changed = ia32.cr[0] ^ value;
    ia32.cr[0] = value;
    // Only a real change of PE switches mode. Writing CR0 again with PE still set must not drop
    // the privilege level to 0 or the code to 16 bits.
    if (changed & cr0_pe) ia32_set_protected_mode(value & cr0_pe);
    ia32.pg = bool(value & cr0_pg);
    ia32.cr0_wp = bits_if(value & cr0_wp, access_write_protected);
    forget_mappings();
}

void set_cr3(uint32_t value) {
    constexpr uint32_t cache_controls = 0x18;
    ia32.page_dir_base = value & page_entry::frame;
    ia32.cr[3] = ia32.page_dir_base | (value & cache_controls);
    forget_mappings();
}

}  // namespace ia32_core

using namespace ia32_core;

// Every table of the core is a constant.
void ia32_init_tables() {
    ia32_power_on_reset();
}

void ia32_power_on_reset() {
    ia32.tail = {};
    ia32_reset_keep_clock();
}

void ia32_reset_keep_clock() {
    // Fields from `tail` onwards survive, so a new field belongs before or after it according to
    // whether this reset should clear it.
    std::memset(&ia32, 0, offsetof(ia32_state, tail));
    ia32_reset_registers();
}

bool ia32_state_is_valid() {
    return prefix_is_valid(ia32.prefix) && prefix_is_valid(ia32.prefix_default) &&
           std::ranges::all_of(ia32.seg_cache, descriptor_is_valid) && descriptor_is_valid(ia32.tr_cache) &&
           ia32.exc_last_vector < exception_vector_count && (ia32.cr0_wp & ~access_write_protected) == 0 &&
           (ia32.user_access & ~access_user) == 0 && ia32.page_dir_base % page_size == 0 &&
           (ia32.address_mask == a20_closed_mask || ia32.address_mask == a20_open_mask);
}
