/*
 * Lists where this core departs from the recorded 80286. Each row joins a reason, what to leave
 * out of the comparison and a predicate that looks only at the recorded case, never at the core's
 * result. The rows that drop a whole case stand first, and those behind them mask only flags or
 * the pushed return address.
 */
#include "tests/vectors/differences.h"

namespace {

constexpr uint8_t bound = 0x62;
constexpr uint8_t lock = 0xF0;
constexpr uint16_t flags_bits_3_and_5 = 0x0028;

bool always(const recorded_case&) {
    return true;
}

bool loads_bit_3_or_5(const recorded_case& c) {
    return c.loaded_flags() & flags_bits_3_and_5;
}

bool raises_interrupt_13(const recorded_case& c) {
    return c.faulted(13);
}

bool wraps_at_end_of_segment(const recorded_case& c) {
    // BOUND reads two words, and from FFFEh the second would start at 10000h. The other test is
    // for the instruction's own bytes: two bytes at FFFFh run past the end.
    const bool bounds_wrap = c.opcode() == bound && !c.has_register_operand() && c.operand_offset() == 0xFFFE;
    return bounds_wrap || c.before.ip + c.bytes.size() > 0x10000;
}

bool has_unused_reg_field(const recorded_case& c) {
    // Only four segment registers exist, numbered 0 to 3. The opcodes in the next line define the
    // reg field 0 alone.
    if (c.is_opcode({0x8C, 0x8E})) return c.reg_field() >= 4;
    return c.is_opcode({0x8F, 0xC6, 0xC7}) && c.reg_field() != 0;
}

// A LOCK in front of all the others is an instruction of its own.
bool has_eight_prefixes(const recorded_case& c) {
    const byte_view prefixes = c.prefixes();
    // Counting starts at the first prefix that is not LOCK: one LOCK and seven others make seven,
    // but a LOCK among the others counts.
    return prefixes.end() - std::ranges::find_if(prefixes, [](uint8_t each) { return each != lock; }) >= 8;
}

bool faults_behind_prefix(const recorded_case& c) {
    return !c.prefixes().empty() && (c.faulted(0) || c.faulted(6));
}

bool bound_faults(const recorded_case& c) {
    return c.opcode() == bound && c.interrupt;
}

bool far_call_overwrites_pointer(const recorded_case& c) {
    // The call pushes four bytes; if any of them landed on the four of the pointer, reading it
    // after the push gives another target.
    return c.opcode() == 0xFF && c.reg_field() == 3 && !c.interrupt && c.wrote(c.operand_address(), 4);
}

constexpr known_difference differences[] = {
    {"there is no interrupt 13", whole_case, raises_interrupt_13},
    {"an operand does not wrap at offset FFFFh", whole_case, wraps_at_end_of_segment},
    {"unused values of the reg field do not fault", whole_case, has_unused_reg_field},
    {"an eighth prefix is refused", whole_case, has_eight_prefixes},
    {"a far call reads its pointer after pushing", whole_case, far_call_overwrites_pointer},
    no_prefetch_queue,
    exact_division,
    {"FLAGS bit 1 is not held at 1", {.flags = flag_always_set}, always},
    {"FLAGS bits 3 and 5 can be loaded", {.flags = flags_bits_3_and_5}, loads_bit_3_or_5},
    aam_by_zero,
    {"a fault returns to the opcode, not to its prefixes", {.return_ip = true}, faults_behind_prefix},
    {"a fault of BOUND returns behind it", {.return_ip = true}, bound_faults},
};

}  // namespace

std::span<const known_difference> known_differences() {
    return differences;
}
