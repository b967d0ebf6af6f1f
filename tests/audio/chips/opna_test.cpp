// The OPNA's rhythm and ADPCM parts.
#include "audio/chips/drums.h"
#include "tests/audio/sound_test.h"

namespace {

using testing::ElementsAre;

// The drum files have to exist before power_on, which loads them. The second one is no wave file
// and must be skipped, leaving bit 1 as the one drum loaded.
struct rhythm : sound_test {
    rhythm() {
        write_flat_wave(folder, "2608_sd.wav", 8000, 2205);
        folder.write("2608_tom.wav", "no wave");
        power_on();
        extension(true);
        opn.write({{0x11, 0x3F}, {0x19, 0x9F}});
    }
};

TEST_F(rhythm, a_drum_plays_its_file_once_at_its_level_and_side) {
    EXPECT_EQ(drums_loaded_mask(), 0b000010u);
    // Strikes all six drums; the five without a file stay silent.
    opn.write(0x10, 0x3F);
    const recording heard = record_sound(0.2);
    EXPECT_NEAR(heard.left.duration(), 0.1, 0.001);
    EXPECT_EQ(heard.left.peak(), 4000);
    EXPECT_EQ(heard.right.peak(), 0);

    // Thirty steps off the total level and ten off the drum's own leave an eighth, 500, now on the
    // right.
    opn.write({{0x11, 0x3F - 30}, {0x19, 0x5F - 10}, {0x10, 0x02}});
    // Level and side come back with the state, but the drum that was sounding does not, so it has
    // to be struck again.
    save_and_load();
    EXPECT_TRUE(record_sound(0.05).is_silent());
    opn.write(0x10, 0x02);
    EXPECT_NEAR(record_sound(0.05).right.peak(), 4000 / 8, 2);
    // Bit 7 stops a drum. Half of the 0.1 s file is still unplayed at this point, so the silence
    // is the work of this write.
    opn.write(0x10, 0x82);
    EXPECT_TRUE(record_sound(0.05).is_silent());
}

TEST_F(rhythm, the_drums_of_the_86_go_with_its_extension) {
    opn.write(0x10, 0x02);
    // Switching the extension off silences the drum just struck, and the next strike has no
    // effect.
    extension(false);
    opn.write(0x10, 0x02);
    EXPECT_TRUE(record_sound(0.05).is_silent());
}

struct adpcm_unit : sound_test {
    adpcm_unit() {
        machine_config.optSPB_X = false;
        fit(soundboard_type::speak);
    }

    static constexpr uint8_t linear = 0x00, bit_planes = 0x02;

    void select(uint8_t layout, size_t bytes) const {
        // Addresses count units of 4 bytes in the linear layout and of 32 in bit planes, and the
        // end address is inclusive. For 64 bytes the last unit is 15 or 1.
        const size_t last_unit = bytes / (layout == linear ? 4 : 32) - 1;
        opn.write({{0x101, 0x80 | layout}, {0x102, 0}, {0x103, 0}, {0x110, 0x80}, {0x110, 0x00}});
        opn.write({{0x104, low_byte(last_unit)}, {0x105, high_byte(last_unit)}});
    }

    void store(uint8_t layout, byte_view bytes) const {
        opn.write(0x100, 0x60);
        select(layout, bytes.size());
        for (const uint8_t byte : bytes) opn.write(0x108, byte);
    }

    byte_vector fetch(uint8_t layout, size_t count) const {
        opn.write(0x100, 0x20);
        select(layout, count);
        // The first two reads after a start return no data from memory, so two more are made and
        // thrown away.
        byte_vector bytes(2 + count);
        for (uint8_t& byte : bytes) byte = opn.read(0x108);
        return {bytes.begin() + 2, bytes.end()};
    }

    // Plays the range that select or store set last, so one of them has to come before. The write
    // to 0x100 starts the sound and therefore stands last.
    void play(uint16_t delta_n, uint8_t control) const {
        opn.write({{0x109, low_byte(delta_n)}, {0x10A, high_byte(delta_n)}, {0x10B, 0xFF}, {0x110, 0x80}});
        opn.write(0x100, control);
    }

    static uint8_t status() { return ioport_in8(0x18C); }
};

TEST_F(adpcm_unit, memory_keeps_what_is_written_in_either_layout) {
    EXPECT_EQ(status(), 0x00);
    for (const uint8_t layout : {linear, bit_planes}) {
        const byte_vector bytes = noise_bytes(64, layout);
        store(layout, bytes);
        EXPECT_EQ(status(), 0x0C);
        EXPECT_EQ(fetch(layout, bytes.size()), bytes);
    }
    // In bit planes, bit 0 of 32 successive bytes is gathered in the first four bytes of memory,
    // which read back as 0xFF in the linear layout.
    store(bit_planes, byte_vector(32, 0x01));
    EXPECT_THAT(fetch(linear, 4), testing::Each(0xFF));
}

// Sixteen small steps up and sixteen down make a triangle.
TEST_F(adpcm_unit, a_sample_plays_at_its_rate_and_flags_its_end) {
    byte_vector triangle(2048);
    // Each byte holds two codes, so eight bytes of 3 and eight of 0xB make one period of 32 codes.
    for (size_t i = 0; i < triangle.size(); ++i) triangle[i] = i & 8 ? 0xBB : 0x33;
    const std::pair<uint8_t, uint16_t> cases[] = {{linear, 0x3000}, {bit_planes, 0x3000}, {linear, 0xC000}};
    for (const auto& [layout, delta_n] : cases) {
        const double rate = 55466.0 * delta_n / 65536;
        store(layout, triangle);
        play(delta_n, 0xA0);
        save_and_load();
        EXPECT_EQ(status(), 0x28);
        const recording heard = record_sound(0.5);
        // At the faster rate the whole sample lasts 4096 / 41600 s, about 98 ms, so the pitch is
        // taken from the first 90.
        EXPECT_NEAR(heard.left.part(0, 0.09).pitch(), rate / 32, rate / 32 / 200);
        EXPECT_NEAR(heard.left.duration(), 4096 / rate, 0.002);
        EXPECT_EQ(heard.right.peak(), 0);
        EXPECT_EQ(status(), 0x0C);
    }

    // Bit 4 of the control repeats the sample, which now fills the 0.5 s instead of ending after
    // 98 ms.
    play(0xC000, 0xB0);
    EXPECT_NEAR(record_sound(0.5).left.duration(), 0.5, 0.004);
    opn.write(0x100, 0x01);
    EXPECT_EQ(status(), 0x08);
}

TEST_F(adpcm_unit, a_sample_ends_on_a_host_without_sound) {
    sound_host.has_device = false;
    fit(soundboard_type::speak, 44100);
    // 64 bytes are 128 codes, over after about 12 ms at 10400 a second.
    select(linear, 64);
    play(0x3000, 0xA0);
    pass_seconds(0.1);
    EXPECT_EQ(status(), 0x0C);
}

// Code 7 adds 15/8 of a step and multiplies the step by 2.39: 238, 806, 2163, 5406, 13159, 31693, and the
// top.
TEST_F(adpcm_unit, the_step_grows_with_large_codes_until_the_value_saturates) {
    store(linear, byte_vector(64, 0x77));
    play(0x65CB, 0xA0);  // one nibble a frame
    std::vector<int16_t> heard = record_sound(0.01).left.samples;
    // Drops the silence before the first code, so that the comparison does not depend on the delay
    // of the output.
    heard.erase(heard.begin(), std::ranges::find_if(heard, std::identity()));
    // The second value is heard as 0.498 * 806 = 401 plus half of 118, which is 460; the third as
    // 1077 plus half of that 401, which is 1277.
    heard.resize(8);
    // At 0.498 of the value, plus half the sample before.
    EXPECT_THAT(heard, ElementsAre(118, 460, 1277, 3230, 7899, 19060, 24211, 24478));
}

}  // namespace
