// The bits of EFLAGS and CR0, and the switches between operating modes.
#pragma once

#include <cstdint>

#include "cpu/x86.h"

namespace ia32_core {

using namespace x86;

// The greatest offset in a 16-bit or a 32-bit segment.
constexpr uint32_t offset_mask(bool big) {
    return big ? 0xFFFFFFFF : 0xFFFF;
}

// ---- EFLAGS

inline constexpr uint32_t flag_iopl = 0x003000;
inline constexpr uint32_t flag_nt = 0x004000;
inline constexpr uint32_t flag_rf = 0x010000;
inline constexpr uint32_t flag_vm = 0x020000;
inline constexpr uint32_t flag_ac = 0x040000;
inline constexpr uint32_t flag_vif = 0x080000;
inline constexpr uint32_t flag_vip = 0x100000;
inline constexpr uint32_t flag_id = 0x200000;

inline constexpr uint32_t low_status_flags = flag_cf | flag_pf | flag_af | flag_zf | flag_sf;
inline constexpr uint32_t unprivileged_flags =
    low_status_flags | flag_tf | flag_df | flag_of | flag_nt | flag_ac | flag_id;
inline constexpr uint32_t privileged_flags = flag_if | flag_iopl | flag_rf | flag_vm | flag_vif | flag_vip;

// EFLAGS as the guest sees it.
inline uint32_t eflags_image() {
    return cpu_flags() | flag_always_set;
}

// Loads the unprivileged flags and those of the privileged ones that `mask` names. Setting VM enters
// virtual-8086 mode and reloads the segments; whoever clears it loads them.
void ia32_set_eflags_masked(uint32_t value, uint32_t mask);

// ---- Modes and privilege

inline constexpr uint32_t cr0_pe = bit(0);
inline constexpr uint32_t cr0_mp = bit(1);
inline constexpr uint32_t cr0_em = bit(2);
inline constexpr uint32_t cr0_ts = bit(3);
inline constexpr uint32_t cr0_et = bit(4);
inline constexpr uint32_t cr0_ne = bit(5);
inline constexpr uint32_t cr0_wp = bit(16);
inline constexpr uint32_t cr0_am = bit(18);
inline constexpr uint32_t cr0_nw = bit(29);
inline constexpr uint32_t cr0_cd = bit(30);
inline constexpr uint32_t cr0_pg = bit(31);

inline constexpr uint32_t dr6_access_detected = bit(13);
inline constexpr uint32_t dr6_single_step = bit(14);
inline constexpr uint32_t dr7_detect_access = bit(13);

// Family 4, model 2, stepping 3: in EDX after a reset, and the answer of CPUID.
inline constexpr uint32_t processor_signature = 0x423;

inline constexpr unsigned user_level = 3;

// 0 in real mode, 3 in virtual-8086 mode.
inline unsigned cpl() {
    return ia32.seg_cache[seg_cs].rpl;
}

inline unsigned iopl() {
    return bit_field(ia32.eflags, 12, 2);
}

// Whether segment registers hold selectors, as they do in neither real nor virtual-8086 mode.
inline bool uses_descriptors() {
    return ia32.pe && !ia32.vm86;
}

// Sets the privilege level and the default operand and address size.
void set_code_mode(unsigned level, bool big);

// Stores CR0 and changes mode as its bits say.
void set_cr0(uint32_t value);
void set_cr3(uint32_t value);

}  // namespace ia32_core
