// Host keys as the keyboard interface delivers them, and the joystick's pad byte.
#include "frontend/logic/hostkey.h"
#include "frontend/logic/joypad.h"
#include "tests/harness/machine_test.h"

namespace {

// The bit of a Windows key message's data that marks an extended key, such as the separate Home
// next to the keypad's.
constexpr uint64_t extended = 1 << 24;

class hostkey : public machine_test {
protected:
    // The configuration is global, so a keyboard chosen here would carry over into later tests.
    ~hostkey() override { frontend_config = {}; }

    static std::vector<int> codes_of_stroke(uint64_t virtual_key, uint64_t data = 0) {
        hostkey_down(virtual_key, data);
        hostkey_up(virtual_key, data);
        std::vector<int> codes;
        // Bit 1 of the status port says that a code is waiting. The clocks give the keyboard time
        // to send the next one; a pause without a code ends the stroke.
        for (pass_clocks(20000); ioport_in8(0x43) & 0x02; pass_clocks(20000))
            codes.push_back(ioport_in8(0x41));
        return codes;
    }
};

}  // namespace

TEST_F(hostkey, strokes_depend_on_the_kind_of_keyboard) {
    using enum host_keyboard;
    // A release is the code with 80h added, as 2Fh and AFh. Where the guest's key needs shift, 70h
    // goes around it. A virtual key above FFh must give nothing, not be cut down to its low byte.
    const struct {
        host_keyboard keyboard;
        uint64_t virtual_key, data;
        std::vector<int> codes;
    } cases[] = {
        {at106, 'M', 0, {0x2F, 0xAF}},
        {at106, 0x69, 0, {0x44, 0xC4}},              // keypad 9
        {at106, 0x24, extended, {0x3E, 0xBE}},       // Home
        {at106, 0x24, 0, {0x70, 0x42, 0xF0, 0xC2}},  // the keypad's Home
        {pc98, 0x24, 0, {0x3E, 0xBE}},
        {us101, 0x0C, 0, {0x70, 0x47, 0xF0, 0xC7}},  // Clear
        {pc98, 0x0C, 0, {}},
        {at106, 0x12, extended, {0x73, 0xF3}},  // the right Alt
        {us101, 0x12, 0, {0x73, 0xF3}},
        {us101, 0x12, extended, {0x72}},  // KANA locks
        {us101, 0x7A, 0, {}},             // F11
        {us101, 0x100 + 'A', 0, {}},
    };
    power_on();
    for (const auto& c : cases) {
        frontend_config.keyboard = c.keyboard;
        EXPECT_EQ(codes_of_stroke(c.virtual_key, c.data), c.codes) << std::hex << c.virtual_key;
    }
}

TEST_F(hostkey, start_up_detects_the_keyboard_and_assigns_the_roll_keys_and_f12) {
    using enum host_keyboard;
    // The subtype matters only while the profile says undetected. A PC-98 keyboard that was
    // detected swaps the roll keys, 36h to 37h, even without the exchange option; one named in the
    // profile does not.
    const struct {
        host_keyboard in_profile;
        bool exchange;
        unsigned subtype;
        host_keyboard settled;
        int page_up;
    } cases[] = {
        {undetected, false, 0x0000, us101, 0x36},
        {undetected, true, 0x0002, at106, 0x37},
        {undetected, false, 0x0D01, pc98, 0x37},
        {pc98, false, 0x0D01, pc98, 0x36},
    };
    power_on();
    for (const auto& c : cases) {
        frontend_config.keyboard = c.in_profile;
        frontend_config.xrollkey = c.exchange;
        hostkey_init(c.subtype);
        EXPECT_EQ(frontend_config.keyboard, c.settled);
        EXPECT_EQ(codes_of_stroke(0x21, extended).at(0), c.page_up);
    }

    EXPECT_THAT(codes_of_stroke(0x7B), testing::IsEmpty());
    hostkey_set_f12(f12_mode::stop);
    EXPECT_THAT(codes_of_stroke(0x7B), testing::ElementsAre(0x60, 0xE0));
}

TEST(joypad, directions_and_assigned_buttons_read_as_zero) {
    // 4000h and C000h still count as centred, and one step beyond is a direction. Left and down
    // clear bits 2 and 1, right and up bits 3 and 0. Button 1, assigned 2, clears bit 7; buttons 0
    // and 2 together, assigned 1 and 7, clear bits 4 to 6; an assignment of 4 clears nothing.
    constexpr std::array<uint8_t, 4> assigned{1, 2, 7, 4};
    EXPECT_EQ(joypad_byte({0x4000, 0xC000, 0b1000}, assigned), 0xFF);
    EXPECT_EQ(joypad_byte({0x3FFF, 0xC001, 0b0010}, assigned), 0b0111'1001);
    EXPECT_EQ(joypad_byte({0xFFFF, 0x0000, 0b0101}, assigned), 0b1000'0110);
}
