/*
 * Lists where a core with features of later processors, such as FS and GS, departs from the
 * recorded 80286. The predicates judge a case by its recorded bytes, registers and interrupt, and
 * the table at the end pairs them with what to leave out. has_memory_operand underlies most tests
 * of an operand's offset, which means nothing for an instruction without such an operand. Rows
 * that drop the whole case come before those that mask flags.
 */
#include "support/bits.h"
#include "tests/vectors/differences.h"

namespace {

constexpr uint16_t flags_iopl_and_nt = 0x7000;

bool opcode_is_between(const recorded_case& c, uint8_t first, uint8_t last) {
    return c.opcode() >= first && c.opcode() <= last;
}

bool is_escape(const recorded_case& c) {
    return opcode_is_between(c, 0xD8, 0xDF);
}

bool is_shift_or_rotate(const recorded_case& c) {
    return c.is_opcode({0xC0, 0xC1, 0xD0, 0xD1, 0xD2, 0xD3});
}

bool has_memory_operand(const recorded_case& c) {
    // Below 40h the opcodes come in groups of eight, of which the first four have a ModRM byte:
    // 28h to 2Bh do, 2Ch does not.
    const bool has_modrm = (c.opcode() < 0x40 && c.opcode() % 8 < 4) || opcode_is_between(c, 0x80, 0x8F) ||
                           opcode_is_between(c, 0xC4, 0xC7) || is_shift_or_rotate(c) || is_escape(c) ||
                           c.is_opcode({0x62, 0x69, 0x6B, 0xF6, 0xF7, 0xFE, 0xFF});
    return has_modrm && !c.has_register_operand();
}

// BOUND and the far pointers.
bool has_two_word_operand(const recorded_case& c) {
    // FFh is a far call with reg field 3 and a far jump with 5; its other forms have no far
    // pointer.
    const bool far_transfer = c.opcode() == 0xFF && (c.reg_field() == 3 || c.reg_field() == 5);
    return (far_transfer || c.is_opcode({0x62, 0xC4, 0xC5})) && has_memory_operand(c);
}

// ---- The ends of segments

// A word at offset FFFFh was to be reached, and through SS.
bool overruns_stack_segment(const recorded_case& c) {
    if (!c.faulted(13)) return false;
    // With two words the second already lies at FFFFh when the first is at FFFDh.
    if (has_memory_operand(c) && c.operand_offset() >= (has_two_word_operand(c) ? 0xFFFD : 0xFFFF) &&
        c.operand_segment() == seg_ss)
        return true;
    // These two reach memory only through the offset in the instruction, so the checks of SP below
    // do not concern them.
    if (c.is_opcode({0xA1, 0xA3})) return c.segment_or(seg_ds) == seg_ss;
    if (c.is_opcode({0x6F, 0xA5, 0xA7, 0xAD}) && c.segment_or(seg_ds) == seg_ss) return true;
    // LEAVE copies BP to SP before it pops, so BP decides and the old SP does not matter.
    if (c.opcode() == 0xC9) return c.before.reg[reg_bp] == 0xFFFF;

    // No instruction pushes or pops more than eight words.
    const uint16_t sp = c.before.reg[reg_sp];
    // Only an odd SP can meet FFFFh. From 15 the eighth push writes there, and from FFF1h the
    // eighth pop reads there; further from the ends, eight words do not reach it.
    return sp % 2 == 1 && (sp < 16 || sp >= 0x10000 - 16);
}

// The 80286 had already stepped an index register, popped, or loaded half a pointer.
bool faults_half_way(const recorded_case& c) {
    auto untouched = c.before.reg;
    // The interrupt itself pushes FLAGS, CS and IP, six bytes. Without allowing for them every
    // fault would seem to have changed a register.
    untouched[reg_sp] -= 6;
    return c.faulted(13) && c.after.reg != untouched;
}

bool wraps_at_end_of_segment(const recorded_case& c) {
    // The second word would start at 10000h, just behind the segment.
    return (has_two_word_operand(c) && c.operand_offset() == 0xFFFE) ||
           c.before.ip + c.bytes.size() > 0x10000;
}

// The bounds are read one at a time.
bool bound_faults_before_overrun(const recorded_case& c) {
    // The lower bound at FFFDh still fits and only the upper one at FFFFh overruns, so a core that
    // tests the lower first may raise BOUND's own interrupt instead.
    return c.opcode() == 0x62 && c.faulted(13) && c.operand_offset() == 0xFFFD;
}

// ---- Encodings

bool has_eight_prefixes(const recorded_case& c) {
    constexpr uint8_t wait = 0x9B;
    // WAIT is an opcode in the recording, so it is added to the count: seven prefixes and a WAIT
    // make eight.
    return c.prefixes().size() + (c.opcode() == wait) >= 8;
}

bool names_fs_or_gs(const recorded_case& c) {
    return c.is_opcode({0x8C, 0x8E}) && (c.reg_field() == seg_fs || c.reg_field() == seg_gs);
}

// ---- Arithmetic

bool adjusts_low_digit(const recorded_case& c) {
    return (c.before.flags & flag_af) || c.before.reg[reg_ax] % 16 > 9;
}

// The 80286 decides on the upper digit before it adjusts the lower.
bool das_of_non_bcd(const recorded_case& c) {
    const uint8_t al = low_byte(c.before.reg[reg_ax]);
    // Here taking 6 from AL moves its upper digit past a limit: 05h borrows and becomes FFh, A5h
    // becomes 9Fh.
    const bool on_the_edge = al < 0x06 || (al > 0x99 && al < 0xA6);
    return c.opcode() == 0x2F && adjusts_low_digit(c) && !(c.before.flags & flag_cf) && on_the_edge;
}

bool ascii_adjust_leaves_al(const recorded_case& c) {
    const uint8_t al = low_byte(c.before.reg[reg_ax]);
    // AAA adds 6, which carries out of AL from FAh on; AAS takes 6 away, which borrows up to 05h.
    return adjusts_low_digit(c) && ((c.opcode() == 0x37 && al > 0xF9) || (c.opcode() == 0x3F && al < 0x06));
}

// The recordings themselves leave OF out of the other counted shifts.
bool shifts_by_more_than_one(const recorded_case& c) {
    // Reg fields from 4 on are shifts, lower ones rotates. The count is the last byte of the
    // instruction, of which five bits are used: 21h shifts by one.
    return c.opcode() == 0xC0 && c.reg_field() >= 4 && c.bytes.back() % 32 > 1;
}

bool loads_iopl_or_nt(const recorded_case& c) {
    return c.loaded_flags() & flags_iopl_and_nt;
}

// A case can fit several rows, for instance a fault half way that also overruns the stack segment;
// it is then counted under the upper one.
constexpr known_difference differences[] = {
    {"an instruction may be longer than ten bytes", whole_case,
     [](const recorded_case& c) { return c.bytes.size() > 10; }},
    {"an eighth prefix is refused, and WAIT is one", whole_case, has_eight_prefixes},
    {"FS and GS exist", whole_case, names_fs_or_gs},
    {"unused values of the reg field do not fault", whole_case,
     [](const recorded_case& c) {
         return c.is_opcode({0x8F, 0xC6, 0xC7}) && c.reg_field() != 0;
     }},
    {"an instruction that faults leaves the registers as they were", whole_case, faults_half_way},
    {"overrunning the stack segment raises interrupt 12, not 13", whole_case, overruns_stack_segment},
    {"an escape does not touch its operand", whole_case,
     [](const recorded_case& c) { return is_escape(c) && c.faulted(13); }},
    {"an operand does not wrap at offset FFFFh", whole_case, wraps_at_end_of_segment},
    {"BOUND tests the lower bound before it reads the upper", whole_case, bound_faults_before_overrun},
    no_prefetch_queue,
    exact_division,
    {"DAS of a byte that is not BCD", whole_case, das_of_non_bcd},
    {"AAA and AAS do not carry from AL into AH", whole_case, ascii_adjust_leaves_al},
    {"real mode can load IOPL and NT", {.flags = flags_iopl_and_nt}, loads_iopl_or_nt},
    {"OF is undefined after a shift by more than one", {.flags = flag_of}, shifts_by_more_than_one},
    aam_by_zero,
};

}  // namespace

std::span<const known_difference> known_differences() {
    return differences;
}
