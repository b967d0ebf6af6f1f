// What the recorded cases cannot show: clocks, the ends of slices, system instructions and the V30.
#include "cpu/cpu.h"
#include "display/hardware/gdc/gdc.h"
#include "machine/core/pic.h"
#include "tests/harness/machine_test.h"

namespace {

using namespace guest;

constexpr uint16_t handlers_segment = 0x0700;  // the handler of interrupt n is a HLT at offset n
constexpr uint8_t hlt = 0xF4;

// An interrupt ends on the HLT at its own number, so IP then tells which one it was, and the
// return address is still on top of the stack. Tests set registers after load, because load resets
// the processor.
class instruction : public machine_test {
protected:
    instruction() {
        power_on();
        for (uint32_t vector = 0; vector < 256; ++vector) {
            phys_write32(vector * 4, make_dword(vector, handlers_segment));
            phys_write8(handlers_segment * 16 + vector, hlt);
        }
    }

    // From a fresh processor, with a HLT behind the code.
    static void load(byte_vector code, uint8_t type = 0) {
        cpu_power_on_reset();
        cpu_type = type;
        code.push_back(hlt);
        load_code(code);
    }

    // Gives the clocks that have passed.
    static uint32_t run_slice(int32_t clocks) {
        cpu_clocks_left = cpu_slice_clocks = clocks;
        cpu_run_slice();
        return cpu_clock_now();
    }

    // One clock is used up by the first instruction, so the slice ends behind it, unless that
    // instruction holds the end off as STI does.
    static uint32_t step() { return run_slice(1); }
    static void run_to_halt() { run_slice(10000); }

    static int interrupt_taken() { return cs == handlers_segment ? ip : -1; }
    static uint16_t top_of_stack() { return phys_read16(cpu_segment_base(seg_ss) + sp); }
};

std::string describe(const byte_vector& code) {
    return testing::PrintToString(code);
}

// ---- Clocks

TEST_F(instruction, costs_with_a_register_and_with_memory) {
    // Where a register operand is not allowed, as in LES, far calls and SGDT, its column includes
    // the interrupt: LES costs 3 + 20 = 23. Shifts are charged for the unmasked count: D2 with CL
    // = 40 costs 5 + 40, and C1 takes the HLT behind it, 0xF4 = 244, as its count and costs 5 +
    // 244.
    const struct {
        byte_vector opcode;
        uint8_t reg;
        uint32_t with_register, with_memory;
    } cases[] = {
        {{0x01}, 0, 2, 7},         {{0x3A}, 0, 2, 6},       {{0x83}, 7, 3, 7},
        {{0x85}, 0, 2, 6},         {{0x86}, 0, 3, 5},       {{0x89}, 0, 2, 3},
        {{0x8A}, 0, 2, 5},         {{0x8C}, 0, 2, 3},       {{0x8E}, 0, 2, 5},
        {{0x8F}, 0, 5, 5},         {{0xC7}, 0, 2, 3},       {{0x69}, 0, 21, 24},
        {{0xD1}, 4, 2, 7},         {{0xD2}, 0, 45, 48},     {{0xC1}, 5, 249, 252},
        {{0xD8}, 0, 2, 2},         {{0xF6}, 0, 2, 6},       {{0xF7}, 3, 2, 7},
        {{0xF6}, 4, 13, 16},       {{0xF7}, 5, 21, 24},     {{0xF6}, 6, 14, 17},
        {{0xF7}, 6, 22, 25},       {{0xF6}, 7, 17, 20},     {{0xF7}, 7, 25, 28},
        {{0xFE}, 1, 2, 7},         {{0xFF}, 2, 7, 11},      {{0xFF}, 3, 36, 16},
        {{0xFF}, 4, 7, 11},        {{0xFF}, 5, 31, 11},     {{0xFF}, 6, 3, 5},
        {{0xC4}, 0, 23, 3},        {{0x63}, 0, 30, 31},     {{0x0F, 0x01}, 0, 31, 11},
        {{0x0F, 0x01}, 3, 32, 12}, {{0x0F, 0x01}, 4, 2, 3}, {{0x0F, 0x01}, 6, 3, 6},
    };
    for (const auto& each : cases) {
        for (const bool in_memory : {false, true}) {
            byte_vector code = each.opcode;
            code.push_back((in_memory ? 0x07 : 0xC3) | each.reg << 3);  // [BX] or BX
            load(code);
            bx = 0x0102;
            cl = 40;
            // The word at [BX] equals BX, so both forms work on the same operand; being nonzero in
            // its low byte too, it causes no division by zero.
            phys_write16(guest_address + bx, bx);
            EXPECT_EQ(step(), in_memory ? each.with_memory : each.with_register) << describe(code);
        }
    }
}

TEST_F(instruction, fixed_costs) {
    // With CX = 3, every flag clear, and SI = DI.
    const std::pair<byte_vector, uint32_t> cases[] = {
        {{0x04}, 3},
        {{0x27}, 3},
        {{0x40}, 2},
        {{0x50}, 3},
        {{0x58}, 5},
        {{0x60}, 17},
        {{0x61}, 19},
        {{0x74}, 3},
        {{0x75}, 7},
        {{0x90}, 3},
        {{0x9A}, 13},
        {{0x9D}, 5},
        {{0xA1}, 5},
        {{0xA3}, 3},
        {{0xA4}, 5},
        {{0xA6}, 8},
        {{0xAA}, 3},
        {{0xAE}, 7},
        {{0xC3}, 11},
        {{0xCB}, 15},
        {{0xCD}, 23},
        {{0xCE}, 4},
        {{0xCF}, 31},
        {{0xD4}, 16},
        {{0xD5}, 14},
        {{0xD6}, 2},
        {{0xE1}, 4},
        {{0xE2}, 8},
        {{0xE8}, 7},
        {{0xEA}, 11},
        {{0xF0}, 2},
        {{0x64}, 20},
        {{0x0F, 0x05}, 195},
        {{0x26, 0xF0, 0x40}, 4},
        {{0xF3, 0xA6}, 5 + 3 * 9},
        {{0xF2, 0xAE}, 5 + 3 * 8},
        {{0xC8, 0, 0, 0}, 11},
        {{0xC8, 0, 0, 0x21}, 15},
        {{0xC8, 0, 0, 3}, 24},
    };
    for (const auto& [code, clocks] : cases) {
        load(code);
        cx = 3;
        EXPECT_EQ(step(), clocks) << describe(code);
    }
}

// ---- Slices

TEST_F(instruction, a_repeated_move_stops_with_its_slice_and_starts_again_at_its_first_prefix) {
    load({0x26, 0xF3, 0xF0, 0xA4});
    cx = 1000;
    si = di = 0x100;
    // After 23 bytes 2 + 5 + 92 = 99 clocks have passed, so one more byte is moved and the slice
    // ends at 103. IP goes back to the ES prefix, not just to the REP, or the rest would be read
    // through the wrong segment.
    EXPECT_EQ(run_slice(100), 2 + 5 + 24 * 4u);
    EXPECT_EQ(cx, 976);
    EXPECT_EQ(ip, 0);
    run_to_halt();
    EXPECT_EQ(si, 0x100 + 1000);
    EXPECT_EQ(ip, 4);
}

TEST_F(instruction, the_slice_ends_where_an_interrupt_may_come_in) {
    constexpr uint8_t inc = 0x40;
    // AX counts the INCs that run before the slice ends or the handler halts. STI and a load of SS
    // let one more instruction run first, even with the budget spent, and a load of SS behind STI
    // extends that by itself; a load of DS does not. POPF and IRET let a waiting interrupt in at
    // once. The IRET case returns to offset 7, where its INC stands.
    const struct {
        byte_vector code;
        bool request;
        int32_t budget;
        uint16_t increments;
        uint8_t type = 0;
    } cases[] = {
        {{0xFB, inc, inc, inc}, true, 50, 1},  // STI
        {{0xFB, inc, inc, inc}, false, 50, 3},
        {{0xFB, inc, inc}, false, 1, 1},
        {{0x17, inc, inc}, false, 5, 1},  // POP SS
        {{0xFB, 0x8E, 0xD0, inc, inc}, true, 50, 1},
        {{0x8E, 0xD8, inc}, false, 1, 0},
        {{0x68, 0, 2, 0x9D, inc}, true, 50, 0},  // POPF with IF
        {{0x68, 0, 2, 0x9D, inc}, false, 50, 1},
        {{0x68, 0, 0, 0x9D, inc}, true, 50, 1},
        {{0x68, 0, 0, 0x9D, inc}, false, 50, 0, cpu_type_v30},
        {{0x68, 0, 2, 0x0E, 0x6A, 7, 0xCF, inc}, true, 50, 0},  // IRET with IF
    };
    pic.master.imr = 0;
    for (const auto& each : cases) {
        load(each.code, each.type);
        pic.master.irr = each.request;
        run_slice(each.budget);
        EXPECT_EQ(ax, each.increments) << describe(each.code) << each.request;
    }
}

TEST_F(instruction, a_halt_uses_up_every_slice_until_an_interrupt_returns_behind_it) {
    load({});
    EXPECT_GE(run_slice(500), 500u);
    // IP stays on the HLT while the processor is halted; only the interrupt moves it, so that 1 is
    // pushed.
    EXPECT_EQ(ip, 0);
    cpu_interrupt_request(8);
    EXPECT_EQ(interrupt_taken(), 8);
    EXPECT_EQ(top_of_stack(), 1);
}

// ---- Prefixes and faults

TEST_F(instruction, where_faults_return) {
    // The return address depends on the instruction. Divide errors point at the opcode itself,
    // behind any prefix, while BOUND points behind the whole instruction. In the last case DH =
    // 80h makes DX:AX 80000000h and DEC makes CX -1; the quotient 2^31 does not fit, and 3 is the
    // offset of the IDIV.
    const struct {
        byte_vector code;
        int vector;
        uint16_t return_ip;
    } cases[] = {
        {{0x26, 0x64}, 6, 1},       {{0x63, 0xC0}, 6, 2},
        {{0x63, 0x06}, 6, 3},       {{0x0F, 0x06}, 6, 0},
        {{0x0F, 0x00, 0xC0}, 6, 0}, {{0x0F, 0x01, 0xC0}, 6, 1},
        {{0x8E, 0x6F, 0x10}, 6, 0}, {{0x62, 0xC0}, 6, 2},
        {{0x62, 0x47, 0x00}, 5, 3}, {{0x26, 0xD4, 0x00}, 0, 1},
        {{0x26, 0xF7, 0xF1}, 0, 1}, {{0xB6, 0x80, 0x49, 0xF7, 0xF9}, 0, 3},  // 80000000h over -1
    };
    for (const auto& each : cases) {
        load(each.code);
        run_to_halt();
        EXPECT_EQ(interrupt_taken(), each.vector) << describe(each.code);
        EXPECT_EQ(top_of_stack(), each.return_ip) << describe(each.code);
    }
}

TEST_F(instruction, a_lock_passes_the_prefixes_in_front_of_it_on) {
    for (const byte_vector& code :
         {byte_vector{0x26, 0xF0, 0x87, 0x07}, byte_vector{0xF0, 0x26, 0x87, 0x07}}) {
        load(code);
        cpu_set_real_segment(seg_es, 0x5000);
        bx = 0x0010;
        ax = 0x1234;
        phys_write16(0x50010, 0x5555);
        // A decoy: if the ES prefix were lost on either side of the LOCK, AX would become 0xDDDD.
        phys_write16(guest_address + bx, 0xDDDD);
        run_to_halt();
        EXPECT_EQ(ax, 0x5555) << describe(code);
        EXPECT_EQ(phys_read16(0x50010), 0x1234) << describe(code);
        EXPECT_EQ(phys_read16(guest_address + bx), 0xDDDD) << describe(code);
    }
}

TEST_F(instruction, an_eighth_prefix_faults_and_leaves_no_trace) {
    for (const byte_vector& last : {byte_vector{0x26}, byte_vector{0xF0, 0x26}, byte_vector{0x26, 0xF0}}) {
        for (const size_t count : {7, 8}) {
            // Fills up with REP so that the prefixes, LOCK included, number exactly 7 or 8. Seven
            // still let INC AX run; eight raise interrupt 6 with the address behind them. The ES
            // prefix redirects data_base to 0x50000, so the checks below show that it was put
            // back.
            byte_vector code(count - last.size(), 0xF3);
            code.insert(code.end(), last.begin(), last.end());
            code.push_back(0x40);
            load(code);
            cpu_set_real_segment(seg_es, 0x5000);
            run_to_halt();
            EXPECT_EQ(ax, count == 7);
            EXPECT_TRUE(count == 7 || (interrupt_taken() == 6 && top_of_stack() == 8));
            EXPECT_EQ(i286.data_base, guest_address);
            EXPECT_EQ(i286.stack_base, guest_address);
            EXPECT_TRUE(cpu_state_is_valid());
        }
    }
}

// ---- The flags that the recorded cases do not compare

TEST_F(instruction, undefined_flags) {
    // Only these three flags are compared. SHL by 1 sets AF in its short form and clears it in the
    // counted form. By 16, the last bit shifted out of 0x0001 is bit 0, so CF is set; by 17 it is
    // a zero.
    constexpr uint32_t compared = flag_cf | flag_af | flag_of;
    const struct {
        byte_vector code;
        uint16_t ax;
        uint32_t before, after;
    } cases[] = {
        {{0xD1, 0xE0}, 0x0001, 0, flag_af},               // SHL AX,1
        {{0xC1, 0xE0, 1}, 0x4000, flag_af, flag_of},      // the counted form of it
        {{0xC1, 0xE0, 2}, 0x2000, flag_of, 0},            // by 2
        {{0xC1, 0xE0, 16}, 0x0001, 0, flag_cf},           // by 16
        {{0xC1, 0xE0, 17}, 0xFFFF, flag_cf, 0},           // by 17
        {{0xC0, 0xE0, 2}, 0x0020, 0, flag_af | flag_of},  // SHL AL,2
        {{0xC1, 0xC0, 2}, 0x0001, flag_of, flag_of},      // ROL AX,2
        {{0xC1, 0xD8, 1}, 0x0000, flag_cf, flag_of},      // RCR AX,1
        {{0x27}, 0x007A, 0, flag_af | flag_of},           // DAA
        {{0xF6, 0xE0}, 0x0002, compared, flag_af},        // MUL AL
        {{0xD4, 10}, 0x000A, compared, compared},         // AAM
    };
    for (const auto& each : cases) {
        load(each.code);
        ax = each.ax;
        // This only sets flags and clears none, so the others keep their state from the reset.
        cpu_set_flags(each.before, true);
        step();
        EXPECT_EQ(cpu_flags() & compared, each.after) << describe(each.code);
    }
}

// ---- Instructions that were not recorded

TEST_F(instruction, enter_copies_the_outer_frame_pointers) {
    load({0xC8, 0x10, 0x00, 3});
    bp = 0x9000;
    sp = 0x8000;
    // Level 3 pushes BP at 7FFE, copies the words at 8FFE (AAAA) and 8FFC (BBBB) to 7FFC and 7FFA,
    // and pushes the new frame pointer 7FFE at 7FF8. The 10h bytes of locals come off SP after
    // that.
    phys_write32(guest_address + 0x8FFC, 0xAAAA'BBBB);
    step();
    EXPECT_EQ(bp, 0x7FFE);
    EXPECT_EQ(sp, 0x7FF8 - 0x10);
    EXPECT_EQ(phys_read32(guest_address + 0x7FFC), 0x9000'AAAAu);
    EXPECT_EQ(phys_read32(guest_address + 0x7FF8), 0xBBBB'7FFEu);
}

TEST_F(instruction, protected_mode_takes_bases_from_both_descriptor_tables) {
    load({
        0x0F, 0x01, 0x16, 0x00, 0x01,  // LGDT [100h]
        0x0F, 0x01, 0x06, 0x10, 0x01,  // SGDT [110h]
        0x0F, 0x01, 0xF1,              // LMSW CX
        0x0F, 0x01, 0xF2,              // LMSW DX, which cannot clear PE
        0x0F, 0x00, 0xD3,              // LLDT BX
        0x8E, 0xC6,                    // MOV ES,SI
        0x0F, 0x00, 0xC0,              // SLDT AX
    });
    cx = msw_pe;
    bx = 0x0008;
    si = 0x0017;
    // The GDT gets limit 0xFF and base 0x30000. Selector 8 finds the LDT's descriptor there, with
    // base 0x40000. Selector 17h has the table bit set and index 2, so ES comes from 0x40010. SGDT
    // stores 0xFF as its sixth byte, whatever was loaded.
    phys_write_block(guest_address + 0x100, byte_vector{0xFF, 0x00, 0x00, 0x00, 0x03, 0x12});
    phys_write32(0x30000 + 0x08 + 2, 0x82'040000);
    phys_write32(0x40000 + 0x10 + 2, 0x93'ABCDEF);
    run_to_halt();
    EXPECT_THAT(memory_range(guest_address + 0x110, 6), testing::ElementsAre(0xFF, 0, 0, 0, 0x03, 0xFF));
    EXPECT_EQ(cpu_segment_base(seg_es), 0xABCDEFu);
    EXPECT_EQ(ax, bx);
}

TEST_F(instruction, only_a_nop_in_the_top_of_the_rom_reloads_the_bases) {
    // The last address below the range, its first and last, and the first above it. The last needs
    // A20 on, or it would wrap to 0.
    for (const uint32_t address : {0xF7FFFu, 0xF8000u, 0xFFFFFu, 0x100000u}) {
        load({});
        cpu_set_a20(true);
        rom_bank = 1;  // keeps the BIOS itself out of it
        const bool in_rom_top = address >= mem::rom_top && address < mem::extended;
        machine_memory[address + (in_rom_top ? mem::second_bank : 0)] = 0x90;
        cpu_set_real_segment(seg_cs, 0xF700);
        ip = address - 0xF7000;
        // Changes the register but not the base, so data_base becomes 0x40000 only if the NOP
        // reloads it.
        ds = 0x4000;
        EXPECT_EQ(step(), 3u);
        EXPECT_EQ(i286.data_base == 0x40000, in_rom_top) << address;
    }
}

// The display can see the loop only behind IN AL,imm8.
TEST_F(instruction, a_loop_that_polls_a_fixed_port_for_the_retrace_gives_up_its_slice) {
    // The ES prefix makes the second IN two bytes long as well, so the same jump of -6 closes both
    // loops. The status stays 0 and the loop never leaves by itself; giving up the slice shows as
    // IP = 2, right behind the IN, with the whole budget used.
    for (const bool fixed_port : {true, false}) {
        // in al, 0A0h (or es: in al, dx); test al, 20h; jz back to the IN
        load(fixed_port ? byte_vector{0xE4, 0xA0, 0xA8, 0x20, 0x74, 0xFA}
                        : byte_vector{0x26, 0xEC, 0xA8, 0x20, 0x74, 0xFA});
        gdc.vsync_status = 0;
        dx = 0xA0;
        const uint32_t clocks = run_slice(10000);
        EXPECT_EQ(clocks == 10001 && ip == 2, fixed_port);
        EXPECT_EQ(in_next_linear, 0u);
    }
}

TEST_F(instruction, what_the_v30_does_differently) {
    // POP SP adds 2 after loading, so 0x1234 becomes 0x1236. AAM and AAD use 10 whatever their
    // operand says: 0x2F = 47 gives 4 and 7. Counts are not masked to five bits: RCL of a byte
    // goes round after 9, so 37 moves once, and SAR by 224 fills AX with the sign, where a masked
    // count of 0 would leave it unchanged.
    const struct {
        byte_vector code;
        uint16_t before, after;  // AX
    } cases[] = {
        {{0x63, 0x40, 0x67, 0x40}, 0, 2},
        {{0x50, 0x5C, 0x94}, 0x1234, 0x1236},             // POP SP
        {{0xD4, 0x00}, 0x002F, 0x0407},                   // AAM
        {{0xD5, 0x07}, 0x0407, 0x002F},                   // AAD
        {{0xD6, 0xB4, 0x5A}, 0x0002, 0x5A5A},             // XLAT
        {{0xC0, 0xD0, 37}, 0x0041, 0x0082},               // RCL AL: once
        {{0xC1, 0xD8, 35}, 0x0082, 0x0041},               // RCR AX: once
        {{0xC1, 0xF8, 224}, 0x8000, 0xFFFF},              // SAR
        {{0x26, 0xF0, 0xF3, 0xC0, 0xE0, 32}, 0x0001, 0},  // the same behind prefixes
        {{0x8E, 0xC8, 0xB8, 0, 0}, 0x0700, 0x0700},       // MOV CS,AX, onto a HLT
    };
    for (const auto& each : cases) {
        load(each.code, cpu_type_v30);
        ax = each.before;
        run_to_halt();
        EXPECT_EQ(ax, each.after) << describe(each.code);
    }
    // Belongs to the last case: MOV CS,AX takes effect at once, so the next fetch is from
    // 0700:0002, a HLT, and the MOV AX,0 in the old segment never runs.
    EXPECT_EQ(ip, 2);
}

}  // namespace
