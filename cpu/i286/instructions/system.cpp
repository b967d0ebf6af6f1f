#include "cpu/i286/instructions/system.h"

#include "machine/core/event.h"

namespace i286_core {
namespace {

// ---- Descriptor tables and the machine status word. There are no privilege levels to refuse any of them.

void load_table(i286_table& table, const i286_table& source) {
    table.limit = source.limit;
    table.base_low = source.base_low;
    set_byte(table.base_high, 0, source.base_high);
}

// SLDT, STR and SMSW.
template <uint16_t i286_state::*Register, rm_cost Clocks>
void store_register(modrm m) {
    rm_operand<uint16_t>(m, Clocks).write(i286.*Register);
}

// LLDT and LTR.
template <uint16_t i286_state::*Selector, i286_table i286_state::*Cache>
void load_system_segment(modrm m) {
    i286.*Selector = rm_operand<uint16_t>(m, {17, 19}).read();
    load_table(i286.*Cache, read_descriptor(i286.*Selector));
}

// SGDT and SIDT. Programs know an 80286 by the FFh in the sixth byte.
template <i286_table i286_state::*Table, int Clocks>
void store_table_register(modrm m) {
    charge(Clocks);
    if (m.is_register()) return refuse_instruction(2);
    const uint32_t address = fetch_address(m);
    const i286_table& table = i286.*Table;
    phys_write16(address, table.limit);
    phys_write16(address + 2, table.base_low);
    phys_write16(address + 4, make_word(low_byte(table.base_high), 0xFF));
}

// LGDT and LIDT.
template <i286_table i286_state::*Table, int Clocks>
void load_table_register(modrm m) {
    charge(Clocks);
    if (m.is_register()) return refuse_instruction(2);
    load_table(i286.*Table, read_table(fetch_address(m)));
}

// PE can be set, but not cleared.
void i286_LMSW(modrm m) {
    i286.msw = (i286.msw & msw_pe) | rm_operand<uint16_t>(m, {3, 6}).read();
}

// With no access rights to look at, it changes no flag.
void i286_VERR(modrm m) {
    rm_operand<uint16_t>(m, {14, 16}).read();
}

constexpr member_handler i286_VERW = i286_VERR;
constexpr member_handler i286_SLDT = store_register<&i286_state::ldtr, rm_cost{2, 3}>;
constexpr member_handler i286_STR = store_register<&i286_state::tr, rm_cost{3, 6}>;
constexpr member_handler i286_SMSW = store_register<&i286_state::msw, rm_cost{2, 3}>;
constexpr member_handler i286_LLDT = load_system_segment<&i286_state::ldtr, &i286_state::ldt_cache>;
constexpr member_handler i286_LTR = load_system_segment<&i286_state::tr, &i286_state::tss_cache>;
constexpr member_handler i286_SGDT = store_table_register<&i286_state::gdtr, 11>;
constexpr member_handler i286_SIDT = store_table_register<&i286_state::idtr, 12>;
constexpr member_handler i286_LGDT = load_table_register<&i286_state::gdtr, 11>;
constexpr member_handler i286_LIDT = load_table_register<&i286_state::idtr, 12>;

constexpr handler i286_Grp6 =
    group<i286_SLDT, i286_STR, i286_LLDT, i286_LTR, i286_VERR, i286_VERW, i286_VERR, i286_VERW>;
constexpr handler i286_Grp7 =
    group<i286_SGDT, i286_SIDT, i286_LGDT, i286_LIDT, i286_SMSW, i286_SMSW, i286_LMSW, i286_LMSW>;

// ---- LOADALL takes the whole state from a table in low memory, segment bases apart from their selectors. It
// is how real-mode programs reach extended memory.

struct loadall_cache {
    uint16_t base_low;
    uint16_t base_high;
    uint16_t limit;

    operator i286_table() const { return {limit, base_low, base_high}; }
};

struct loadall_table {
    uint16_t unused0[2];
    uint16_t msw;
    uint16_t unused1[8];
    uint16_t tr;
    uint16_t flags;
    uint16_t ip;
    uint16_t ldtr;
    std::array<uint16_t, 4> sreg;          // from DS down to ES
    std::array<i286_register, 8> reg;      // from DI down to AX
    std::array<loadall_cache, 4> segment;  // from ES up to DS
    loadall_cache gdtr;
    loadall_cache ldt;
    loadall_cache idtr;
    loadall_cache tss;
};
static_assert(sizeof(loadall_table) == 0x66);

constexpr uint32_t loadall_address = 0x800;

void i286_LOADALL() {
    charge(195);
    const auto table = load_le<loadall_table>(&machine_memory[loadall_address]);
    i286.msw = table.msw;
    i286.tr = table.tr;
    load_flags(table.flags);
    ip = table.ip;
    i286.ldtr = table.ldtr;
    std::ranges::reverse_copy(table.sreg, i286.sreg.begin());
    std::ranges::reverse_copy(table.reg, i286.reg.begin());
    for (const segment_index segment : {seg_es, seg_cs, seg_ss, seg_ds})
        set_segment_base(segment, i286_table(table.segment[segment]).base());
    i286.gdtr = table.gdtr;
    i286.ldt_cache = table.ldt;
    i286.idtr = table.idtr;
    i286.tss_cache = table.tss;
    event_end_slice();
}

}  // namespace

void i286_escape_0f() {
    switch (fetch<uint8_t>()) {
    case 0x00: return cpu_in_protected_mode() ? i286_Grp6() : refuse_instruction(2);
    case 0x01: return i286_Grp7();
    case 0x05: return i286_LOADALL();
    default: return refuse_instruction(2);
    }
}

// The BIOS is called, and the bases are reloaded as in real mode, whatever PE says.
void i286_NOP() {
    if (call_bios_at(i286.seg_base[seg_cs] + static_cast<uint16_t>(ip - 1))) reload_segments_after_bios();
    charge(3);
}

// It runs again in every slice, until an interrupt steps over it.
void i286_HLT() {
    --ip;
    cpu_idle_out_slice();
}

// No coprocessor is fitted.
void i286_ESC() {
    charge(2);
    if (const modrm m = fetch_modrm(); !m.is_register()) fetch_offset(m);
}

void i286_ignored_opcode() {
    charge(2);
}

void i286_undefined_opcode() {
    refuse_instruction(1);
}

// Refused in either mode. One byte of a memory operand's displacement is skipped, however many it has.
void i286_ARPL() {
    const bool with_memory = !fetch_modrm().is_register();
    charge(with_memory ? 11 : 10);
    i286_raise_interrupt(exc_undefined, ip + with_memory);
}

}  // namespace i286_core
