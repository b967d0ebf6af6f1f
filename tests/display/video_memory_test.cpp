/*
 * Checks what the guest reads and writes through video memory: waits, text attributes, the
 * character generator window, the charger with its tiles, the EGC and the 256-colour banks. The
 * fixture starts in 16 colours; fill_planes() and planes_at() handle one word of all four planes
 * at once, plane B in the low 16 bits and plane E in the high ones. use_egc() has to come before
 * the accesses it governs, because the EGC carries its shifter and pattern from one access to the
 * next.
 */
#include <random>

#include "cpu/cpu.h"
#include "display/font/font.h"
#include "display/hardware/egc.h"
#include "tests/display/display_test.h"

namespace {

struct video_memory : display_test {
    video_memory() {
        machine_config.GRCG_EGC = 3;
        start();
        use_16_colours();
    }

    static void fill_planes(uint32_t offset, plane_words words) {
        store_planes<uint16_t>(0, offset, words, in_every_plane(0xFFFF));
    }

    static plane_words planes_at(uint32_t offset) { return load_planes<uint16_t>(0, offset); }

    static void use_egc(uint16_t ope, uint16_t sft = 0, uint16_t bits = 16) {
        out_bytes(0x6A, {0x07, 0x05});
        ioport_out8(0x7C, 0x80);
        ioport_out16(0x4A4, ope);
        ioport_out16(0x4AC, sft);
        ioport_out16(0x4AE, bits - 1);
    }
};

TEST_F(video_memory, each_access_costs_its_wait_once) {
    // The first of each pair counts in the display period: 3 for the text side, 5 for graphics, 7
    // for the charger and the EGC.
    machine_config.VRAMwait = {3, 0, 5, 0, 7, 0};
    vramctl_set_waits(frame_period::display);
    const auto cost = [](uint32_t address) {
        const int32_t before = cpu_clocks_left;
        phys_write16(address, phys_read16(address));
        return (before - cpu_clocks_left) / 2;
    };
    EXPECT_EQ(cost(mem::cg_window), 3);
    EXPECT_EQ(cost(mem::plane_g), 5);
    ioport_out8(0x7C, 0x80);
    EXPECT_EQ(cost(mem::plane_g), 7);
    use_egc(0);
    EXPECT_EQ(cost(mem::plane_g + 1), 7);
}

TEST_F(video_memory, attributes_are_bytes_and_memory_switches_need_the_permit) {
    const uint8_t first_switch = memory_switch(1);
    phys_write16(mem::text_attributes, 0x1234);
    // 0xA3FE2 is memory switch 1: without the permit its 0x22 is dropped, while the 0x44 two bytes
    // below is stored.
    phys_write32(0xA3FE0, 0x11223344);
    EXPECT_EQ(phys_read16(mem::text_attributes), 0x0034);
    EXPECT_EQ(phys_read32(0xA3FE0), make_dword(0x44, first_switch));
    ioport_out8(0x68, 0x0D);
    phys_write8(0xA3FE2, 0x22);
    EXPECT_EQ(memory_switch(1), 0x22);
}

TEST_F(video_memory, the_character_generator_shows_the_selected_glyph) {
    // Stands for a half that no glyph feeds. Its byte 5 is set to 0 below, which is what such a
    // half reads as.
    constexpr uint32_t nothing = 0x7FFF0;
    const struct {
        uint16_t code;
        bool left;
        uint32_t even, odd, at_port;  // offsets in the font image
    } cases[] = {
        {0x0041, true, nothing, 0x80410, 0x80410},  {0x2121, true, 0x21210, 0x21A10, 0x21210},
        {0x2121, false, 0x21210, 0x21A10, 0x21A10}, {0x4109, true, nothing, 0x41090, 0x41090},
        {0x4109, false, nothing, nothing, nothing}, {0x300C, false, nothing, 0x308C0, 0x308C0},
        {0x2156, false, nothing, 0x21D60, 0x21D60},
    };
    std::ranges::copy(noise_bytes(font::image_size), fontrom_image.begin());
    fontrom_image[nothing + 5] = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.code);
        ioport_out8(0xA1, high_byte(each.code));
        ioport_out8(0xA3, low_byte(each.code));
        ioport_out8(0xA5, bits_if(each.left, 0x20) | 5);
        const uint16_t line = make_word(fontrom_image[each.even + 5], fontrom_image[each.odd + 5]);
        EXPECT_EQ(phys_read16(mem::cg_window + 10), line);
        EXPECT_EQ(ioport_in8(0xA9), fontrom_image[each.at_port + 5]);

        // Only the user character takes the write, and only in its odd byte, so its word changes
        // by 0xFF00.
        phys_write16(mem::cg_window + 10, ~line);
        EXPECT_EQ(phys_read16(mem::cg_window + 10), each.code == 0x2156 ? line ^ 0xFF00 : line);
    }
    std::ranges::fill(fontrom_image, 0);
}

TEST_F(video_memory, the_charger_stores_compares_and_merges_its_tiles) {
    fill_planes(2, 0x7777'0000'0000'0000);
    out_bytes(0x7C, {0x88});
    // The tiles are filled in turn for B, R, G and E, so the fifth byte, 0x11, replaces 0x99 in B.
    // Bit 3 of 0x88 keeps E out of the write.
    out_bytes(0x7E, {0x99, 0x22, 0x33, 0x44, 0x11});
    phys_write16(mem::plane_g + 2, 0);
    EXPECT_EQ(planes_at(2), 0x7777'3333'2222'1111u);

    *vram_at(0, mem::plane_r + 3) ^= 0x81;
    // A bit reads as 1 where the enabled planes match their tiles. 0x81 was flipped in R, so that
    // byte gives 0x7E.
    EXPECT_EQ(phys_read16(mem::plane_b + 2), 0x7EFF);
    EXPECT_EQ(phys_read8(mem::plane_b + 3), 0x7E);
    out_bytes(0x7C, {0x8F});
    EXPECT_EQ(phys_read8(mem::plane_b + 3), 0xFF);

    // Bit 6 selects merging: written 1s take the tile's bits and 0s keep the memory, so 0xF0 turns
    // R from 0x22 into 0xF2 and G from 0x33 into 0x03. The write to port 7Ch also starts the tiles
    // at B again.
    out_bytes(0x7C, {0xC1});
    out_bytes(0x7E, {0xFF, 0xFF, 0x00, 0x00});
    phys_write8(mem::plane_b + 2, 0xF0);
    EXPECT_EQ(planes_at(2), 0x7707'3303'A3F2'1111u);
    EXPECT_EQ(phys_read8(mem::plane_r + 2), 0xF2);
    EXPECT_EQ(load_planes<uint16_t>(1, 2), 0u);
}

// With these operands, each bit of the result is one entry of the truth table.
TEST_F(video_memory, the_egc_knows_all_256_raster_operations) {
    fill_planes(0, in_every_plane(0xAAAA));
    use_egc(0x0100);
    // This read loads the pattern with 0xAAAA. Below, the written 0xF0F0 is the source and 0xCCCC
    // the destination, so code 0xF0 gives the source and 0xAA the pattern.
    phys_read16(mem::plane_b);
    for (uint16_t code = 0; code < 256; ++code) {
        fill_planes(2, in_every_plane(0xCCCC));
        use_egc(0x0C00 | code);
        phys_write16(mem::plane_b + 2, 0xF0F0);
        ASSERT_EQ(planes_at(2), in_every_plane(code * 0x0101));
    }
}

TEST_F(video_memory, the_egc_writes_colours_under_its_mask_and_protection) {
    ioport_out16(0x4A8, 0x0000);  // ignored while the EGC is off
    use_egc(0x1000);
    phys_write16(mem::plane_b, 0);
    EXPECT_EQ(egc.mask2, 0xFFFF);

    ioport_out16(0x4A8, 0x0FF0);
    ioport_out8(0x4A6, 0x0B);
    ioport_out8(0x4A3, 0x43);
    ioport_out16(0x4A8, 0xFFFF);  // and while a colour is chosen
    ioport_out8(0x4A0, 0xF1);
    // A word at an odd address goes out as bytes 5 and 6, each under its own half of the mask:
    // 0x0F for the odd byte, 0xF0 for the even one. Colour 0x0B would set B, R and E, but B is
    // protected.
    phys_write16(mem::plane_b + 5, 0);
    EXPECT_EQ(planes_at(4), 0x0F00'0000'0F00'0000u);
    EXPECT_EQ(planes_at(6), 0x00F0'0000'00F0'0000u);
    EXPECT_EQ(phys_read16(mem::plane_b + 6), 0x00F0) << "plane E, whatever the address";
}

// A run of bits to move, counted up from the first pixel of a word or down from its last. With
// source bit 10 and destination bit 1, byte reads lead by (9 + 7) / 8 = 2.
struct transfer {
    bool descending;
    int source_bit, destination_bit, length;

    // By how many accesses of so many bits the reads run ahead of the writes.
    int lag(int bits) const { return (std::max(source_bit - destination_bit, 0) + bits - 1) / bits; }

    // The pixel that is so many bits into a run that starts in the word at `offset`.
    int pixel(uint32_t offset, int bits) const {
        return descending ? 8 * offset + 15 - bits : 8 * offset + bits;
    }
};

// Reads until the shifter is full, and then reads and writes in turn.
template <typename T>
void run_transfer(const transfer& move, uint32_t from, uint32_t to) {
    constexpr int bits = 8 * sizeof(T);
    // Rounded up: destination bit 5 and length 21 take (5 + 21 + 15) / 16 = 2 words.
    const int writes = (move.destination_bit + move.length + bits - 1) / bits;
    const auto address = [&](uint32_t offset, int index) {
        return mem::plane_b + move.pixel(offset, index * bits) / bits * sizeof(T);
    };
    const int lag = move.lag(bits);
    for (int i = -lag; i < writes; ++i) {
        const T value = phys_read<T>(address(from, i + lag));
        if (i >= 0) phys_write<T>(address(to, i), value);
    }
}

TEST_F(video_memory, the_shifter_moves_any_run_of_bits_as_a_plain_copy_does) {
    constexpr uint32_t to = 48, size = 64;
    const auto bit_of = [](auto& bytes, int pixel) { return bit_is_set(bytes[pixel / 8], 7 - pixel % 8); };
    const byte_vector noise = noise_bytes(plane_count * size);

    for (unsigned variant = 0; variant < 4 * 256; ++variant) {
        for (const int length : {1, 7, 16, 21, 70}) {
            // The variant packs the source bit into bits 0 to 3, the destination bit into 4 to 7,
            // the direction into 8 and the access size into 9.
            const transfer move{bit_is_set(variant, 8), int(variant % 16), int(variant / 16 % 16), length};
            for (unsigned plane = 0; plane < plane_count; ++plane)
                std::copy_n(&noise[plane * size], size, vram_at(0, plane_addresses[plane]));
            use_egc(0x08F0, move.descending << 12 | variant % 256, length);
            // A byte comes out in the half of the word that was read, so that has to be the half written.
            const bool by_bytes = bit_is_set(variant, 9);
            // With a lag of 1, an ascending run starts at 17, and the read that goes with write i
            // is byte 18 + i, odd or even together with 48 + i.
            const uint32_t from = 16 + (by_bytes ? move.lag(8) : 0);
            (by_bytes ? run_transfer<uint8_t> : run_transfer<uint16_t>)(move, from, to);

            for (unsigned plane = 0; plane < plane_count; ++plane) {
                byte_vector expected(&noise[plane * size], &noise[plane * size] + size);
                // The two runs do not overlap, so source bits can be taken from the array that is
                // being changed.
                for (int i = 0; i < length; ++i) {
                    const int pixel = move.pixel(to, move.destination_bit + i);
                    set_bits(expected[pixel / 8], 0x80 >> pixel % 8,
                             bit_of(expected, move.pixel(from, move.source_bit + i)));
                }
                ASSERT_TRUE(std::ranges::equal(memory_range(plane_addresses[plane], size), expected))
                    << "variant " << std::hex << variant << ", length " << std::dec << length;
            }
            ASSERT_EQ(egc.remain, unsigned(length)) << "the next transfer is ready";
        }
    }
}

TEST_F(video_memory, long_transfers_that_mix_bytes_and_words_stay_inside_the_shifter) {
    std::mt19937 random;
    for (uint16_t sft = 0; sft < 0x200; ++sft) {
        // Bit 8 of the counter becomes the direction, bit 12, so the 512 rounds cover each pair of
        // bit positions both ways.
        use_egc(0x0CF0, (sft & 0x100) << 4 | (sft & 0xFF), 4096);
        for (int i = 0; i < 400; ++i) {
            random() % 2 ? phys_write8(mem::plane_b, 0xFF) : phys_write16(mem::plane_b, 0xFFFF);
            ASSERT_TRUE(egc_state_is_valid());
        }
    }
}

TEST_F(video_memory, banks_and_the_linear_window_reach_the_same_256_colour_memory) {
    if (!is_pc9821) GTEST_SKIP();
    use_256_colours();
    cpu_set_a20(true);
    phys_write16(0xE0004, 0x0003);
    // Banks are 32 KB, so bank 3 begins at 0x18000. Only the low four bits of 0x1F count: 0xB7FFF
    // reaches 0x0F * 0x8000 + 0x7FFF = 0x7FFFF, though the register reads back whole.
    phys_write16(0xE0006, 0x001F);
    phys_write8(0xA8001, 0x12);
    phys_write8(0xB7FFF, 0x34);
    EXPECT_EQ(phys_read16(0xF18000), 0x1200);
    EXPECT_EQ(phys_read8(0xFFF7FFFF), 0x34);
    EXPECT_EQ(phys_read32(0xE0006), 0x001Fu);
    EXPECT_EQ(phys_read8(mem::plane_g), 0xFF);
}

}  // namespace
