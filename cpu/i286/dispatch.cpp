// The opcode maps, and the prefixes that lead from one to another.
//
// Each processor has three maps, which differ in their string instructions: one for no repeat prefix, one for
// F3h and one for F2h. A repeat prefix chooses the map and a segment prefix changes the operands' bases, so
// no other instruction ever asks whether it has a prefix.
#include "cpu/i286/dispatch.h"

#include "cpu/i286/instructions/arithmetic.h"
#include "cpu/i286/instructions/control.h"
#include "cpu/i286/instructions/decimal.h"
#include "cpu/i286/instructions/flags.h"
#include "cpu/i286/instructions/move.h"
#include "cpu/i286/instructions/shift.h"
#include "cpu/i286/instructions/stack.h"
#include "cpu/i286/instructions/string.h"
#include "cpu/i286/instructions/system.h"

namespace i286_core {
namespace {

// ---- Prefixes

constexpr unsigned max_prefixes = 7;

// Declared ahead because the two sides need each other: prefix handlers call it, and its own table
// holds those handlers. It stays out of line so that flattening an entry does not pull in that
// loop of calls.
template <model Model, repeat Repeat>
[[gnu::noinline]] void run_prefixed();

template <model Model, repeat Repeat, segment_index Segment>
void i286_segment_prefix() {
    // An operand may take its default base from SS or DS, so both are redirected. seg_base keeps
    // the true values, which push and pop use and from which run_prefixed restores. Of several
    // segment prefixes the last one wins.
    i286.data_base = i286.stack_base = i286.seg_base[Segment];
    run_prefixed<Model, Repeat>();
}

// The Repeat in force is not taken over, so the last of several repeat prefixes wins: F2h F3h A4h
// runs the F3h form of MOVSB. The bases stay untouched, so a segment prefix before it still holds.
template <model Model>
constexpr handler i286_REPE_prefix = run_prefixed<Model, repeat::while_equal>;
template <model Model>
constexpr handler i286_REPNE_prefix = run_prefixed<Model, repeat::while_not_equal>;

// There is no other bus master to lock out. Alone it is an instruction that does nothing, but behind a prefix
// it has to carry that prefix on.
template <model Model, repeat Repeat>
void i286_LOCK() {
    charge(2);
    // A count above zero means that a prefix came before. In 26h F0h 8Ah, returning here would let
    // run_prefixed restore the bases, and the 8Ah would then read through DS instead of ES.
    if (i286.prefix_count > 0) run_prefixed<Model, Repeat>();
}

// ---- The maps

constexpr handler i286_Grp5_Ew = group<i286_INC_E<uint16_t>, i286_DEC_E<uint16_t>, i286_CALL_Ew, i286_CALL_Ep,
                                       i286_JMP_Ew, i286_JMP_Ep, i286_PUSH_Ew, i286_POP_Ew>;

// The rows in which three bits of the opcode, N, name an operation, a register or a condition.
template <unsigned N>
constexpr void set_numbered_opcodes(opcode_map& map) {
    constexpr auto op = static_cast<alu_op>(N);
    // Fills six opcodes in each row of eight: N = 5 gives SUB at 28h-2Dh. The other two are set by
    // the functions below.
    map.set(0x00 + 8 * N, {i286_ALU_EG<op, uint8_t>, i286_ALU_EG<op, uint16_t>, i286_ALU_GE<op, uint8_t>,
                           i286_ALU_GE<op, uint16_t>, i286_ALU_AI<op, uint8_t>, i286_ALU_AI<op, uint16_t>});
    map.set(0x40 + N, {STEP_Rv<alu_op::add, uint16_t, N>});
    map.set(0x48 + N, {STEP_Rv<alu_op::sub, uint16_t, N>});
    map.set(0x50 + N, {i286_PUSH<N>});
    map.set(0x58 + N, {i286_POP<N>});
    map.set(0x70 + 2 * N, {i286_Jcc<2 * N>, i286_Jcc<2 * N + 1>});
    // By its pattern 90h is XCHG AX,AX, but it needs its own handler because a NOP in the BIOS
    // trap range calls the built-in BIOS.
    map.set(0x90 + N, {N == reg_ax ? i286_NOP : XCHG_AvRv<uint16_t, N>});
    map.set(0xB0 + N, {i286_MOV_I<uint8_t, N>});
    map.set(0xB8 + N, {i286_MOV_I<uint16_t, N>});
    map.set(0xD8 + N, {i286_ESC});
}

template <string_op Op, repeat Repeat>
constexpr void set_string_opcodes(opcode_map& map, uint8_t first) {
    map.set(first, {i286_string<Op, uint8_t, Repeat>, i286_string<Op, uint16_t, Repeat>});
}

// Only these entries depend on Repeat. The segment prefixes and LOCK hand it on, so F3h 26h A4h
// still repeats.
template <model Model, repeat Repeat>
constexpr void set_prefixes_and_strings(opcode_map& map) {
    map.set(0x26, {i286_segment_prefix<Model, Repeat, seg_es>});
    map.set(0x2E, {i286_segment_prefix<Model, Repeat, seg_cs>});
    map.set(0x36, {i286_segment_prefix<Model, Repeat, seg_ss>});
    map.set(0x3E, {i286_segment_prefix<Model, Repeat, seg_ds>});
    map.set(0xF0, {i286_LOCK<Model, Repeat>});
    map.set(0xF2, {i286_REPNE_prefix<Model>, i286_REPE_prefix<Model>});
    set_string_opcodes<string_op::ins, Repeat>(map, 0x6C);
    set_string_opcodes<string_op::outs, Repeat>(map, 0x6E);
    set_string_opcodes<string_op::movs, Repeat>(map, 0xA4);
    set_string_opcodes<string_op::cmps, Repeat>(map, 0xA6);
    set_string_opcodes<string_op::stos, Repeat>(map, 0xAA);
    set_string_opcodes<string_op::lods, Repeat>(map, 0xAC);
    set_string_opcodes<string_op::scas, Repeat>(map, 0xAE);
}

template <model Model>
constexpr void set_other_opcodes(opcode_map& map) {
    using byte = uint8_t;
    using word = uint16_t;
    constexpr bool v30 = Model == model::v30;
    // Used for 64h-67h on both processors, and for 63h on the V30, where the 80286 has ARPL.
    constexpr handler undefined = v30 ? i286_ignored_opcode : i286_undefined_opcode;

    map.set(0x06, {i286_PUSH_S<seg_es>, i286_POP_S<seg_es>});
    map.set(0x0E, {i286_PUSH_S<seg_cs>, i286_escape_0f});
    map.set(0x16, {i286_PUSH_S<seg_ss>, i286_POP_S<seg_ss>});
    map.set(0x1E, {i286_PUSH_S<seg_ds>, i286_POP_S<seg_ds>});
    map.set(0x27, {i286_DAA});
    map.set(0x2F, {i286_DAS});
    map.set(0x37, {i286_AAA});
    map.set(0x3F, {i286_AAS});
    // Replaces the entry that set_numbered_opcodes made for 54h, as the next line does for 5Ch. No
    // other opcode is set twice, but these two require this function to run after that one.
    map.set(0x54, {v30 ? v30_PUSH_SP : i286_PUSH<reg_sp>});
    map.set(0x5C, {v30 ? v30_POP_SP : i286_POP<reg_sp>});
    map.set(0x60, {i286_PUSHA, i286_POPA, i286_BOUND, v30 ? undefined : i286_ARPL});
    map.set(0x64, {undefined, undefined, undefined, undefined});
    map.set(0x68, {i286_PUSH_I<word>, i286_IMUL_GwEwI<word>, i286_PUSH_I<byte>, i286_IMUL_GwEwI<byte>});
    map.set(0x80, {i286_Grp1<byte>, i286_Grp1<word>, i286_Grp1<byte>, i286_Grp1<word, byte>});
    map.set(0x84, {i286_TEST_EG<byte>, i286_TEST_EG<word>, i286_XCHG_EG<byte>, i286_XCHG_EG<word>});
    map.set(0x88, {i286_MOV_EG<byte>, i286_MOV_EG<word>, i286_MOV_GE<byte>, i286_MOV_GE<word>});
    map.set(0x8C, {i286_MOV_EwSw, i286_LEA, i286_MOV_SwEw<Model>, group<i286_POP_Ew>});
    map.set(0x98, {EXTEND_Av<word>, DOUBLE_Av<word>, i286_CALL_Ap, i286_ignored_opcode});
    map.set(0x9C, {i286_PUSHF<Model>, i286_POPF<Model>, i286_SAHF, i286_LAHF});
    map.set(0xA0, {i286_MOV_AO<byte>, i286_MOV_AO<word>, i286_MOV_OA<byte>, i286_MOV_OA<word>});
    map.set(0xA8, {i286_TEST_AI<byte>, i286_TEST_AI<word>});
    map.set(0xC0, {i286_Grp2<byte, shift_by::immediate, Model>, i286_Grp2<word, shift_by::immediate, Model>});
    map.set(0xC2, {i286_RET_Iw, i286_RET});
    map.set(0xC4,
            {i286_load_pointer<seg_es>, i286_load_pointer<seg_ds>, i286_MOV_EI<byte>, i286_MOV_EI<word>});
    map.set(0xC8, {i286_ENTER, i286_LEAVE, i286_RETF_Iw, i286_RETF});
    map.set(0xCC, {i286_INT3, i286_INT, i286_INTO, i286_IRET});
    map.set(0xD0, {i286_Grp2<byte, shift_by::one>, i286_Grp2<word, shift_by::one>});
    map.set(0xD2, {i286_Grp2<byte, shift_by::cl, Model>, i286_Grp2<word, shift_by::cl, Model>});
    map.set(0xD4, {i286_AAM<Model>, i286_AAD<Model>, v30 ? i286_XLAT : SALC, i286_XLAT});
    map.set(0xE0, {i286_LOOPcc<false>, i286_LOOPcc<true>, i286_LOOP, i286_JCXZ});
    map.set(0xE4, {i286_IN_ALIb, i286_IN<word, port_in::immediate>});
    map.set(0xE6, {i286_OUT<byte, port_in::immediate>, i286_OUT<word, port_in::immediate>});
    map.set(0xE8, {i286_CALL, i286_JMP<word>, i286_JMP_Ap, i286_JMP<byte>});
    map.set(0xEC, {i286_IN<byte, port_in::dx>, i286_IN<word, port_in::dx>});
    map.set(0xEE, {i286_OUT<byte, port_in::dx>, i286_OUT<word, port_in::dx>});
    map.set(0xF1, {i286_ignored_opcode});
    map.set(0xF4, {i286_HLT, CMC, i286_Grp3<Model, byte>, i286_Grp3<Model, word>});
    map.set(0xF8, {SET_FLAG<flag_cf, false>, SET_FLAG<flag_cf, true>, i286_CLI, i286_STI});
    map.set(0xFC, {SET_FLAG<flag_df, false>, SET_FLAG<flag_df, true>, i286_Grp4_Eb, i286_Grp5_Ew});
}

template <model Model, repeat Repeat>
constexpr opcode_map make_map() {
    opcode_map map;
    for_each_number<8>([&]<unsigned N>() { set_numbered_opcodes<N>(map); });
    set_prefixes_and_strings<Model, Repeat>(map);
    set_other_opcodes<Model>(map);
    return map;
}

// The whole instruction is inlined here, but for its slow paths.
template <handler Handler>
[[gnu::flatten]] uint32_t entry(uint32_t ip_behind_opcode) {
    // Handlers fetch their operands through the guest's IP, so it must point behind the opcode
    // first. The value returned is IP after the operands, or wherever a jump or interrupt has sent
    // it.
    ip = ip_behind_opcode;
    Handler();
    return ip;
}

template <model Model, repeat Repeat>
constexpr dispatch_table make_table() {
    // This has to be constexpr because each handler becomes a template argument of entry. Opcodes
    // with the same handler share one instance, as D8h-DFh do.
    constexpr opcode_map map = make_map<Model, Repeat>();
    return [&]<size_t... Opcode>(std::index_sequence<Opcode...>) {
        return dispatch_table{entry<map.handlers[Opcode]>...};
    }
    (std::make_index_sequence<map.handlers.size()>());
}

// Runs the rest of an instruction, one of whose prefixes has just been taken.
template <model Model, repeat Repeat>
void run_prefixed() {
    static constexpr dispatch_table table = make_table<Model, Repeat>();
    // Each prefix that comes here adds one, so seven pass and the eighth raises interrupt 6, with
    // a return address just behind that eighth prefix.
    if (++i286.prefix_count > max_prefixes) {
        refuse_instruction(0);
    } else {
        dispatch(table, ip);
    }
    // Reached once the whole instruction is over; with several prefixes the nested calls repeat it
    // without effect. A count left standing would make a later lone LOCK run on as if prefixed.
    i286.prefix_count = 0;
    // Both bases are read afresh from seg_base, not from a copy saved beforehand, because the
    // instruction may have loaded SS or DS: after 26h 8Eh D8h the new DS has to hold.
    i286.stack_base = i286.seg_base[seg_ss];
    i286.data_base = i286.seg_base[seg_ds];
}

}  // namespace

// Instructions start in one of these two tables, with no repeat in force. The tables for F2h and
// F3h exist only inside run_prefixed.
constinit const dispatch_table i286_dispatch_table = make_table<model::i286, repeat::none>();
constinit const dispatch_table v30_dispatch_table = make_table<model::v30, repeat::none>();

}  // namespace i286_core
