/*
 * Finds the form of an instruction by searching a table of bit patterns. Each pattern is written
 * as text and turned at compile time into masks over the first bytes of the code. x86_find_form
 * takes the first row whose fixed bits agree, and the bits marked n then pick one name from the
 * row's list. Order in the table is thus part of its meaning: special cases such as 90, nop, stand
 * before the general pattern that would also match them, and catch-all rows close each group they
 * end.
 */
#include "frontend/debug/logic/x86_forms.h"

#include <algorithm>

#include "support/bits.h"
#include "support/strings.h"

namespace {

// An instruction's first bytes as the data books write them. Each is one of:
//
//   8D        this byte
//   0100nrrr  these bits: n picks the mnemonic, w is 0 for a byte operation, any other letter is free
//   /r        any ModRM byte
//   /5, /n    a ModRM byte with 5 in its reg field, or whose reg field picks the mnemonic
struct encoding {
    // The masks have 32 bits, so a pattern can describe four bytes at most. For 83 /n the length
    // is 2, fixed_bits is FF00, value is 8300 and name_bits is 0038.
    unsigned length = 0;
    uint32_t fixed_bits = 0;  // the first byte is the highest in all of these
    uint32_t value = 0;
    uint32_t name_bits = 0;
    uint32_t width_bit = 0;

    // Being consteval, it leaves no parsing to run time. A piece of eight symbols is taken as
    // bits, one that begins with a slash as a ModRM byte, and anything else as two hexadecimal
    // digits.
    consteval encoding(const char* text) {
        for (std::string_view rest = text; !rest.empty(); ++length) {
            const std::string_view byte = rest.substr(0, rest.find(' '));
            // Drops the piece and the blank behind it; the last piece has no blank, so the count
            // is held to what remains.
            rest.remove_prefix(std::min(byte.size() + 1, rest.size()));
            if (byte.size() == 8) {
                for (const char symbol : byte) add_bit(symbol);
            } else if (byte[0] == '/') {
                // The layout of a ModRM byte: two free bits for mod, three for the reg field,
                // three free bits for rm.
                add_field('x', 2), add_field(byte[1], 3), add_field('x', 3);
            } else {
                add_field(byte[0], 4), add_field(byte[1], 4);
            }
        }
    }

private:
    // A digit, or one letter throughout.
    constexpr void add_field(char symbol, unsigned width) {
        // A symbol that is no hexadecimal digit gives a negative value and is repeated for the
        // whole field, while a digit is spelled out from its highest bit: 5 in three bits is 101.
        const int digit = ascii_hex_value(symbol);
        while (width--) add_bit(digit < 0 ? symbol : bit_is_set(digit, width) ? '1' : '0');
    }

    constexpr void add_bit(char symbol) {
        // Shifts every mask by one for each symbol, so that they stay in step. By now a digit can
        // be only 0 or 1, and a letter leaves its bit out of the comparison.
        fixed_bits = fixed_bits << 1 | ascii_is_digit(symbol);
        value = value << 1 | (symbol == '1');
        name_bits = name_bits << 1 | (symbol == 'n');
        width_bit = width_bit << 1 | (symbol == 'w');
    }
};

// A new row has to stand before any broader pattern that covers it. The x87 register rows come
// before the memory rows for this reason: D8 /n does not look at mod and would match them too.
struct map_row {
    encoding code;
    std::string_view mnemonics;  // in the order of the n bits; "-" is undefined
    std::array<x86_operand, 3> operands{};
};

// Operands, named much as in the data books' maps.
using enum x86_operand::kind;
// An operand without a width takes that of the instruction. The forms with p print a size before
// memory, which is needed where no register or full-width immediate shows it, as in inc or push.
constexpr x86_operand E{rm}, Ep{sized_rm}, Ebp{sized_rm, 8}, Ewp{sized_rm, 16}, Eb{rm, 8};
// These give a text to print before memory and leave the width at 0, since the x87 sizes do not
// depend on the operand size.
constexpr x86_operand Mfar{rm, 0, "far "}, M16{rm, 0, "word ptr "}, M32{rm, 0, "dword ptr "};
constexpr x86_operand M64{rm, 0, "qword ptr "}, M80{rm, 0, "tword ptr "};
// Rd is fixed at 32 bits, so moves to and from the system registers name eax and not ax even in
// 16-bit code.
constexpr x86_operand G{reg}, R{low_reg}, Rd{low_reg, 32}, A{accumulator}, S{segment_reg};
constexpr x86_operand Cd{system_reg, 0, "cr"}, Dd{system_reg, 0, "dr"}, Td{system_reg, 0, "tr"};
// Is prints a sign and Ib does not: the byte 05 shows as +05 in the one and 05 in the other.
constexpr x86_operand I{immediate}, Ib{immediate, 8}, Iw{immediate, 16}, Is{signed_byte}, Ibase{number_base};
// Jcx differs from Jb in the name of the jump, not in how the target is worked out.
constexpr x86_operand O{direct_address}, Jb{short_target}, Jcx{counter_target}, J{near_target},
    Ap{far_target};
// XY makes the decoder build a string instruction, for which no operand text is made by the usual
// path.
constexpr x86_operand Table{implied_address}, XY{string}, STi{stack_reg};
constexpr x86_operand AX{literal, 0, "ax"}, CL{literal, 0, "cl"}, DX{literal, 0, "dx"}, ST{literal, 0, "st"};
constexpr x86_operand One{literal, 0, "1"}, Three{literal, 0, "3"};

// In these lists the position of a name is the number in the opcode, so the order must stay: 83
// with 5 in the reg field is sub, the sixth name.
constexpr char arithmetic[] = "add or adc sbb and sub xor cmp";
// shl stands twice because field values 4 and 6 both shift left.
constexpr char shifts[] = "rol ror rcl rcr shl shr shl sar";
// The three condition lists run in parallel, with the condition number in the low four bits of the
// opcode.
constexpr char jumps[] = "jo jno jb jnb jz jnz jbe ja js jns jp jpo jl jge jle jg";
constexpr char sets[] =
    "seto setno setb setnb setz setnz setbe seta sets setns setp setpo setl setge setle setg";
constexpr char moves[] =
    "cmovo cmovno cmovb cmovnb cmovz cmovnz cmovbe cmova cmovs cmovns cmovp cmovpo cmovl cmovge cmovle cmovg";
constexpr char real_arithmetic[] = "fadd fmul fcom fcomp fsub fsubr fdiv fdivr";
constexpr char integer_arithmetic[] = "fiadd fimul ficom ficomp fisub fisubr fidiv fidivr";

// The first row that matches holds.
constexpr map_row opcode_map[] = {
    // ---- Two-byte opcodes
    {"0F 00 /n", "sldt str lldt ltr verr verw - -", {E}},
    {"0F 01 /n", "sgdt sidt lgdt lidt smsw - lmsw invlpg", {E}},
    {"0F 0000001n /r", "lar lsl", {G, E}},
    {"0F 000001nn", "- loadall clts loadall"},
    {"0F 0000100n", "invd wbinvd"},
    {"0F 20 /r", "mov", {Rd, Cd}},
    {"0F 21 /r", "mov", {Rd, Dd}},
    {"0F 22 /r", "mov", {Cd, Rd}},
    {"0F 23 /r", "mov", {Dd, Rd}},
    {"0F 24 /r", "mov", {Rd, Td}},
    {"0F 26 /r", "mov", {Td, Rd}},
    {"0F 00110nnn", "wrmsr rdtsc rdmsr rdpmc sysenter sysexit - -"},
    {"0F 38", "smint"},
    {"0F 0100nnnn /r", moves, {G, E}},
    {"0F 1000nnnn", jumps, {J}},
    {"0F 1001nnnn /r", sets, {Eb}},
    {"0F 1010s00n", "push pop", {S}},
    {"0F 1010n010", "cpuid rsm"},
    {"0F 101nn011 /r", "bt bts btr btc", {E, G}},
    {"0F 1010n100 /r", "shld shrd", {E, G, Ib}},
    {"0F 1010n101 /r", "shld shrd", {E, G, CL}},
    {"0F A6 /r", "xbts", {E, G}},
    {"0F 1010n111 /r", "ibts imul", {G, E}},
    {"0F 1011000w /r", "cmpxchg", {E, G}},
    {"0F B2 /r", "lss", {G, E}},
    {"0F 1011n10n /r", "lfs lgs bsf bsr", {G, E}},
    {"0F 1011n110 /r", "movzx movsx", {G, Ebp}},
    {"0F 1011n111 /r", "movzx movsx", {G, Ewp}},
    {"0F BA /n", "- - - - bt bts btr btc", {E, Ib}},
    {"0F 1100000w /r", "xadd", {E, G}},
    {"0F 11001rrr", "bswap", {R}},
    {"0F xxxxxxxx", "-"},

    // ---- One-byte opcodes. The prefixes never get here.
    {"00nnn00w /r", arithmetic, {E, G}},
    {"00nnn01w /r", arithmetic, {G, E}},
    {"00nnn10w", arithmetic, {A, I}},
    {"000ss11n", "push pop", {S}},
    {"001nn111", "daa das aaa aas"},
    {"010nnrrr", "inc dec push pop", {R}},
    {"0110000n", "pusha/pushad popa/popad"},
    {"62 /r", "bound", {G, E}},
    {"63 /r", "arpl", {E, G}},
    {"68", "push", {I}},
    {"69 /r", "imul", {G, E, I}},
    {"6A", "push", {Is}},
    {"6B /r", "imul", {G, E, Ib}},
    {"011011nw", "ins outs", {XY}},
    {"0111nnnn", jumps, {Jb}},
    {"83 /n", arithmetic, {Ep, Is}},
    {"100000xw /n", arithmetic, {E, I}},
    {"100001nw /r", "test xchg", {E, G}},
    {"1000100w /r", "mov", {E, G}},
    {"1000101w /r", "mov", {G, E}},
    {"8C /r", "mov", {E, S}},
    {"8D /r", "lea", {G, E}},
    {"8E /r", "mov", {S, E}},
    {"8F /r", "pop", {Ep}},
    {"90", "nop"},
    {"10010rrr", "xchg", {A, R}},
    {"9A", "call", {Ap}},
    {"10011nnn", "cbw/cwde cwd/cdq - wait pushf/pushfd popf/popfd sahf lahf"},
    {"1010000w", "mov", {A, O}},
    {"1010001w", "mov", {O, A}},
    {"1010100w", "test", {A, I}},
    {"1010nnnw", "- - movs cmps - stos lods scas", {XY}},
    {"1011wrrr", "mov", {R, I}},
    {"1100000w /n", shifts, {E, Ib}},
    {"1100n010", "ret retf", {Iw}},
    {"1100n011", "ret retf"},
    {"1100010n /r", "les lds", {G, E}},
    {"1100011w /r", "mov", {E, I}},
    {"C8", "enter", {Iw, Ib}},
    {"C9", "leave"},
    {"CC", "int", {Three}},
    {"CD", "int", {Ib}},
    {"1100111n", "into iret/iretd"},
    {"1101000w /n", shifts, {E, One}},
    {"1101001w /n", shifts, {E, CL}},
    {"1101010n", "aam aad", {Ibase}},
    {"D6", "salc"},
    {"D7", "xlat", {Table}},
    {"E3", "jcxz/jecxz", {Jcx}},
    {"111000nn", "loopnz loopz loop -", {Jb}},
    {"1110010w", "in", {A, Ib}},
    {"1110011w", "out", {Ib, A}},
    {"1110100n", "call jmp", {J}},
    {"EA", "jmp", {Ap}},
    {"EB", "jmp", {Jb}},
    {"1110110w", "in", {A, DX}},
    {"1110111w", "out", {DX, A}},
    {"F1", "int", {One}},
    {"1111010n", "hlt cmc"},
    {"1111011w /0", "test", {E, I}},
    {"1111011w /n", "- - not neg mul imul div idiv", {Ep}},
    {"1111111w mm00nrrr", "inc dec", {Ep}},
    {"FE /r", "-"},
    {"FF /6", "push", {Ep}},
    {"FF mmnn0rrr", "- call jmp -", {E}},
    {"FF mmnn1rrr", "- call jmp -", {Mfar}},
    {"11111nnn", "clc stc cli sti cld std - -"},

    // ---- x87, on registers
    {"D8 1101nrrr", "fcom fcomp", {STi}},
    {"D8 11nnnrrr", real_arithmetic, {ST, STi}},
    {"D9 1100nrrr", "fld fxch", {STi}},
    {"D9 D0", "fnop"},
    {"D9 11100nnn", "fchs fabs - - ftst fxam - -"},
    {"D9 11101nnn", "fld1 fldl2t fldl2e fldpi fldlg2 fldln2 fldz -"},
    {"D9 11110nnn", "f2xm1 fyl2x fptan fpatan fxtract fprem1 fdecstp fincstp"},
    {"D9 11111nnn", "fprem fyl2xp1 fsqrt fsincos frndint fscale fsin fcos"},
    {"DA 110nnrrr", "fcmovb fcmove fcmovbe fcmovu", {ST, STi}},
    {"DA E9", "fucompp"},
    {"DB 11100nnn", "fneni fndisi fnclex fninit fsetpm - - -"},
    {"DB 11nnnrrr", "fcmovnb fcmovne fcmovnbe fcmovnu - fucomi fcomi -", {ST, STi}},
    {"DC 11nnnrrr", "fadd fmul - - fsubr fsub fdivr fdiv", {STi, ST}},
    {"DD E1", "fucom"},
    {"DD 11nnnrrr", "ffree - fst fstp fucom fucomp - -", {STi}},
    {"DE D9", "fcompp"},
    {"DE 11nnnrrr", "faddp fmulp - - fsubrp fsubp fdivrp fdivp", {STi, ST}},
    {"DF E0", "fnstsw", {AX}},
    {"DF 11nnnrrr", "ffreep - - - - fucomip fcomip -", {STi}},
    {"11011xxx 11xxxxxx", "-"},

    // ---- x87, on memory
    {"D8 /n", real_arithmetic, {M32}},
    {"D9 mm0nnrrr", "fld - fst fstp", {M32}},
    {"D9 mm1nnrrr", "fldenv fldcw fnstenv fnstcw", {E}},
    {"DA /n", integer_arithmetic, {M32}},
    {"DB mm0nnrrr", "fild - fist fistp", {M32}},
    {"DB mm1nnrrr", "- fld - fstp", {M80}},
    {"DC /n", real_arithmetic, {M64}},
    {"DD mm0nnrrr", "fld - fst fstp", {M64}},
    {"DD mm1nnrrr", "frstor - fnsave fnstsw", {E}},
    {"DE /n", integer_arithmetic, {M16}},
    {"DF mm0nnrrr", "fild - fist fistp", {M16}},
    {"DF mm1n0rrr", "fbld fbstp", {M80}},
    {"DF mm1n1rrr", "fild fistp", {M64}},

    {"xxxxxxxx", "-"},
};

// Puts the first byte highest, to match the masks of an encoding. `count` may exceed the size of
// `code`, when the instruction is cut short.
uint32_t leading_bytes(byte_view code, unsigned count) {
    uint32_t bytes = 0;
    for (unsigned i = 0; i < count; ++i) bytes = bytes << 8 | read_le<uint8_t>(code, i);
    return bytes;
}

// The bits of `value` that lie under `mask`, pushed together.
unsigned gather_bits(uint32_t value, uint32_t mask) {
    // Goes from the highest bit down, so the order is kept and gaps close up. For 0F BC the n bits
    // are bits 3 and 0, which hold 1 and 0; the result is 2, the third name, bsf.
    unsigned gathered = 0;
    for (uint32_t probe = bit(31); probe; probe >>= 1) {
        if (mask & probe) gathered = gathered << 1 | ((value & probe) != 0);
    }
    return gathered;
}

// Counts from 0. The index has to be less than the number of words, which the assertion on the map
// ensures.
std::string_view nth_word(std::string_view words, unsigned index) {
    while (index--) words.remove_prefix(words.find(' ') + 1);
    return words.substr(0, words.find(' '));
}

// With k bits marked n a row needs 2 to the power k names, separated by single blanks, and exactly
// one name if it has none. A list that is too short or too long stops the build instead of giving
// wrong names.
constexpr bool names_every_choice(const map_row& row) {
    return std::ranges::count(row.mnemonics, ' ') + 1 == 1 << std::popcount(row.code.name_bits);
}
static_assert(std::ranges::all_of(opcode_map, names_every_choice));

}  // namespace

x86_form x86_find_form(byte_view code) {
    // The result is used without a test for the end, because the last row has no fixed bits and so
    // matches any byte. It must remain in the table, and remain last.
    const map_row& row = *std::ranges::find_if(opcode_map, [&](const map_row& candidate) {
        return (leading_bytes(code, candidate.code.length) & candidate.code.fixed_bits) ==
               candidate.code.value;
    });
    const uint32_t bytes = leading_bytes(code, row.code.length);
    // The last byte is the ModRM byte or, without one, the opcode itself, and so register numbers
    // inside an opcode are found in the same way: 53 is push with 3 in its low bits, bx. on_bytes
    // needs a w bit that is 0; a row without one has an empty mask and gives false.
    x86_form form{.mnemonic = nth_word(row.mnemonics, gather_bits(bytes, row.code.name_bits)),
                  .operands = row.operands,
                  .length = row.code.length,
                  .last_byte = low_byte(bytes),
                  .on_bytes = (~bytes & row.code.width_bit) != 0};
    // The operands are dropped so that the decoder reads nothing further and string handling is
    // not chosen. The length stays, which lets a listing step over the matched bytes and go on.
    if (form.mnemonic == "-") {
        form.mnemonic = "unknown";
        form.operands = {};
    }
    return form;
}
