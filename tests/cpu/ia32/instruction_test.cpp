// What neither the recorded 80286 nor the host can vouch for: clocks, this processor's own flag results,
// 32-bit addressing, slices, and the ways of stopping.
#include "cpu/ia32/registers.h"
#include "tests/cpu/ia32/one_instruction.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;

using instruction = one_instruction;

TEST_F(instruction, costs_its_clocks) {
    const struct {
        const char* text;
        byte_vector code;
        int clocks;
    } cases[] = {
        {"add [bx], ax", {0x01, 0x07}, 7},
        {"cmp [bx], ax", {0x39, 0x07}, 5},
        {"cmp byte [bx], 1", {0x80, 0x3F, 0x01}, 7},
        {"add al, 1", {0x04, 0x01}, 2},
        {"and al, 1", {0x24, 0x01}, 3},
        {"neg word [bx]", {0xF7, 0x1F}, 7},
        {"not word [bx]", {0xF7, 0x17}, 5},
        {"mul cl", {0xF6, 0xE1}, 13},
        {"imul ax, [bx]", {0x0F, 0xAF, 0x07}, 27},
        {"div bl, by zero", {0xF6, 0xF3}, 17 + 20},
        {"shl ax, 33", {0xC1, 0xE0, 33}, 6},
        {"rol word [bx], cl", {0xD3, 0x07}, 8 + 3},
        {"mov [bx], ax", {0x89, 0x07}, 3},
        {"mov byte [bx], 1", {0xC6, 0x07, 0x01}, 7},
        {"mov cs, ax", {0x8E, 0xC8}, 20},
        {"mov ss, bx; inc ax", {0x8E, 0xD3, 0x40}, 2 + 2},
        {"jc, not taken", {0x72, 0x00}, 2},
        {"jnc, taken", {0x73, 0x00}, 7},
        {"loop", {0xE2, 0x00}, 8},
        {"call far", {0x9A, 0, 0, 0, 0x10}, 13},
        {"int 21h", {0xCD, 0x21}, 37 + 20},
        {"iret", {0xCF}, 22},
        {"enter 0, 3", {0xC8, 0, 0, 3}, 20},
        {"nop", {0x90}, 0},
        {"les ax, [bx]", {0xC4, 0x07}, 0},
        {"cmpxchg [bx], ax", {0x0F, 0xB1, 0x07}, 0},
    };
    // Zeroed registers make the rows work: bl is 0 for the failing division and bx is 0 as an
    // address. A cl of 3 adds the 3 clocks of the rol, and the clear carry decides which jump is
    // taken.
    for (const auto& [text, code, clocks] : cases) {
        ia32.reg = {};
        guest::cx = 3;
        cpu_set_flags(flag_cf, false);
        // A slice of length 0 still runs one instruction, and what it overdraws is the cost. The
        // mov to ss takes the inc along with it, hence 2 + 2.
        EXPECT_EQ(execute(code), clocks) << text;
    }
}

// Rows give the flags going in as well, because some forms keep a flag and others force it: shld
// by 17 leaves ax and a set overflow flag alone. das takes 6 from 03h, which borrows and gives
// FDh, then also 60h, giving 9Dh. aaa adds 6 to FBh and drops the carry out of al, so ah rises by
// 1 to 02h and not to 03h.
TEST_F(instruction, leaves_the_undefined_flags_as_this_processor_does) {
    constexpr uint32_t shown = flag_cf | flag_af | flag_of;
    const struct {
        const char* text;
        byte_vector code;
        uint32_t eax, flags, eax_after, flags_after;
    } cases[] = {
        {"shl al, 1", {0xD0, 0xE0}, 0x40, 0, 0x80, flag_af | flag_of},
        {"shr al, 2", {0xC0, 0xE8, 2}, 0x81, 0, 0x20, flag_af},
        {"shr ax, 2", {0xC1, 0xE8, 2}, 0x8001, shown, 0x2000, flag_of},
        {"sar eax, 1", {0x66, 0xD1, 0xF8}, 1, flag_of, 0, flag_cf | flag_af},
        {"ror al, 9", {0xC0, 0xC8, 9}, 0x01, 0, 0x80, flag_cf | flag_of},
        {"ror ax, 17", {0xC1, 0xC8, 17}, 0x0001, flag_of, 0x8000, flag_cf},
        {"shld ax, bx, 16", {0x0F, 0xA4, 0xD8, 16}, 0x0001, flag_of, 0x1234, flag_cf | flag_af},
        {"shld ax, bx, 17", {0x0F, 0xA4, 0xD8, 17}, 0x0001, flag_of, 0x0001, flag_of},
        {"div bl", {0xF6, 0xF3}, 0x35, shown, 0x0101, flag_cf | flag_of},
        {"das", {0x2F}, 0x03, flag_af, 0x9D, flag_cf | flag_af},
        {"aaa", {0x37}, 0x01FB, 0, 0x0201, flag_cf | flag_af},
    };
    for (const auto& c : cases) {
        dword(reg_ax) = c.eax;
        dword(reg_bx) = 0x1234;
        cpu_set_flags(shown, false);
        cpu_set_flags(c.flags, true);
        execute(c.code);
        EXPECT_EQ(dword(reg_ax), c.eax_after) << c.text;
        EXPECT_EQ(cpu_flags() & shown, c.flags_after) << c.text;
    }
}

TEST_F(instruction, forms_32_bit_addresses_in_their_default_segments) {
    const struct {
        const char* text;
        byte_vector address;
        segment_index segment;
        uint32_t offset;
    } cases[] = {
        {"[ebx - 1]", {0x43, 0xFF}, seg_ds, 0x2FF},
        {"[1234h]", {0x05, 0x34, 0x12, 0, 0}, seg_ds, 0x1234},
        {"[ebp + 1000h]", {0x85, 0x00, 0x10, 0, 0}, seg_ss, 0x1500},
        {"[esp]", {0x04, 0x24}, seg_ss, 0x400},
        {"[esp + ebx * 2]", {0x04, 0x5C}, seg_ss, 0xA00},
        {"[ebp * 8 + 4]", {0x04, 0xED, 4, 0, 0, 0}, seg_ds, 0x2804},
        {"[ebp + esi * 4 + 8]", {0x44, 0xB5, 8}, seg_ss, 0x1D08},
    };
    for (const auto& [text, address, segment, offset] : cases) {
        byte_vector code{0x67, 0x88};  // mov [...], al
        append_bytes(code, address);
        load_code(code);
        cpu_set_real_segment(seg_ss, 0x3000);
        // Each register holds its number times 100h, so the offset tells which ones were added:
        // [ebp + esi * 4 + 8] is 500h + 1800h + 8 = 1D08h. al is set afterwards, since the loop
        // overwrites eax.
        for (unsigned number = 0; number < 8; ++number) ia32.reg[number].dword = number * 0x100;
        guest::al = 0xA5;
        run_slice();
        EXPECT_EQ(phys_read8(cpu_segment_base(segment) + offset), 0xA5) << text;
        EXPECT_EQ(guest::ip, code.size()) << text;
    }
}

TEST_F(instruction, a_signed_bit_number_reaches_beyond_the_operand) {
    guest::bx = 0x100;
    // -17 is -2 * 16 + 15, which means bit 15 of the word two words below bx: 100h - 4 = FCh.
    guest::ax = -17;
    execute(byte_vector{0x0F, 0xAB, 0x07});  // bts [bx], ax
    EXPECT_EQ(phys_read32(guest_address + 0xFC), 0x8000u);
}

TEST_F(instruction, enter_copies_the_enclosing_frames_and_pop_addresses_from_the_raised_esp) {
    // Little endian, this puts 2222h at 7FCh and 1111h at 7FEh, the two words below bp that enter
    // copies as enclosing frame pointers.
    phys_write32(guest_address + 0x7FC, 0x11112222);
    guest::bp = 0x800;
    execute(byte_vector{0xC8, 6, 0, 3});  // enter 6, 3
    EXPECT_EQ(guest::bp, 0xFFFC);
    EXPECT_EQ(guest::sp, 0xFFF0);
    // From the top down the stack holds the old bp 0800h at FFFCh, then 1111h, 2222h, and the new
    // frame pointer FFFCh at FFF6h. The 6 bytes of locals bring sp to FFF0h.
    EXPECT_EQ(phys_read32(guest_address + 0xFFFA), 0x08001111u);
    EXPECT_EQ(phys_read32(guest_address + 0xFFF6), 0x2222FFFCu);

    load_code(byte_vector{0x67, 0x8F, 0x04, 0x24});  // pop word [esp]
    guest::sp = 0x7FC;
    run_slice();
    // pop reads 2222h at 7FCh and raises esp to 7FEh before the destination is worked out, so the
    // word lands there and replaces 1111h.
    EXPECT_EQ(phys_read32(guest_address + 0x7FC), 0x22222222u);
}

TEST_F(instruction, takes_seven_prefixes_and_no_more) {
    byte_vector code(7, 0x66);
    code.push_back(0x48);  // dec eax
    dword(reg_ax) = 0;
    execute(code);
    EXPECT_EQ(dword(reg_ax), 0xFFFFFFFF);
    // In front of the seven, 9Bh counts as an eighth prefix, and exception 6 takes the place of
    // the decrement.
    code.insert(code.begin(), 0x9B);
    execute(code);
    EXPECT_EQ(fault(), 6);
}

TEST_F(instruction, code_wraps_between_instructions_but_not_inside_an_immediate) {
    // The mov at FFFEh has one byte of its immediate inside the segment and one beyond it, so a
    // start at FFFCh ends in exception 13. At FFFFh the last byte is a plain inc, after which ip
    // wraps to the hlt at 0.
    phys_write_block(guest_address + 0xFFFC, byte_vector{0x40, 0x40, 0xB8, 0x40});
    for (const uint16_t start : {0xFFFC, 0xFFFF}) {
        load_code(byte_vector{0xF4});
        guest::sp = 0x8000;
        guest::ip = start;
        run_slice(5);
        EXPECT_EQ(fault(), start == 0xFFFC ? 13 : -1);
    }
    EXPECT_EQ(ia32.eip, 0u);
}

TEST_F(instruction, a_repeated_move_resumes_across_slices) {
    const byte_vector data = noise_bytes(100);
    phys_write_block(0x30000, data);
    load_code(byte_vector{0x64, 0xF3, 0xA4});  // fs rep movsb
    cpu_set_real_segment(seg_fs, 0x3000);
    guest::si = 0;
    guest::di = 0x100;
    guest::cx = data.size();
    for (int slice = 1; slice <= 10; ++slice) {
        EXPECT_EQ(guest::ip, 0);
        // Each slice pays 5 clocks to start and 5 a byte. After nine bytes 2 of the 52 are left,
        // so a tenth is moved and the slice overruns to 55. ip stays on the first prefix until cx
        // is 0, so the next slice decodes fs and rep again.
        EXPECT_EQ(run_slice(52), 5 + 10 * 5);
        EXPECT_EQ(guest::cx, 100 - 10 * slice);
    }
    EXPECT_EQ(guest::ip, 3);
    EXPECT_TRUE(std::ranges::equal(memory_range(guest_address + 0x100, data.size()), data));
}

TEST_F(instruction, sti_ends_the_slice_after_the_next_instruction) {
    load_code(byte_vector{0xFB, 0x40, 0x40});
    // Interrupts are held off until the instruction after sti is done, so the slice runs one inc
    // and stops with nearly all its clocks unspent.
    EXPECT_EQ(run_slice(1000), 2 + 2);
    EXPECT_EQ(guest::ip, 2);
}

TEST_F(instruction, the_next_fetch_sees_a_switched_memory_map) {
    // The same offsets at FFFF:0110h, with the A20 gate closed and open: out 0F2h, al; mov ah, n; hlt.
    phys_write_block(0x100, byte_vector{0xE6, 0xF2, 0xB4, 1, 0xF4});
    // FFFFh:0110h is linear 100100h, which a closed gate folds to 100h. The copies differ just in
    // the value for ah, so 2 shows that the fetch after the out used the new map.
    std::ranges::copy(byte_vector{0xE6, 0xF2, 0xB4, 2, 0xF4}, &machine_memory[mem::extended + 0x100]);
    cpu_set_a20(false);
    cpu_set_real_segment(seg_cs, 0xFFFF);
    guest::ip = 0x110;
    run_slice(1000);
    EXPECT_EQ(guest::ah, 2);
}

TEST_F(instruction, software_finds_a_486_without_a_coprocessor) {
    dword(reg_ax) = 0;
    execute(byte_vector{0x0F, 0xA2});  // cpuid
    const uint32_t vendor[] = {dword(reg_bx), dword(reg_dx), dword(reg_cx)};
    EXPECT_EQ(text_of_bytes(bytes_of(vendor)), "GenuineIntel");
    // This cpuid takes its leaf from the eax that the first one left, so eax must not be set in
    // between. 423h reads as family 4, model 2, stepping 3.
    execute(byte_vector{0x0F, 0xA2});
    EXPECT_EQ(dword(reg_ax), 0x423u);

    execute(byte_vector{0x9B, 0xD9, 0x3E, 0x00, 0x01});  // fstcw [100h]
    EXPECT_EQ(phys_read16(guest_address + 0x100), 0xFFFF);

    dword(reg_ax) = 0x12;
    execute(byte_vector{0x0F, 0x22, 0xC0});  // mov cr0, eax
    EXPECT_EQ(ia32.cr[0], 0x24u);
}

TEST_F(instruction, what_cannot_be_emulated_is_shown_with_the_registers) {
    dword(reg_ax) = 0x10;
    execute(byte_vector{0x0F, 0x22, 0xE0});  // mov cr4, eax
    EXPECT_EQ(host.message_boxes.back(), "ia32_warning: MOV_CdRd: CR4 <- 0x00000010\n");

    EXPECT_THROW(execute(byte_vector{0x0F, 0x31}), host_aborted);
    EXPECT_THAT(host.message_boxes.back(),
                StartsWith("ia32_panic: RDTSC: not implemented yet!\neax=00000010 "));
    EXPECT_THAT(host.message_boxes.back(), HasSubstr("\neip=00000002 prev_eip=00000000\nes=1000 cs=1000 "));
    EXPECT_THAT(host.message_boxes.back(), HasSubstr(" IOPL=0 NV UP DI TF=0 PL NZ NA PO NC ]"));
    load_code(byte_vector{0x0F, 0x31});
    cpu_set_flags(flag_if | flag_df, true);
    EXPECT_THROW(run_slice(), host_aborted);
    EXPECT_THAT(host.message_boxes.back(), HasSubstr(" IOPL=0 NV DN EI TF=0 PL NZ NA PO NC ]"));

    // With no room in the interrupt table, int3 cannot be delivered, nor can the exceptions that
    // this raises in turn, and the chain ends in a panic.
    ia32.idtr_limit = 0;
    EXPECT_THROW(execute(byte_vector{0xCC}), host_aborted);
    EXPECT_THAT(host.message_boxes.back(), HasSubstr("exception: catch triple fault!"));
}

TEST_F(instruction, a_loaded_record_is_checked) {
    const ia32_state good = ia32;
    EXPECT_TRUE(cpu_state_is_valid());
    void (*const damages[])() = {
        [] { ia32.prefix_default.op32 = 2; },
        [] { ia32.prefix_default.addr32 = 2; },
        [] { ia32.prefix_default.seg_index = 6; },
        [] { ia32.prefix_default.seg_override = 1; },
        [] { ia32.exc_last_vector = 20; },
        [] { ia32.cr0_wp = 0x20; },
        [] { ia32.user_access = 0x80; },
        [] { ia32.page_dir_base = 0xFFF; },
        [] { ia32.address_mask = 0; },
    };
    for (const auto damage : damages) {
        // Restoring first leaves one damaged field per round, so the check has to catch each on
        // its own.
        ia32 = good;
        damage();
        EXPECT_FALSE(cpu_state_is_valid());
    }
}

// Whatever the guest does, a slice ends, the record stays loadable, and the sanitizers find nothing.
TEST_F(instruction, random_code_harms_nothing) {
    const byte_vector noise = noise_bytes(0x20000);
    for (uint32_t start = 0; start < 3000; ++start) {
        cpu_reset_keep_clock();
        // Steps of 37 give overlapping windows that enter the noise at different points. The last
        // ends at 2999 * 37 + 256 = 111219, inside the 131072 bytes.
        load_code(byte_view(noise).subspan(start * 37, 256));
        if (start % 2) ia32_core::set_cr0(ia32_core::cr0_pe);
        try {
            run_slice(500);
            ASSERT_TRUE(cpu_state_is_valid()) << start;
        } catch (const host_aborted&) {
        }
    }
}

}  // namespace
