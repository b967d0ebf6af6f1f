/*
 * Checks the picture of the first 16 MB of memory, 4096 pages of 4 KB, in the modes with and
 * without paging. The drawn pixels are read back as runs of equal colour, so one comparison covers
 * the whole map. The cases change processor flags directly and ask whether the last picture has
 * become stale. They apply to the PC-9821 only.
 */
#include "frontend/windows/logic/memmap_view.h"

#include <map>
#include <utility>

#include "cpu/cpu.h"
#include "tests/frontend/windows/test_picture.h"
#include "tests/harness/machine_test.h"

namespace {

constexpr uint32_t grey = 0x333333, orange = 0xFFAA00, red = 0xFF0000, dim = 0x118811, bright = 0x00FF00;

using runs = std::map<unsigned, uint32_t>;  // the first page of each run, and its colour

runs drawn_map() {
    test_picture picture{memmap_view_size};
    memmap_view_draw(picture.buffer(), test_picture::convert);
    runs found;
    for (unsigned page = 0; page < 4096; ++page) {
        // A page is a cell 3 pixels wide and 6 high, 128 to a row; page 0x100 starts the third
        // row, at (9, 16).
        const uint32_t colour = picture.at(9 + page % 128 * 3, 4 + page / 128 * 6);
        if (found.empty() || found.rbegin()->second != colour) found[page] = colour;
    }
    return found;
}

using memory_map = machine_test;

}  // namespace

TEST_F(memory_map, without_paging_shows_what_the_mode_can_reach) {
    if constexpr (is_pc9821) {
        machine_config.ExMemory = 3;
        power_on();
        EXPECT_EQ(drawn_map(), (runs{{0, orange}, {0x100, grey}, {0xFA0, orange}}));
        EXPECT_FALSE(memmap_view_is_stale());

        ia32.pe = 1;
        EXPECT_TRUE(memmap_view_is_stale());
        // Protected mode reaches the 3 MB above the first, which end at 4 MB, page 0x400.
        EXPECT_EQ(drawn_map(), (runs{{0, orange}, {0x100, red}, {0x400, grey}, {0xFA0, orange}}));

        machine_config.ExMemory = 63;
        power_on();
        ia32.pe = 1;
        EXPECT_EQ(drawn_map(), (runs{{0, orange}, {0x100, red}}));
    }
}

TEST_F(memory_map, with_paging_shows_the_mapped_frames_below_16_mb) {
    if constexpr (is_pc9821) {
        // The tables lie at 62 MB, outside the drawn range, which is why the machine needs so much
        // memory.
        constexpr uint32_t directory = 62 * megabyte, shared = directory + 0x1000, idle = directory + 0x2000;
        constexpr uint32_t present = 0x01, accessed = 0x20;
        const auto fill = [](uint32_t table, std::initializer_list<uint32_t> entries) {
            for (const uint32_t entry : entries) phys_write32(std::exchange(table, table + 4), entry);
        };
        machine_config.ExMemory = 63;
        power_on();
        cpu_set_a20(true);
        // One table is entered twice, without and with the accessed bit, and the last entry is not
        // present and must be ignored.
        fill(directory, {shared | present, shared | present | accessed, idle | present, 0x1000 | accessed});
        fill(shared, {0x010000 | present | accessed, 0x011000 | present, 0x012000 | accessed,
                      0x1000000 | present, 0x3F00000 | present});
        fill(idle, {0x010000 | present, 0xFFF000 | present | accessed});
        ia32.pe = ia32.pg = 1;
        ia32.page_dir_base = directory;
        // A page is bright only if some path to it was accessed at both levels. Page 0x10 has one
        // through the second directory entry; 0xFFF is reached through an entry not accessed and
        // stays dim. Frames from 16 MB up are not drawn.
        EXPECT_EQ(drawn_map(), (runs{{0, grey}, {0x10, bright}, {0x11, dim}, {0x12, grey}, {0xFFF, dim}}));
        // With paging on, the picture counts as stale even straight after drawing.
        EXPECT_TRUE(memmap_view_is_stale());

        ia32.pg = 0;
        EXPECT_TRUE(memmap_view_is_stale());
    }
}
