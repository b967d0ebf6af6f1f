/*
 * Reports trouble in a message box, either fatally with ia32_panic or as a warning after which
 * emulation goes on. The panic formats its message, appends the text of ia32_reg_dump and aborts,
 * while the warning shows only its own text. The dump merely reads the shared ia32 state, so it
 * can be taken at any point.
 */
#include "cpu/ia32/panic.h"

#include <cstdarg>
#include <cstdio>

#include "cpu/flag_names.h"
#include "cpu/ia32/registers.h"
#include "machine/core/host.h"
#include "support/strings.h"

namespace ia32_core {
namespace {

std::string flags_line() {
    // Going through bool reduces a masked bit to 0 or 1; flag_id would otherwise print as 2097152.
    const auto is = [](uint32_t flag) -> int { return bool(cpu_flags() & flag); };
    const auto name = [](uint32_t flag) { return flag_name(cpu_flags(), flag); };
    return str_format(
        "eflag=%08x [ ID=%d VIP=%d VIF=%d AC=%d VM=%d RF=%d NT=%d IOPL=%d %s %s %s TF=%d %s %s %s %s %s ]\n",
        ia32.eflags, is(flag_id), is(flag_vip), is(flag_vif), is(flag_ac), is(flag_vm), is(flag_rf),
        is(flag_nt), iopl(), name(flag_of), name(flag_df), name(flag_if), is(flag_tf), name(flag_sf),
        name(flag_zf), name(flag_af), name(flag_pf), name(flag_cf));
}

}  // namespace

// Each line but the last ends in a newline, so a caller that appends more text must add one first.
std::string ia32_reg_dump() {
    const auto r = reg<uint32_t>;
    const auto& s = ia32.sreg;
    const auto& cr = ia32.cr;
    return str_format("eax=%08x ecx=%08x edx=%08x ebx=%08x\n", r(reg_ax), r(reg_cx), r(reg_dx), r(reg_bx)) +
           str_format("esp=%08x ebp=%08x esi=%08x edi=%08x\n", r(reg_sp), r(reg_bp), r(reg_si), r(reg_di)) +
           str_format("eip=%08x prev_eip=%08x\n", ia32.eip, ia32.prev_eip) +
           str_format("es=%04x cs=%04x ss=%04x ds=%04x fs=%04x gs=%04x\n", s[seg_es], s[seg_cs], s[seg_ss],
                      s[seg_ds], s[seg_fs], s[seg_gs]) +
           flags_line() +
           str_format("gdtr=%08x:%04x idtr=%08x:%04x\n", ia32.gdtr_base, ia32.gdtr_limit, ia32.idtr_base,
                      ia32.idtr_limit) +
           str_format("ldtr=%04x(%08x:%04x) tr=%04x(%08x:%04x)\n", ia32.ldtr, ia32.ldtr_cache.base,
                      ia32.ldtr_cache.limit, ia32.tr, ia32.tr_cache.base, ia32.tr_cache.limit) +
           str_format("cr0=%08x cr1=%08x cr2=%08x cr3=%08x cr4=%08x mxcsr=%08x", cr[0], cr[1], cr[2], cr[3],
                      cr[4], ia32.mxcsr);
}

void ia32_panic(const char* format, ...) {
    constexpr size_t box_size = 2048, dump_size = 512;
    // Leaves 1536 characters for the message. vsnprintf cuts off a longer one and still terminates
    // it.
    std::array<char, box_size - dump_size> message;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message.data(), message.size(), format, arguments);
    va_end(arguments);

    // The joined string is a temporary that lives until the call returns, so the pointer from
    // c_str must not be kept beyond it.
    cpu_message_box("ia32_panic", (message.data() + ("\n" + ia32_reg_dump())).c_str());
    // Must not return, as ia32_panic is declared noreturn.
    host_abort();
}

// Takes finished text, not a format with arguments.
void ia32_warning(const std::string& message) {
    cpu_message_box("ia32_warning", (message + "\n").c_str());
}

}  // namespace ia32_core
