/*
 * Drives one debug view against a powered-on machine and compares the rows of text it gives. The
 * fixture loads a short piece of guest code; the tests then change registers, memory or sound chip
 * state, steer the view by mode, segment, scrolling and lock, and read its rows back. An unlocked
 * view shows the machine as it is now, while a locked one shows the copy taken when the lock was
 * set, so the order of writes and toggles matters. The last test leaves the view out and reads
 * memory directly.
 */
#include "audio/boards/opn_shadow.h"
#include "audio/chips/ssg.h"
#include "cpu/cpu.h"
#include "frontend/debug/logic/view_text.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

class debug_views : public machine_test {
protected:
    debug_views() {
        power_on();
        // Ten bytes: mov at 0, repe movsb at 3, cmpxchg at 5 and jmp at 8. The jump's F6h is -10,
        // counted from 10, so it leads back to 0.
        load_code(byte_vector{0xB8, 0x34, 0x12, 0xF3, 0xA4, 0x0F, 0xB1, 0x07, 0xEB, 0xF6});
        view.set_rows_per_page(25);
    }

    std::string top_row() { return debug_view_rows(view, 1).at(0); }

    debug_view view;
};

TEST_F(debug_views, registers_show_the_overflow_flag_and_freeze_while_locked) {
    guest::ax = 0x1234;
    cpu_set_flags(flag_of | flag_cf, true);
    view.toggle_lock();
    const std::vector<std::string> rows = debug_view_rows(view, 25);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_THAT(rows[0], StartsWith(is_pc9821 ? "EAX=00001234 EBX=" : "AX=1234  BX="));
    // 0+ takes an IP of four or of eight digits, since the width of the registers depends on the
    // machine.
    EXPECT_THAT(rows[3], testing::ContainsRegex("IP=0+   OV UP .* CY$"));
    guest::ax = 0;
    EXPECT_EQ(debug_view_rows(view, 25), rows);
}

TEST_F(debug_views, each_lock_takes_a_new_copy) {
    view.set_mode(view_mode::segment_dump);
    view.go_to_segment(guest_segment);
    view.toggle_lock();
    EXPECT_EQ(top_row(), "1000:0000 b8 34 12 f3 a4 0f b1 07 eb f6 00 00 00 00 00 00");
    phys_write8(guest_address, 0x55);
    EXPECT_THAT(top_row(), StartsWith("1000:0000 b8"));
    view.toggle_lock();
    // The first toggle lets go of the old copy and the second takes a new one, which holds the
    // 55h.
    view.toggle_lock();
    EXPECT_THAT(top_row(), StartsWith("1000:0000 55"));
    // One segment lower, the same byte is 16 further on: 0fff:0010 and 1000:0000 are both 10000h.
    view.go_to_segment(guest_segment - 1);
    view.scroll(scroll_request::line_down);
    EXPECT_THAT(top_row(), StartsWith("0fff:0010 55"));
}

TEST_F(debug_views, a_listing_scrolls_by_instructions_and_follows_the_processor) {
    view.set_mode(view_mode::unassemble);
    EXPECT_THAT(debug_view_rows(view, 4),
                ElementsAre("1000:0000  mov    ax, 1234", "1000:0003  repe   movsb",
                            "1000:0005  cmpxchg [bx], ax", "1000:0008  jmp    0000"));
    // The thumb counts instructions here, not bytes: position 2 is the third one, at 5.
    view.drag_thumb(2);
    EXPECT_THAT(top_row(), StartsWith("1000:0005"));
    guest::ip = 8;
    view.follow_machine();
    EXPECT_THAT(top_row(), StartsWith("1000:0008"));
}

TEST_F(debug_views, an_instruction_at_the_end_of_memory_is_cut_off_when_live_and_wraps_when_locked) {
    cpu_set_a20(true);
    // FFFF:FFFE is FFFF0h + FFFEh = 10FFEEh, reachable only with A20 on. The low byte, 90h, is the
    // nop, and B0h after it is a mov al that lacks its operand. Live memory ends at 10FFF0h, so
    // the mov is left out; in the locked copy the offset wraps to ffff:0000, where EAh is found.
    phys_write16(0x10FFEE, 0xB090);
    cpu_set_real_segment(seg_cs, 0xFFFF);
    guest::ip = 0xFFFE;
    view.set_mode(view_mode::unassemble);
    EXPECT_THAT(debug_view_rows(view, 2), ElementsAre("ffff:fffe  nop"));
    view.toggle_lock();
    EXPECT_THAT(debug_view_rows(view, 2), ElementsAre("ffff:fffe  nop", "ffff:ffff  mov    al, ea"));
}

TEST_F(debug_views, a_new_mode_starts_at_the_same_place) {
    view.set_mode(view_mode::main_memory);
    // A thumb step is two rows of 16 bytes in this mode. 8002h steps are row 10004h, and one line
    // down makes it 10005h, address 100050h, which the listing writes as ffff:0060.
    view.drag_thumb(0x8002);
    view.scroll(scroll_request::line_down);
    view.set_mode(view_mode::unassemble);
    EXPECT_THAT(top_row(), StartsWith("ffff:0060"));
    view.go_to_segment(0x1234);
    view.set_mode(view_mode::segment_dump);
    view.drag_thumb(3);
    view.set_mode(view_mode::unassemble);
    EXPECT_THAT(top_row(), StartsWith("1234:0030"));
    // Main memory starts at the segment's base, 1234h * 16 = 12340h; the listing's offset of 30h
    // is not carried over.
    view.set_mode(view_mode::main_memory);
    EXPECT_THAT(top_row(), StartsWith("00012340  00"));
    // The registers have no address, so passing through them loses the place.
    view.set_mode(view_mode::registers);
    view.set_mode(view_mode::segment_dump);
    EXPECT_THAT(top_row(), StartsWith("0000:0000"));
}

TEST_F(debug_views, scrolling_stops_at_both_ends_also_in_a_window_taller_than_its_rows) {
    // The registers fill four rows of a page of 25, so there is nothing to scroll.
    for (const scroll_request request :
         {scroll_request::line_down, scroll_request::page_down, scroll_request::page_up}) {
        view.scroll(request);
        EXPECT_EQ(view.first_row(), 0u);
    }
    view.set_mode(view_mode::main_memory);
    const scroll_bar_state bar = view.scroll_bar();
    // The furthest position that still fills the page. Its last row is the last one of 16 bytes
    // below 10FFF0h.
    view.drag_thumb(bar.last - bar.page + 1);
    EXPECT_THAT(debug_view_rows(view, 25).back(), StartsWith("0010ffe0"));

    view.set_mode(view_mode::sound_registers);
    view.scroll(scroll_request::page_down);
    EXPECT_EQ(view.first_row(), 48u - 25);
    // 60 rows hold all 48, so the view must move its first row back from 23 to 0.
    view.set_rows_per_page(60);
    EXPECT_EQ(view.first_row(), 0u);
}

TEST_F(debug_views, sound_registers_come_from_the_psgs_and_the_shadow) {
    ssg_chips[1].registers[15] = 0x5A;
    opn_shadow.banks[0][0x28] = 0xF1;
    opn_shadow.banks[3].fill(0x33);
    view.set_mode(view_mode::sound_registers);
    const std::vector<std::string> rows = debug_view_rows(view, 60);
    ASSERT_EQ(rows.size(), 48u);
    // The dots match the digits of registers whose values do not matter, and blanks stand for
    // addresses that are not shown. Cells begin at 20h, so f1 is in the ninth, 28h.
    EXPECT_THAT(rows[3], testing::MatchesRegex("0020     .. ..       .. .. .. f1 .. .."));
    EXPECT_EQ(rows[26], "Sound-Board II");
    EXPECT_THAT(rows[27], testing::AllOf(StartsWith("0000  "), EndsWith(" 5a")));
    EXPECT_EQ(rows[47], "01b0  33 33 33    33 33 33");
}

TEST_F(debug_views, memory_is_read_through_the_switched_pages) {
    // Ones below the first megabyte and twos above it tell where a byte came from: a 2 read at
    // A8000h can only be from a switched page. A 0 came from neither.
    for (uint32_t i = 0; i < machine_memory.size(); ++i) machine_memory[i] = i < megabyte ? 1 : 2;
    const struct {
        uint32_t border;
        // The two bytes read are the last before the border and the first behind it. A shorter
        // list means that the read stops at the end of memory, as at 10FFF0h with {1}.
        byte_vector plain, switched;  // the bytes on either side
    } cases[] = {
        {0xA4000, {1, 0}, {1, 0}}, {0xA5000, {0, 1}, {0, 1}},  {0xA8000, {1, 1}, {1, 2}},
        {0xC0000, {1, 1}, {2, 1}}, {0xE0000, {1, 1}, {1, 2}},  {0xE8000, {1, 1}, {2, 1}},
        {0xF8000, {1, 1}, {1, 2}}, {0x100000, {1, 1}, {2, 2}}, {0x10FFF0, {1}, {2}},
        {0x200000, {}, {}},
    };
    for (const auto& [border, plain, switched] : cases) {
        uint8_t buffer[2];
        EXPECT_THAT(debug_memory_read({}, border - 1, buffer), testing::ElementsAreArray(plain)) << border;
        EXPECT_THAT(debug_memory_read({true, true, true}, border - 1, buffer),
                    testing::ElementsAreArray(switched))
            << border;
    }
}

}  // namespace
