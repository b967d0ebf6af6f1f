/*
 * Checks the on-screen keyboard: which key lies under a point, what the guest receives, and how
 * the lamps are drawn. Positions in the layout cases are those of the PC-9821 and are moved up for
 * the PC-9801. Presses go through the emulated keyboard, and their codes are read from its ports
 * after letting time pass.
 */
#include "frontend/windows/logic/softkey.h"

#include <set>

#include "tests/frontend/windows/test_picture.h"
#include "tests/harness/machine_test.h"

namespace {

constexpr int rise = is_pc9821 ? 0 : 4;  // the PC-9801's keyboard has less room above its keys
constexpr int nothing = -1;

int code_at(int x, int y) {
    // On the PC-9801 a listed y of 10 is looked up at 6.
    const std::optional<uint8_t> code = softkey_hit({x, y - rise});
    return code ? *code : nothing;
}

class soft_keyboard : public machine_test {
protected:
    static std::vector<int> received() {
        std::vector<int> codes;
        // Polls eight times, a millisecond apart, since codes arrive one after another; bit 1 of
        // the status says that one is ready.
        for (int i = 0; i < 8; ++i) {
            pass_clocks(pccore_config.cpu_clock_hz / 1000);
            if (ioport_in8(0x43) & 2) codes.push_back(ioport_in8(0x41));
        }
        return codes;
    }
};

}  // namespace

// Many points come in pairs on either side of an edge, such as x = 124 and 125. Code 0x1C appears
// on two keys, and the larger one is wider in its upper row: at y = 36 it starts by x = 194, at y
// = 50 only at 198.
TEST(softkey_layout, keys_end_where_they_should) {
    const struct {
        int x, y, code;
    } cases[] = {
        {1, 10, nothing},
        {2, 6, 0x60},
        {2, 5, nothing},
        {16, 10, nothing},
        {124, 19, 0x66},
        {125, 19, nothing},
        {304, 10, 0x56},
        {2, 20, 0x00},
        {19, 22, 0x01},
        {200, 35, 0x0D},
        {201, 35, 0x0E},
        {194, 36, 0x1C},
        {197, 50, 0x28},
        {198, 50, 0x1C},
        {15, 50, 0x74},
        {16, 50, 0xF1},
        {189, 64, 0x33},
        {78, 78, 0x34},
        {14, 78, nothing},
        {245, 50, 0x3A},
        {246, 50, nothing},
        {232, 36, 0x37},
        {305, 91, 0x1C},
        {306, 91, nothing},
        {305, 92, nothing},
        {190, 64, is_pc9821 ? 0x7D : 0x70},
        {29, 78, is_pc9821 ? 0x77 : 0xF2},
        {204, 78, is_pc9821 ? 0x79 : nothing},
    };
    for (const auto& [x, y, code] : cases) EXPECT_EQ(code_at(x, y), code) << x << ", " << y;
}

TEST(softkey_layout, every_key_of_the_keyboard_is_there) {
    std::set<int> expected{nothing, 0x70, 0xF1, 0xF2, 0x73, 0x74};
    for (int code = 0; code <= 0x6B; ++code) {
        if (code <= 0x56 || code >= 0x60) expected.insert(code);
    }
    if (is_pc9821) expected.insert({0x77, 0x78, 0x79, 0x7D});

    std::set<int> found;
    // The steps of 7 pixels are small enough to land on each key at least once; gaps and margins
    // supply the entry for nothing.
    for (int y = 0; y < 94; y += 7) {
        for (int x = 0; x < 308; x += 7) found.insert(code_at(x, y));
    }
    EXPECT_EQ(found, expected);
}

TEST_F(soft_keyboard, holds_one_key_at_a_time_and_caps_stays_down) {
    power_on();
    // Empties the keyboard of whatever it sent at the start.
    received();
    softkey_press({35, 55 - rise});
    // Pressing a second key first releases the one held, hence 0x9D, which is 0x1D with bit 7 set.
    // The final release sends nothing for caps, so its lamp stays lit.
    softkey_press({20, 55 - rise});
    softkey_release();
    EXPECT_THAT(received(), testing::ElementsAre(0x1D, 0x9D, 0x71));
    EXPECT_EQ(host.key_lamps, lamp_caps);
}

TEST_F(soft_keyboard, a_change_of_lamps_draws_only_the_lamps) {
    test_picture picture{softkey_picture_size};
    softkey_show_lamps(lamp_kana);
    EXPECT_TRUE(softkey_lamps_changed());
    // The buffer has had no full drawing, so all but the 24 pixels of the lamps must still be
    // untouched. Drawing also clears the mark that the lamps have changed.
    softkey_draw(picture.buffer(), test_picture::convert, false);
    EXPECT_FALSE(softkey_lamps_changed());
    EXPECT_EQ(picture.at(6, 0), softkey_lamp_unlit);
    EXPECT_EQ(picture.at(16, 5), softkey_lamp_lit);
    EXPECT_EQ(std::ranges::count(picture.pixels, test_picture::untouched), std::ssize(picture.pixels) - 24);
}
