// The opcode map of the 486, built once for 16-bit and once for 32-bit operands.
#include "cpu/ia32/instructions/arithmetic.h"
#include "cpu/ia32/instructions/bits.h"
#include "cpu/ia32/instructions/flags.h"
#include "cpu/ia32/instructions/flow.h"
#include "cpu/ia32/instructions/moves.h"
#include "cpu/ia32/instructions/ports.h"
#include "cpu/ia32/instructions/shifts.h"
#include "cpu/ia32/instructions/stack.h"
#include "cpu/ia32/instructions/strings.h"
#include "cpu/ia32/instructions/system.h"

namespace ia32_core {
namespace {

using byte = uint8_t;
using word = uint16_t;

// ---- Prefixes

// Seven are accepted.
void after_prefix() {
    constexpr unsigned most_prefixes = 7;
    // Each prefix handler ends here, and the next byte is dispatched through the same table, so
    // prefixes chain until an ordinary opcode is reached. The distance is cut to 16 bits so that
    // it survives a wrap of IP: from FFFEh to 0001h it is 3.
    require(static_cast<word>(ia32.eip - ia32.prev_eip) <= most_prefixes, exc_undefined);
    dispatch(ia32_dispatch_table);
}

void prefix_opsize() {
    // Derived from the default and not toggled, so a repeated prefix has the same effect as a
    // single one.
    ia32.prefix.op32 = !ia32.prefix_default.op32;
    after_prefix();
}

void prefix_addrsize() {
    ia32.prefix.addr32 = !ia32.prefix_default.addr32;
    after_prefix();
}

template <segment_index Segment>
void prefix_segment() {
    // The flag keeps select_segment from replacing the index with the operand's usual segment. If
    // several segment prefixes are given, the last one wins.
    ia32.prefix.seg_override = 1;
    ia32.prefix.seg_index = Segment;
    after_prefix();
}

template <uint8_t Kind>
void prefix_repeat() {
    // A later repeat prefix overwrites an earlier one, so the last decides.
    ia32.prefix.rep = Kind;
    after_prefix();
}

// Both merely go on to the next byte within the same instruction. They record nothing in
// ia32.prefix, yet they count toward the limit in after_prefix.
constexpr handler LOCK = after_prefix;
constexpr handler WAIT = after_prefix;

// ---- Groups, whose members the reg field of the ModRM byte selects

using group_members = std::array<member_handler, 8>;

// The member table is a template argument, so each group becomes a separate handler without
// parameters, as the opcode map requires. The ModRM byte is fetched here and handed on; a member
// must not fetch it again.
template <const group_members& Members>
void group() {
    const modrm m = fetch_modrm();
    Members[m.reg()](m);
}

// Gives undefined_opcode the signature of a group member, so that it can fill the empty places.
void undefined(modrm) {
    undefined_opcode();
}

template <operand T, operand Immediate>
constexpr group_members group1 = [] {
    group_members members;
    // N is at once the reg field and the value of alu_op, so the enumerators must keep the order
    // of the encoding.
    for_each_number<8>([&]<unsigned N>() { members[N] = ALU_EvI<alu_op{N}, T, Immediate>; });
    return members;
}();

constexpr shift_op shift_in_group(unsigned member) {
    // The encoding has two names for the left shift. Folding sal into shl lets both members share
    // one instantiation of SHIFT_Ev; the other operations pass through unchanged.
    const auto op = static_cast<shift_op>(member);
    return op == shift_op::sal ? shift_op::shl : op;
}

template <operand T, shift_by By>
constexpr group_members group2 = [] {
    group_members members;
    for_each_number<8>([&]<unsigned N>() { members[N] = SHIFT_Ev<shift_in_group(N), T, By>; });
    return members;
}();

// clang-format off
template <operand T>
constexpr group_members group3{
    TEST_EvIv<T>,       TEST_EvIv<T>,      NOT_Ev<T>,          NEG_Ev<T>,
    MUL_AvEv<false, T>, MUL_AvEv<true, T>, DIV_AvEv<false, T>, DIV_AvEv<true, T>};

// Not a template, because its two valid members work on bytes whatever the operand size. The wider
// forms are in group5.
constexpr group_members group4{
    STEP_Ev<alu_op::add, byte>, STEP_Ev<alu_op::sub, byte>, undefined, undefined,
    undefined,                  undefined,                  undefined, undefined};

template <operand T>
constexpr group_members group5{
    STEP_Ev<alu_op::add, T>, STEP_Ev<alu_op::sub, T>, CALL_Ev<T>, FAR_Mp<far_call, T, 16>,
    JMP_Ev<T>,               FAR_Mp<far_jump, T, 11>, PUSH_Ev<T>, undefined};

constexpr group_members group6{SLDT_Ew, STR_Ew,  LLDT_Ew, LTR_Ew,  VERR_Ew, VERW_Ew,   undefined, undefined};
constexpr group_members group7{SGDT_Ms, SIDT_Ms, LGDT_Ms, LIDT_Ms, SMSW_Ew, undefined, LMSW_Ew,   INVLPG};

template <operand T>
constexpr group_members group8{
    undefined, undefined, undefined, undefined,
    BIT_EvIb<bit_op::test, T>,  BIT_EvIb<bit_op::set, T>,
    BIT_EvIb<bit_op::reset, T>, BIT_EvIb<bit_op::complement, T>};

constexpr group_members group9{
    undefined, CMPXCHG8B_Mq, undefined, undefined, undefined, undefined, undefined, undefined};

// ---- 0Fh and a second byte

template <operand T>
constexpr opcode_row two_byte_row() {
    using enum shift_op;
    using enum shift_by;
    opcode_map map;
    // Must come before the calls of set, which overwrite single entries. Whatever they leave
    // alone, such as 0Fh AEh, goes on raising the undefined opcode exception.
    map.handlers.fill(undefined_opcode);
    // The low four bits of the opcode are the condition, so 0Fh 84h becomes Jcc_J<4, T>, and 44h
    // and 94h test the same condition.
    for_each_number<16>([&]<unsigned Condition>() {
        map.set(0x40 + Condition, {CMOVcc_GvEv<Condition, T>});
        map.set(0x80 + Condition, {Jcc_J<Condition, T>});
        map.set(0x90 + Condition, {SETcc_Eb<Condition>});
    });
    for_each_number<8>([&]<unsigned Register>() { map.set(0xC8 + Register, {BSWAP_Rd<Register>}); });

    map.set(0x00, {group<group6>, group<group7>, LAR_GvEw, LSL_GvEw});
    // The list fills consecutive opcodes from 05h, so INVD serves both 08h and 09h.
    map.set(0x05, {LOADALL286, CLTS, LOADALL, INVD, INVD});
    // The undefined_opcode in the list holds the place of 25h; without it MOV_TdRd would slide
    // down from 26h.
    map.set(0x20, {MOV_RdCd, MOV_RdDd, MOV_CdRd, MOV_DdRd, MOV_RdTd, undefined_opcode, MOV_TdRd});
    map.set(0x30, {RDMSR, RDTSC, RDMSR});
    map.set(0xA0, {PUSH_Sw<seg_fs, T>, POP_Sw<seg_fs, T>, CPUID, BIT_EvGv<bit_op::test, T>});
    map.set(0xA4, {DOUBLE_SHIFT_EvGv<shl, T, immediate>, DOUBLE_SHIFT_EvGv<shl, T, cl>});
    map.set(0xA6, {CMPXCHG_EvGv<byte>, CMPXCHG_EvGv<T>});  // where the first 486s had it
    map.set(0xA8, {PUSH_Sw<seg_gs, T>, POP_Sw<seg_gs, T>, RSM, BIT_EvGv<bit_op::set, T>});
    map.set(0xAC, {DOUBLE_SHIFT_EvGv<shr, T, immediate>, DOUBLE_SHIFT_EvGv<shr, T, cl>});
    map.set(0xAF, {IMUL_GvEv<T>});
    map.set(0xB0, {CMPXCHG_EvGv<byte>, CMPXCHG_EvGv<T>, LOAD_GvMp<seg_ss, T>, BIT_EvGv<bit_op::reset, T>});
    // B6h and B7h zero-extend simply by loading a narrower source type into T. The sign-extending
    // forms at BEh and BFh need a routine of their own.
    map.set(0xB4, {LOAD_GvMp<seg_fs, T>, LOAD_GvMp<seg_gs, T>, MOV_GvE<T, byte>, MOV_GvE<T, word>});
    map.set(0xBA, {group<group8<T>>, BIT_EvGv<bit_op::complement, T>});
    map.set(0xBC, {SCAN_GvEv<scan::forward, T>, SCAN_GvEv<scan::reverse, T>});
    map.set(0xBE, {MOVSX_GvE<T, byte>, MOVSX_GvE<T, word>});
    map.set(0xC0, {XADD_EvGv<byte>, XADD_EvGv<T>});
    map.set(0xC7, {group<group9>});
    return map.handlers;
}

// Element 0 is for 16-bit operands and element 1 for 32-bit ones, the same order as in
// ia32_dispatch_table.
constexpr std::array two_byte_rows{two_byte_row<uint16_t>(), two_byte_row<uint32_t>()};

void escape_0f() {
    // The second byte is dispatched just as the first was. ia32.prefix is left alone, so prefixes
    // given before 0Fh still apply.
    dispatch(two_byte_rows);
}

// ---- One byte

// The rows in which some bits of the opcode name an operation, a register or a condition.
template <operand T>
constexpr void set_numbered_opcodes(opcode_map& map) {
    // Each operation owns the first six opcodes of a block of eight. 2Bh is 8 * 5 + 3, so it gets
    // the fourth handler, ALU_GvEv, with alu_op{5}. The last two opcodes of each block are set in
    // set_other_opcodes.
    for_each_number<8>([&]<unsigned N>() {
        constexpr alu_op op{N};
        map.set(8 * N, {ALU_EvGv<op, byte>, ALU_EvGv<op, T>, ALU_GvEv<op, byte>, ALU_GvEv<op, T>,
                        ALU_AvIv<op, byte>, ALU_AvIv<op, T>});
    });
    for_each_number<8>([&]<unsigned Register>() {
        map.set(0x40 + Register, {STEP_Rv<alu_op::add, T, Register>});
        map.set(0x48 + Register, {STEP_Rv<alu_op::sub, T, Register>});
        map.set(0x50 + Register, {PUSH_Rv<T, Register>});
        map.set(0x58 + Register, {POP_Rv<T, Register>});
        // Exchanging the accumulator with itself would change nothing, so 90h gets NOP.
        map.set(0x90 + Register, {Register == reg_ax ? NOP : XCHG_AvRv<T, Register>});
        map.set(0xB0 + Register, {MOV_RvIv<byte, Register>});
        map.set(0xB8 + Register, {MOV_RvIv<T, Register>});
    });
    // These short jumps have a byte displacement in both rows; the forms whose displacement
    // follows the operand size are at 0Fh 80h to 8Fh.
    for_each_number<16>([&]<unsigned Condition>() { map.set(0x70 + Condition, {Jcc_J<Condition, byte>}); });
}

template <operand T>
constexpr void set_other_opcodes(opcode_map& map) {
    using enum string_op;
    using enum shift_by;
    map.set(0x06, {PUSH_Sw<seg_es, T>, POP_Sw<seg_es, T>});
    // CS can be pushed but has no matching pop here: 0Fh, where the pattern of the other segments
    // would put it, leads to the two-byte map.
    map.set(0x0E, {PUSH_Sw<seg_cs, T>, escape_0f});
    map.set(0x16, {PUSH_Sw<seg_ss, T>, POP_Sw<seg_ss, T>});
    map.set(0x1E, {PUSH_Sw<seg_ds, T>, POP_Sw<seg_ds, T>});
    map.set(0x26, {prefix_segment<seg_es>, DECIMAL_ADJUST<alu_op::add>});
    map.set(0x2E, {prefix_segment<seg_cs>, DECIMAL_ADJUST<alu_op::sub>});
    map.set(0x36, {prefix_segment<seg_ss>, ASCII_ADJUST<alu_op::add>});
    map.set(0x3E, {prefix_segment<seg_ds>, ASCII_ADJUST<alu_op::sub>});
    map.set(0x60, {PUSHA<T>, POPA<T>, BOUND_GvMa<T>, ARPL_EwGw});
    map.set(0x64, {prefix_segment<seg_fs>, prefix_segment<seg_gs>, prefix_opsize, prefix_addrsize});
    map.set(0x68, {PUSH_I<T, T>, IMUL_GvEvI<T, T>, PUSH_I<T, byte>, IMUL_GvEvI<T, byte>});
    map.set(0x6C, {STRING<ins, byte>, STRING<ins, T>, STRING<outs, byte>, STRING<outs, T>});
    map.set(0x80, {group<group1<byte, byte>>, group<group1<T, T>>});
    // 82h repeats 80h, while 83h combines a T operand with a byte immediate.
    map.set(0x82, {group<group1<byte, byte>>, group<group1<T, byte>>});
    map.set(0x84, {TEST_EvGv<byte>, TEST_EvGv<T>, XCHG_EvGv<byte>, XCHG_EvGv<T>});
    map.set(0x88, {MOV_EvGv<byte>, MOV_EvGv<T>, MOV_GvE<byte>, MOV_GvE<T>});
    map.set(0x8C, {MOV_EvSw<T>, LEA_GvM<T>, MOV_SwEw, POP_Ev<T>});
    map.set(0x98, {EXTEND_Av<T>, DOUBLE_Av<T>, FAR_Ap<far_call, T, 13>, WAIT});
    map.set(0x9C, {PUSHF<T>, POPF<T>, SAHF, LAHF});
    map.set(0xA0, {MOV_AvOv<byte>, MOV_AvOv<T>, MOV_OvAv<byte>, MOV_OvAv<T>});
    map.set(0xA4, {STRING<movs, byte>, STRING<movs, T>, STRING<cmps, byte>, STRING<cmps, T>});
    map.set(0xA8, {TEST_AvIv<byte>, TEST_AvIv<T>, STRING<stos, byte>, STRING<stos, T>});
    map.set(0xAC, {STRING<lods, byte>, STRING<lods, T>, STRING<scas, byte>, STRING<scas, T>});
    // The shift groups at C0h, D0h and D2h differ only in the source of the count: an immediate
    // byte, the constant one, or CL.
    map.set(0xC0, {group<group2<byte, immediate>>, group<group2<T, immediate>>});
    map.set(0xC2, {RETnear<T, ret_form::with_count>, RETnear<T, ret_form::plain>});
    map.set(0xC4, {LOAD_GvMp<seg_es, T>, LOAD_GvMp<seg_ds, T>, MOV_EvIv<byte>, MOV_EvIv<T>});
    // The far returns, like IRET below, take no T, so both rows hold the same handler for them.
    map.set(0xC8, {ENTER_IwIb<T>, LEAVE<T>, RETfar<ret_form::with_count>, RETfar<ret_form::plain>});
    map.set(0xCC, {INT<exc_breakpoint>, INT_Ib, INTO, IRET});
    map.set(0xD0, {group<group2<byte, one>>, group<group2<T, one>>});
    map.set(0xD2, {group<group2<byte, cl>>, group<group2<T, cl>>});
    map.set(0xD4, {AAM, AAD, SALC, XLAT});
    map.set(0xD8, {ESC, ESC_D9, ESC, ESC, ESC, ESC, ESC, ESC});
    map.set(0xE0, {LOOP_Jb<loop_while::not_equal>, LOOP_Jb<loop_while::equal>});
    map.set(0xE2, {LOOP_Jb<loop_while::counting>, JeCXZ_Jb});
    map.set(0xE4, {IN_Av<byte, port_in::immediate>, IN_Av<T, port_in::immediate>});
    map.set(0xE6, {OUT_Av<byte, port_in::immediate>, OUT_Av<T, port_in::immediate>});
    map.set(0xE8, {CALL_Jv<T>, JMP_J<T>, FAR_Ap<far_jump, T, 11>, JMP_J<byte>});
    map.set(0xEC, {IN_Av<byte, port_in::dx>, IN_Av<T, port_in::dx>});
    map.set(0xEE, {OUT_Av<byte, port_in::dx>, OUT_Av<T, port_in::dx>});
    map.set(0xF0, {LOCK, INT<exc_debug>});
    map.set(0xF2, {prefix_repeat<repeat_while_not_equal>, prefix_repeat<repeat_while_equal>});
    map.set(0xF4, {HLT, CMC, group<group3<byte>>, group<group3<T>>});
    map.set(0xF8, {SET_FLAG<flag_cf, false>, SET_FLAG<flag_cf, true>, CLI, STI});
    map.set(0xFC, {SET_FLAG<flag_df, false>, SET_FLAG<flag_df, true>, group<group4>, group<group5<T>>});
}

template <operand T>
constexpr opcode_row one_byte_row() {
    // No default is filled in, unlike in the two-byte row, because the two helpers together set
    // all 256 opcodes. They never set the same one twice, so their order does not matter. An
    // opcode removed from either needs undefined_opcode in its place.
    opcode_map map;
    set_numbered_opcodes<T>(map);
    set_other_opcodes<T>(map);
    return map.handlers;
}
// clang-format on

}  // namespace

// Built entirely at compile time, so it is ready before any dynamic initialization runs. The
// 16-bit row must stay first.
constinit const std::array<opcode_row, 2> ia32_dispatch_table{one_byte_row<uint16_t>(),
                                                              one_byte_row<uint32_t>()};

}  // namespace ia32_core
