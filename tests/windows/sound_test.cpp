// What comes out of the sound server.
#include <cstdlib>
#include <optional>
#include <span>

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

std::vector<int16_t> recorded_samples() {
    const byte_vector recording = read_file(std::getenv("VKZ_RECORDING"));
    std::vector<int16_t> samples;
    for (byte_reader reader(recording); reader.left() >= sizeof(int16_t);)
        samples.push_back(reader.read<int16_t>());
    return samples;
}

// The stretches louder than a whisper, each ended by 20 ms of quiet; one still sounding is left out.
std::vector<std::span<const int16_t>> sounds_in(std::span<const int16_t> samples) {
    constexpr int threshold = 150;
    constexpr size_t quiet = recording_rate / 50;
    std::vector<std::span<const int16_t>> sounds;
    std::optional<size_t> start;
    size_t last_loud = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > threshold) {
            if (!start) start = i;
            last_loud = i;
        } else if (start && i - last_loud > quiet) {
            sounds.push_back(samples.subspan(*start, last_loud + 1 - *start));
            start.reset();
        }
    }
    return sounds;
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

// A move of many cylinders plays the long seek sound, 773 samples, in a loop that must repeat it exactly for
// as long as the head moves; a move of one plays the step once. A busy host leaves gaps of its own, so this
// listens until it has heard both whole.
TEST_P(sound, with_sound_the_head_is_heard_stepping_and_seeking) {
    constexpr size_t loop_length = 773;
    ASSERT_TRUE(boot_guest("windows/step_and_seek"));
    const auto repeats_its_loop = [](std::span<const int16_t> sound) {
        if (sound.size() < 3 * recording_rate / 4) return false;
        for (size_t i = 0; i + loop_length < sound.size(); ++i) {
            if (std::abs(sound[i] - sound[i + loop_length]) > 2) return false;
        }
        return true;
    };
    bool stepped = false;
    bool seeked = false;
    EXPECT_TRUE(eventually([&] {
        Sleep(250);
        const std::vector<int16_t> samples = recorded_samples();
        for (const std::span<const int16_t> sound : sounds_in(samples)) {
            stepped |= sound.size() < recording_rate / 10;
            seeked |= repeats_its_loop(sound);
        }
        return stepped && seeked;
    })) << "stepped "
        << stepped << ", seeked " << seeked;
}
