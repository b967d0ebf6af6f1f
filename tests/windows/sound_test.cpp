// What comes out of the sound server.
#include <cstdlib>

#include "tests/harness/gf1_patch.h"
#include "tests/windows/rig/program_test.h"

namespace {

constexpr size_t recording_rate = 44100;

struct steady_tone {
    size_t samples = 0;
    size_t periods = 0;
};

// The longest stretch in which every period of the wave has about the length of one at `hertz`.
steady_tone longest_tone(byte_view recording, size_t hertz) {
    constexpr int threshold = 300;
    steady_tone longest;
    steady_tone current;
    bool high = false;
    size_t length = 0;
    for (byte_reader samples(recording); samples.left() >= sizeof(int16_t); ++length) {
        const int16_t sample = samples.read<int16_t>();
        const bool was_high = high;
        high = sample > (high ? -threshold : threshold);
        if (was_high || !high) continue;
        const bool in_tune = std::abs(static_cast<int>(length - recording_rate / hertz)) <= 3;
        current = in_tune ? steady_tone{current.samples + length, current.periods + 1} : steady_tone{};
        if (current.samples > longest.samples) longest = current;
        length = 0;
    }
    return longest;
}

// A busy host leaves gaps of its own, so this listens until it hears a stretch without any. One of three
// halves of the buffer holds both of its seams, where the program's gaps would be.
void expect_steady_tone(size_t hertz, double seconds = 0.75) {
    steady_tone tone;
    ASSERT_TRUE(eventually([&] {
        Sleep(250);  // the program needs the processor more
        tone = longest_tone(read_file(std::getenv("VKZ_RECORDING")), hertz);
        return tone.samples >= seconds * recording_rate;
    })) << tone.samples;
    EXPECT_NEAR(1.0 * recording_rate * tone.periods / tone.samples, hertz, hertz / 200.0);
}

}  // namespace

using sound = program_test;
INSTANTIATE_TEST_SUITE_P(, sound, both_programs, program_label);

TEST_P(sound, with_sound_the_beep_has_its_pitch_and_no_gaps) {
    ASSERT_TRUE(boot_panel("Seek_Snd=false"));
    type_keys({'B'});
    expect_steady_tone(1000);
}

TEST_P(sound, with_sound_an_fm_note_has_its_pitch_and_no_gaps) {
    ASSERT_TRUE(boot_guest("sound/fm_note", "Seek_Snd=false"));
    expect_steady_tone(441);
}

TEST_P(sound, with_sound_the_built_in_synthesiser_is_heard) {
    folder.write("timidity.cfg", "bank 0\n0 sine");
    folder.write("sine.pat", patch_file());
    ASSERT_TRUE(boot_guest("windows/midi_note", "mpu98map=CORDIALE"));
    expect_steady_tone(440, 0.2);
}

TEST_P(sound, with_sound_mt32sound_is_heard) {
    folder.write("mt32sound.dll", read_file(build_path("tests/windows/mt32sound.dll")));
    ASSERT_TRUE(boot_guest("windows/midi_note", "mpu98map=MT32Sound"));
    expect_steady_tone(441, 0.2);
}
