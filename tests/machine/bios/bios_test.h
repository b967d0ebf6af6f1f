// A machine that has been through its BIOS, on which a test makes BIOS calls as a program does.
#pragma once

#include "cpu/cpu.h"
#include "machine/board/input/keystat.h"
#include "storage/drive_manager.h"
#include "tests/harness/disk_images.h"
#include "tests/harness/machine_test.h"

// DS and ES are the guest segment.
struct registers {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    bool carry = false;

    uint8_t ah() const { return high_byte(ax); }
    bool operator==(const registers&) const = default;
};

// Free memory in the guest segment.
inline constexpr uint16_t buffer = 0x4000;

inline byte_vector memory_at(uint32_t address, size_t size) {
    byte_vector bytes(size);
    phys_read_block(address, bytes);
    return bytes;
}

inline byte_vector buffer_bytes(size_t size, uint16_t offset = buffer) {
    return memory_at(guest_address + offset, size);
}

inline void fill_buffer(const byte_vector& bytes, uint16_t offset = buffer) {
    phys_write_block(guest_address + offset, bytes);
}

// Noise that starts with a program: CLI, and HLT for ever.
inline byte_vector bootable_noise(size_t size, uint32_t seed = 1) {
    byte_vector contents = noise_bytes(size, seed);
    std::ranges::copy(std::array{0xFA, 0xF4, 0xEB, 0xFD}, contents.begin());
    return contents;
}

class bios_test : public machine_test {
protected:
    static bool run_until(auto condition, unsigned max_frames = 200) {
        while (!condition() && max_frames-- > 0) run_frames(1);
        return condition();
    }

    static bool asks_for_a_disk() { return phys_read16(0xA07AC) == 0x3705; }

    // Without the test firmware and without a floppy.
    void start() {
        machine_config.ITF_WORK = false;
        power_on();
        ASSERT_TRUE(run_until([] { return asks_for_a_disk() || guest::cs == 0x1FC0; }));
    }

    std::string insert(std::string_view name, const byte_vector& image, unsigned drive = 0) {
        const std::string path = folder.write(name, image);
        drivemgr_insert_floppy(drive, path);
        return path;
    }

    static void type(std::initializer_list<uint8_t> codes) {
        for (const uint8_t code : codes) keystat_host_key(code);
        run_frames(2);
    }

    static void tap(std::initializer_list<uint8_t> keys) {
        for (const uint8_t key : keys) type({key, uint8_t(key | key_released)});
    }

    static void begin_call(uint8_t interrupt, const registers& in) {
        load_code(byte_vector{0xFB, 0xCD, interrupt, 0xF4, 0xEB, 0xFD});  // STI, INT, and HLT for ever
        std::tie(guest::ax, guest::bx, guest::cx, guest::dx, guest::si, guest::di, guest::bp) =
            std::tie(in.ax, in.bx, in.cx, in.dx, in.si, in.di, in.bp);
        cpu_set_flags(flag_cf, in.carry);
    }

    static bool has_returned() { return guest::cs == guest_segment && guest::ip >= 3; }

    static registers end_call() {
        using namespace guest;
        EXPECT_TRUE(run_until(has_returned));
        EXPECT_EQ(std::tuple(ds, es, ss, sp),
                  std::tuple(guest_segment, guest_segment, guest_segment, 0xFFFE));
        return {ax, bx, cx, dx, si, di, bp, bool(cpu_flags() & flag_cf)};
    }

    static registers call(uint8_t interrupt, const registers& in) {
        begin_call(interrupt, in);
        return end_call();
    }

    // A row of the text screen, without the spaces around it.
    static std::string text_row(unsigned row) {
        std::string text;
        for (unsigned column = 0; column < 80; ++column) text += phys_read8(0xA0000 + row * 160 + column * 2);
        text.erase(text.find_last_not_of(' ') + 1);
        return text.erase(0, text.find_first_not_of(' '));
    }

    // The colour of a dot of the first page.
    static unsigned pixel(unsigned x, unsigned y) {
        unsigned colour = 0;
        for (const uint32_t plane : {mem::plane_e, mem::plane_g, mem::plane_r, mem::plane_b})
            colour = colour << 1 | bit_is_set(machine_memory[plane + y * 80 + x / 8], 7 - x % 8);
        return colour;
    }

    // A run of dots as hexadecimal digits, with '.' for 0.
    static std::string pixels(unsigned x, unsigned y, unsigned count) {
        std::string digits;
        while (count-- > 0) digits += ".123456789ABCDEF"[pixel(x++, y)];
        return digits;
    }
};
