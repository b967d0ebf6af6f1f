#pragma once

#include "machine/core/pic.h"
#include "machine/system/pccore.h"
#include "machine/system/statefile.h"
#include "tests/harness/machine_test.h"
#include "tests/harness/memory_sound.h"
#include "tests/harness/sound_driver.h"

inline constexpr unsigned mixing_rates[] = {11025, 22050, 44100};

struct sound_test : machine_test {
    // Starts or resets the machine with a board and a mixing rate.
    void fit(soundboard_type board, unsigned rate = 22050) {
        machine_config.SNDboard = static_cast<uint8_t>(board);
        pccore_sound_rebuild = std::exchange(machine_config.SampleHz, rate) != rate;
        power_on();
    }

    static void extension(bool on) { ioport_out8(0xA460, on); }

    static bool take_request(unsigned line) {
        const bool requested = bit_is_set(make_word(pic.master.irr, pic.slave.irr), line);
        pic_clear_irq(line);
        return requested;
    }

    static void expect_request_after(int64_t clocks, unsigned line) {
        pass_clocks(clocks - 1);
        EXPECT_FALSE(take_request(line));
        pass_clocks(1);
        EXPECT_TRUE(take_request(line));
    }

    // Saves the machine, and loads it into one that has no board.
    void save_and_load() {
        ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);
        fit(soundboard_type::none, machine_config.SampleHz);
        ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    }

    // What is heard once the last change has settled.
    static recording listen(double seconds = 0.2) {
        pass_seconds(0.01);
        return record_sound(seconds);
    }

    const opn_driver opn;
};
