/*
 * Logs the sound chip's register writes to a file and decodes that file again to check what was
 * written and when. Opening the log dumps the current registers at time 0, so play_back() returns
 * these registers_dumped entries first and the test's own writes after them. play_back() closes
 * the log before reading, because the end mark must be in the file.
 */
#include "audio/reglog.h"

#include "tests/audio/sound_test.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

struct logged_write {
    unsigned ms;
    unsigned reg;  // from 100h on in the extended bank
    unsigned value;
};

struct s98_log : sound_test {
    static constexpr size_t registers_dumped = 2 * 102 + 14;

    ~s98_log() { reglog_shutdown(); }

    void open() { ASSERT_TRUE(reglog_open(folder.path("log.s98"))); }

    // Closes the log and reads it as a player would.
    std::vector<logged_write> play_back() {
        reglog_close();
        const byte_vector file = read_file(folder.path("log.s98"));
        EXPECT_TRUE(text_of_bytes(file).starts_with(std::string_view("S981\1\0\0\0\0\0\0\0", 12)));
        byte_reader commands(clipped(byte_view(file), read_le<uint32_t>(file, 20)));
        const auto next = [&] { return commands.read<uint8_t>(); };

        std::vector<logged_write> writes;
        unsigned ms = 0;
        for (uint8_t command; (command = next()) != 0xFD && commands.ok();) {
            // Values in braces are evaluated from left to right, so the register is read before
            // its value.
            if (command < 2) writes.push_back({ms, command * 0x100u + next(), next()});
            if (command == 0xFF) ++ms;
            if (command != 0xFE) continue;
            ms += 2;
            // Each byte carries seven bits, lowest first, and a set high bit announces another
            // byte. Starting with 80h gets the loop going.
            for (unsigned shift = 0, byte = 0x80; byte & 0x80; shift += 7)
                ms += ((byte = next()) & 0x7F) << shift;
        }
        EXPECT_TRUE(commands.ok() && commands.left() == 0);
        return writes;
    }
};

TEST_F(s98_log, it_opens_with_the_registers_and_keeps_time_across_a_reset_and_a_state_load) {
    power_on();
    extension(true);
    opn.write({{0x05, 0x0A}, {0x1B6, 0x80}});
    open();
    opn.write(0x40, 1);
    pass_seconds(0.002);
    opn.write({{0x40, 2}, {0x140, 3}});
    pass_seconds(0.130);
    machine_config.clk_mult = 10;
    power_on();
    pass_seconds(0.5);
    opn.write(0x40, 4);
    save_and_load();
    pass_seconds(0.001);
    opn.write(0x40, 5);

    std::vector<logged_write> writes = play_back();
    EXPECT_THAT(writes, testing::Contains(FieldsAre(0, 0x05, 0x0A)));
    EXPECT_THAT(writes, testing::Contains(FieldsAre(0, 0x1B6, 0x80)));
    // 13 + 130 + 500 = 643, although the clock multiple changes on the way. The list is exact, so
    // neither the reset nor the state load may dump the registers a second time.
    EXPECT_THAT(clipped(std::span(writes), registers_dumped),
                ElementsAre(FieldsAre(11, 0x40, 1), FieldsAre(13, 0x40, 2), FieldsAre(13, 0x140, 3),
                            FieldsAre(643, 0x40, 4), FieldsAre(644, 0x40, 5)));
}

TEST_F(s98_log, only_the_first_chip_is_logged_however_long_it_plays) {
    fit(soundboard_type::pc9801_26_86);
    opn.write(0x05, 0x0A);
    open();
    for (unsigned i = 0; i < 20000; ++i) {
        opn.write(0x40, i);
        opn_driver{0x088}.write(0x41, i);
    }
    const std::vector<logged_write> writes = play_back();
    // The writes to the second chip would double the count if they were logged too.
    ASSERT_EQ(writes.size(), registers_dumped + 20000);
    EXPECT_THAT(writes, testing::Contains(FieldsAre(0, 0x05, 0x0A)));
    // Values are logged as bytes: 19999 % 256 = 31.
    EXPECT_EQ(writes.back().value, 19999 % 256u);
}

TEST_F(s98_log, a_file_that_cannot_be_created_leaves_it_closed) {
    power_on();
    EXPECT_FALSE(reglog_open(folder.path("missing/log.s98")));
    EXPECT_FALSE(reglog_is_open());
}

}  // namespace
