// Keyboard, serial line, printer, timer and block move.
#include "machine/board/input/keyboard.h"
#include "machine/board/pit.h"
#include "machine/core/pic.h"
#include "tests/machine/bios/bios_test.h"

namespace {

class bios_services : public bios_test {
    void SetUp() override { start(); }
};

// ---- Keyboard

constexpr uint8_t key_1 = 0x01, key_a = 0x1D, key_z = 0x29;

TEST_F(bios_services, keys_are_translated_by_the_shift_state) {
    const struct {
        std::vector<uint8_t> held;
        uint8_t key;
        uint16_t word;
    } cases[] = {
        {{}, key_a, 0x1D61},         {{key_shift}, key_1, 0x0121},
        {{key_caps}, key_a, 0x1D41}, {{key_caps, key_shift}, key_a, 0x1D61},
        {{key_kana}, key_z, 0x29C2}, {{key_kana, key_caps, key_shift}, key_z, 0x29AF},
        {{key_grph}, key_z, 0x2980}, {{key_ctrl, key_grph}, key_z, 0x291A},
        {{}, 0x62, 0x6200},           // f.1
        {{key_shift}, 0x3E, 0xAE00},  // HOME
        {{}, 0x3A, 0x3A00},           // up
        {{key_ctrl}, key_1, 0},
    };
    for (const auto& [held, key, word] : cases) {
        for (const uint8_t modifier : held) keyboard_send_key(modifier);
        tap({key});
        for (const uint8_t modifier : held) keyboard_send_key(modifier | key_released);
        const registers out = call(0x18, {.ax = 0x0500});
        // BX is zero when no key waits. Mapping that to 0 lets the table also express Ctrl with 1,
        // which must deliver nothing.
        EXPECT_EQ(out.bx ? out.ax : 0, word) << std::hex << word;
    }
    run_frames(1);
    EXPECT_EQ(memory_switch(6), 0) << "no shift key is left in the memory switch";
}

TEST_F(bios_services, the_key_buffer_holds_sixteen_and_a_read_waits_for_a_key) {
    begin_call(0x18, {.ax = 0x0000});
    // With no key in the buffer the read must still be waiting here; the key typed next completes
    // the same call.
    EXPECT_FALSE(run_until(has_returned, 5));
    type({key_shift, key_a});
    EXPECT_EQ(end_call().ax, 0x1D41);
    EXPECT_EQ(call(0x18, {.ax = 0x0200}).ax, 0x0201);
    // Shift and A are still down, as the shift state of 1 above also shows. Key 1Dh is bit 5 of
    // group 3 (3 * 8 + 5), so the group reads 20h.
    EXPECT_EQ(call(0x18, {.ax = 0x0403}).ah(), 0x20);

    // Seventeen keys go in and the last is lost. The peek that follows leaves its key in place,
    // since the reads after it start again from key 1.
    for (uint8_t key = 1; key <= 17; ++key) tap({key});
    EXPECT_EQ(call(0x18, {.ax = 0x0100}), (registers{.ax = 0x0121, .bx = 0x0100}));
    for (uint8_t key = 1; key <= 16; ++key) EXPECT_EQ(call(0x18, {.ax = 0x0000}).ah(), key);
    // On an empty buffer only BH is cleared; AX and BL keep what the caller passed.
    EXPECT_EQ(call(0x18, {.ax = 0x0100, .bx = 0xFFFF}), (registers{.ax = 0x0100, .bx = 0x00FF}));
}

TEST_F(bios_services, stop_and_copy_raise_their_interrupts) {
    fill_buffer({0x46, 0xCF, 0x47, 0xCF});  // INC SI; IRET and INC DI; IRET
    // Each handler counts in a register of its own: SI = 1 stands for one press of 60h and DI = 2
    // for two of 61h. The unchanged AX, CX and DX show that the interrupts disturbed nothing else.
    phys_write32(0x06 * 4, make_dword(buffer, guest_segment));
    phys_write32(0x05 * 4, make_dword(buffer + 2, guest_segment));
    const registers before = call(0x18, {.ax = 0x0100, .cx = 1, .dx = 2});
    tap({0x60, 0x61, 0x61});
    EXPECT_EQ(end_call(), (registers{.ax = before.ax, .cx = 1, .dx = 2, .si = 1, .di = 2}));
}

// ---- RS-232C

class serial_bios : public bios_services {
protected:
    static void open(uint16_t function, uint16_t size) {
        EXPECT_EQ(
            call(0x19, {.ax = uint16_t(function << 8 | 7), .cx = 0x4E37, .dx = size, .di = buffer}).ah(), 0);
    }

    void arrive(std::string_view text) {
        // Replaces whatever the host line still held. The assertion below leaves only this helper,
        // so the calling test carries on after a failure.
        line.to_guest.assign(text.begin(), text.end());
        run_frames(4);
        ASSERT_TRUE(line.to_guest.empty());
    }

    static std::string take(unsigned most = 100) {
        std::string text;
        // Asks for the number of waiting characters before each read, so it stops at an empty
        // buffer as well as after the given maximum. The character comes back in CH.
        while (most-- > 0 && call(0x19, {.ax = 0x0200}).cx > 0)
            text += high_byte(call(0x19, {.ax = 0x0400}).cx);
        return text;
    }

    scripted_port& line = host.port(port_slot::com1);
};

// Nine bytes hold four two-byte cells, so e and f are lost while d stays queued ahead of ghi.
// Those cells follow a 20-byte control block, and the bytes from offset 28, including the odd
// ninth, must remain zero.
TEST_F(serial_bios, input_goes_on_after_an_overflow_and_stays_inside_a_buffer_of_odd_size) {
    open(0, 9);
    EXPECT_EQ(pit[pit_rs232c].count, 16);
    arrive("abcdef");
    EXPECT_EQ(buffer_bytes(4)[3], 0x37 | 0x20);
    EXPECT_EQ(take(3), "abc");
    arrive("ghi");
    EXPECT_EQ(take(), "dghi");
    EXPECT_EQ(buffer_bytes(4, buffer + 20 + 8), byte_vector(4));
}

// The 32 bytes hold 16 characters. Eleven waiting send nothing, and by thirteen XOFF (13h) has
// gone out. Taking nine leaves four and still no XON (11h); the next take leaves three, and XON
// must precede the x.
TEST_F(serial_bios, flow_control_holds_the_sender_between_the_water_marks) {
    open(1, 32);
    arrive("0123456789A");
    EXPECT_EQ(line.from_guest, byte_vector{});
    arrive("BC");
    take(9);
    EXPECT_EQ(line.from_guest, byte_vector{0x13});
    take(1);
    call(0x19, {.ax = 0x0300 | 'x'});
    EXPECT_EQ(line.from_guest, (byte_vector{0x13, 0x11, 'x'}));
}

TEST_F(serial_bios, without_a_control_block_nothing_is_written) {
    // A null control block pointer would lead to address 0, where the interrupt vectors lie, so a
    // stray write would show up in this copy.
    const byte_vector vectors = memory_at(0, 0x100);
    call(0x0C, {});
    EXPECT_EQ(call(0x19, {.ax = 0x0400}).ah(), 1);
    EXPECT_EQ(memory_at(0, 0x100), vectors);
}

// ---- Printer, calendar and timer

TEST_F(bios_services, interrupt_2_returns_when_memory_is_sound) {
    EXPECT_EQ(call(0x02, {.ax = 0x1234}), (registers{.ax = 0x1234}));
}

TEST_F(bios_services, prints_a_byte_and_a_block) {
    fill_buffer({'b', 'c'});
    EXPECT_EQ(call(0x1A, {.ax = 0x1000}).ah(), 1);
    EXPECT_EQ(call(0x1A, {.ax = 0x1100 | 'a'}).ah(), 1);
    // The block call hands back BX just past the last byte printed and CX counted down to zero.
    EXPECT_EQ(call(0x1A, {.ax = 0x3000, .bx = buffer, .cx = 2}), (registers{.bx = buffer + 2}));
    EXPECT_EQ(host.port(port_slot::printer).from_guest, (byte_vector{'a', 'b', 'c'}));
}

TEST_F(bios_services, the_calendar_is_set_and_read) {
    const byte_vector time{0x87, 0xB2, 0x03, 0x12, 0x34, 0x56};
    fill_buffer(time);
    call(0x1C, {.ax = 0x0100, .bx = buffer});
    // Reads into the six bytes after those that were set, so the comparison cannot succeed on the
    // input itself.
    call(0x1C, {.ax = 0x0000, .bx = buffer + 6});
    EXPECT_EQ(buffer_bytes(6, buffer + 6), time);
    EXPECT_EQ(memory_switch(8), 0x87);
}

TEST_F(bios_services, the_interval_timer_calls_once_after_a_second) {
    for (const uint32_t clock : {base_clock_8mhz_family, base_clock_10mhz_family}) {
        machine_config.clk_base = clock;
        // Starts the machine again, because SetUp has already built it with the earlier clock
        // setting.
        start();
        load_guest("bios/interval_timer");
        const uint32_t started = cpu_clock_now();
        ASSERT_TRUE(run_until([] { return guest::bp != 0; }));
        EXPECT_NEAR(double(cpu_clock_now() - started) / pccore_config.cpu_clock_hz, 1.015, 0.015);
        run_frames(120);
        // A further 120 frames, about two seconds, must not bring a second call. The mask 7Dh has
        // bit 0 set, so the timer interrupt is masked again.
        EXPECT_EQ(guest::bp, 1);
        EXPECT_EQ(pic.master.imr, 0x7D);
    }
}

// ---- Block move

TEST_F(bios_services, the_block_move_reaches_extended_memory_within_the_limits) {
    const auto move = [](uint32_t from, uint32_t to, uint16_t limit, const registers& in) {
        phys_write16(guest_address + buffer + 0x10, 0xFFFF);
        // Writes the 24-bit base and, in the top byte, the access byte 93h of the descriptor. The
        // source always gets the full limit; only the destination's limit varies.
        phys_write32(guest_address + buffer + 0x12, from | 0x93000000);
        phys_write16(guest_address + buffer + 0x18, limit);
        phys_write32(guest_address + buffer + 0x1A, to | 0x93000000);
        return !call(0x1F, {.ax = 0x9000, .bx = buffer, .cx = in.cx, .si = in.si, .di = in.di}).carry;
    };
    const byte_vector data = noise_bytes(0x10000);
    phys_write_block(0x30000, data);
    // A count of 0 means 64 KB. The target lies above 1 MB with address bit 20 set, so A20 has to
    // be open during the move and closed again afterwards.
    EXPECT_TRUE(move(0x30000, 0x108000, 0xFFFF, {.cx = 0}));
    EXPECT_FALSE(cpu_a20_is_open());
    EXPECT_TRUE(move(0x108000, 0x50000, 0xFFFF, {.cx = 0xFFF0, .si = 0x10}));
    EXPECT_TRUE(memory_at(0x50000, 0xFFF0) == slice(data, 0x10, 0xFFF0));

    EXPECT_FALSE(move(0x30000, 0x70000, 0x00FF, {.cx = 1, .di = 0x100}));
    EXPECT_FALSE(move(0x30000, 0x70000, 0x00FF, {.cx = 0}));
    // The refused 64 KB move still copied up to its limit: offset FFh holds data and offset 100h
    // is untouched.
    EXPECT_EQ(memory_at(0x700FF, 2), (byte_vector{data[0xFF], 0}));
}

}  // namespace
