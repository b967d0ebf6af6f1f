/*
 * Plays notes through the software synth and measures the rendered sound: its pitch, level, length
 * and sides. open() builds a bank from patches made for the test and replaces the instance, so
 * voices and controllers start afresh; send() and sysex() feed it messages. Time passes only while
 * frames are rendered, which means that play(), pitch() and level() all move envelopes and fades
 * along, and the order of measurements matters.
 */
#include "audio/synth/synth.h"

#include "tests/harness/gf1_patch.h"
#include "tests/harness/machine_test.h"
#include "tests/harness/memory_sound.h"

namespace {

using namespace gf1_mode;
using enum voice_state;
using testing::Each;
using testing::ElementsAre;

constexpr unsigned rate = 44100;
constexpr uint8_t loop16 = sixteen_bits | looping;
// A constant wave turns every gain into a plain output level that can be read from one frame.
const std::vector<int16_t> steady(400, 16384);

struct synth : machine_test {
    synth() { open({patch_sample{}}); }

    // Bank 1 has the patch an octave up; the drum is 1000 frames of it, on the left.
    void open(const std::vector<patch_sample>& samples, const std::string& options = "") {
        folder.write("a.pat", patch_file(samples));
        folder.write("high.pat", patch_file({{.root_frequency = 150'000}}));
        folder.write("drum.pat",
                     patch_file({{.data = sine_samples(500, 50), .rate = 22050, .root_frequency = 440'000}}));
        folder.write("timidity.cfg",
                     "bank 0\n0 a " + options + "\nbank 1\n0 high\ndrumset 0\n69 drum pan=left");
        const auto module = synthbank_create(rate);
        synthbank_load_all(*module);
        instance = synth_open(module, 0);
    }

    void send(uint8_t status, uint8_t data1, uint8_t data2 = 0) {
        synth_short_message(*instance, midi::pack(status, data1, data2));
    }

    void sysex(const byte_vector& message) { synth_sysex(*instance, message); }

    // Ends early when the last voice does.
    recording play(double seconds) {
        recording heard{{rate, {}}, {rate, {}}};
        // synth_render gives at most 512 frames a call, and none when no voice sounds.
        for (size_t left = seconds * rate; left != 0;) {
            const std::span<const mix_frame> frames = synth_render(*instance, left);
            if (frames.empty()) break;
            for (const mix_frame& frame : frames) {
                heard.left.samples.push_back(saturate_s16(frame.left));
                heard.right.samples.push_back(saturate_s16(frame.right));
            }
            left -= frames.size();
        }
        return heard;
    }

    double pitch() { return play(0.5).left.pitch(); }
    int level() { return play(0.01).left.samples.back(); }
    long count(voice_state state) { return std::ranges::count(instance->voices, state, &synth_voice::state); }

    std::unique_ptr<synth_instance> instance;
};

TEST_F(synth, notes_have_their_pitch_and_bend) {
    EXPECT_TRUE(synth_render(*instance, 100).empty());
    send(0x90, 69, 100);
    EXPECT_EQ(synth_render(*instance, 100000).size(), 512u);
    EXPECT_NEAR(pitch(), 440, 0.2);
    send(0xE0, 0x7F, 0x7F);
    EXPECT_NEAR(pitch(), 493.4, 0.3);
    send(0xB0, 6, 30);
    send(0xE0, 0, 0);
    // The bend range of 30 is cut to 24 semitones, so the lowest bend is two octaves down: 440 / 4
    // = 110.
    EXPECT_NEAR(pitch(), 110, 0.2);

    send(0xB0, 100, 1);
    send(0xB0, 6, 1);
    send(0xB0, 126);
    send(0x90, 60, 100);
    send(81, 100);  // running status
    // Data for parameter 1 leaves the bend range alone, so key 81 is still two octaves down: 880 /
    // 4 = 220. Controller 126 allows one note at a time, and the skipped 10 ms hold the fade of
    // the others.
    EXPECT_NEAR(play(0.5).left.part(0.01, 0.5).pitch(), 220, 0.2);
}

TEST_F(synth, a_note_takes_the_sample_of_its_range_or_the_nearest) {
    // The three sound at the pitch of the key, at half of it and at a quarter.
    open({{.high_frequency = 300'000},
          {.root_frequency = 600'000, .low_frequency = 400'000, .high_frequency = 500'000},
          {.root_frequency = 1'200'000, .high_frequency = 0}});
    // Key 69, at 440 Hz, lies in the second sample's range. Key 81, at 880 Hz, lies in none and
    // takes the 600 Hz root, which is 280 away against 320 for the 1200 Hz one. The third sample's
    // own range is empty, so it is chosen only as the nearest.
    for (const auto& [note, hertz] : {std::pair{57, 220}, {69, 220}, {81, 440}, {93, 440}}) {
        send(0xB0, 120);
        play(0.01);
        send(0x90, note, 100);
        EXPECT_NEAR(pitch(), hertz, 0.5) << note;
    }
}

TEST_F(synth, volumes_multiply_and_pan_shares_them_out) {
    open({{.data = steady}}, "amp=100");
    // 127 x 90 x 127 / 128 = 11340; x 127 / 128 x 4 = 45004; x gain / 256 / 16; x 16384 / 8192
    for (const auto& [pan, left, right] :
         {std::tuple{64, 3406, 3406}, {2, 5624, 0}, {126, 0, 5624}, {32, 4834, 1626}}) {
        send(0xB0, 10, pan);
        send(0x90, 60, 127);
        const recording heard = play(0.01);
        // At the outer pans one side has the whole gain of 256: 45004 / 16 = 2812, doubled by the
        // sample to 5624.
        EXPECT_EQ(heard.left.samples.back(), left);
        EXPECT_EQ(heard.right.samples.back(), right);
    }

    // Each step halves what the steps before it have left. Pressure takes the place of the
    // velocity, so key pressure 64 halves 127 and channel pressure 32 halves that 64.
    const std::function<void()> halvings[] = {
        [&] { send(0xB0, 7, 45); },
        [&] { send(0xB0, 11, 64); },
        [&] { send(0xA0, 60, 64); },
        [&] { send(0xD0, 32); },
        [&] {
            sysex({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x40, 0xF7});
        },
        [&] {
            // The data begins at address 03h, so the 20h lands on the master volume at 04h, where
            // it halves the 40h set just before.
            sysex({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x03, 0x00, 0x20, 0x00, 0xF7});
        },
    };
    for (int expected = 4834; const auto& halve : halvings) {
        halve();
        expected /= 2;
        EXPECT_NEAR(level(), expected, expected / 50 + 2);
    }
}

TEST_F(synth, the_loudest_chord_does_not_wrap) {
    open({{.data = std::vector<int16_t>(400, 32767)}}, "amp=400");
    send(0xB0, 7, 127);
    for (int note = 0; note < 24; ++note) send(0x90, 40 + note, 127);
    // A voice's gain stops at 8191. The sum of 786,312 is far beyond 16 bits and must reach the
    // caller uncut.
    EXPECT_EQ(synth_render(*instance, 1)[0].left, int64_t{24} * 8191 * 32767 / 8192);
}

TEST_F(synth, the_pedal_holds_notes_and_the_quietest_is_stolen) {
    send(0xB0, 64, 127);
    for (int note = 0; note < 25; ++note) send(0x90, 40 + note, note == 5 ? 10 : 100);
    EXPECT_EQ(instance->voices[23].note, 63) << "the 25th note is dropped";
    for (const int note : {42, 45, 48}) send(0x90, note, 0);
    EXPECT_EQ(count(sustained), 3);

    send(0x90, 100, 100);
    send(0x90, 101, 100);
    EXPECT_EQ(instance->voices[5].note, 100);
    // Voice 5 went first because of its velocity of 10. Of voices 2 and 8, struck alike, the later
    // one goes, which leaves a single note for the pedal to release.
    EXPECT_EQ(instance->voices[8].note, 101);
    send(0xB0, 64, 0);
    EXPECT_EQ(count(released), 1);
    send(0xB0, 123);
    EXPECT_LT(play(1).left.duration(), 0.05) << "a loop without an envelope is left";
}

TEST_F(synth, a_voice_that_is_cut_fades_in_twenty_frames) {
    open({{.data = steady}});
    send(0x90, 60, 127);
    const int full = level();
    send(0xB0, 120);
    const std::vector<int16_t> tail = play(1).left.samples;
    // This is the tenth of the twenty frames, half way down.
    EXPECT_NEAR(tail[9], full / 2, 4);
    EXPECT_THAT(std::span(tail).subspan(19), Each(0));
    EXPECT_EQ(count(free), 24);
}

TEST_F(synth, the_envelope_holds_until_the_key_is_let_go) {
    // Rate 50h adds 16 x 64 x 352 every 22 frames: 254 levels take 47 steps, or 23 ms.
    open({{.data = steady,
           .envelope_rates = {0x50, 0x50, 0x50, 0x90, 0x90, 0x90},
           .envelope_offsets = {254, 127, 127, 0, 0, 0},
           .modes = loop16 | envelope}});
    send(0x90, 60, 127);
    const sound_track held = play(1).left;
    // The first step falls on frame 0, so the 47th comes at 46 x 22.
    EXPECT_NEAR(std::ranges::max_element(held.samples) - held.samples.begin(), 46 * 22, 1);
    EXPECT_NEAR(held.samples.back(), held.peak() / 4, held.peak() / 200);
    send(0x80, 60);
    // Rate 90h takes away 16 x 8 x 352 = 45056 a step, and 127 x 65536 / 45056 makes 185 steps,
    // the first of them at once.
    EXPECT_NEAR(play(1).left.duration(), 184 * 22.0 / rate, 0.001);
}

TEST_F(synth, tremolo_and_vibrato_swing_at_their_rates) {
    open({{.data = steady, .tremolo = {38, 190, 255}}});
    send(0x90, 60, 127);
    const sound_track swelling = play(2).left;
    // The sample is constant, so the only swing is that of the tremolo: 190 / 38 = 5 a second. Its
    // sweep makes the first fifth of a second much weaker.
    EXPECT_NEAR(swelling.part(1, 2).pitch(), 5, 0.15);
    EXPECT_LT(swelling.part(0, 0.2).level(), swelling.part(1, 2).level() / 4);

    open({{.vibrato = {0, 38, 255}}});  // once a second, by two semitones
    send(0x90, 69, 127);
    const sound_track swaying = play(1).left;
    // The windows lie around the turning points at 0.25 and 0.75 seconds, where two semitones make
    // 494 and 392 Hz; the average over a window stays a little inside.
    EXPECT_NEAR(swaying.part(0.23, 0.29).pitch(), 492, 2);
    EXPECT_NEAR(swaying.part(0.73, 0.79).pitch(), 393, 2);
}

TEST_F(synth, a_voice_never_leaves_its_loop) {
    // At this rate and root, note 69 advances `speed` samples in a frame; a sample's value is its position.
    const auto positions = [&](uint8_t modes, uint32_t start, uint32_t end, uint32_t speed) {
        open({{.data = {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000},
               .loop_start = start,
               .loop_end = end,
               .rate = rate,
               .root_frequency = 440'000 / speed,
               .modes = modes}},
             "amp=400");
        send(0xB0, 7, 127);
        send(0x90, 69, 127);
        std::vector<int> visited;
        // With amp=400 and full volume the gain is 8191 / 8192, so rounding to thousands gives the
        // position back.
        for (const mix_frame& frame : synth_render(*instance, 9))
            visited.push_back((frame.left + 500) / 1000);
        return visited;
    };
    EXPECT_THAT(positions(loop16, 2, 5, 1), ElementsAre(0, 1, 2, 3, 4, 5, 3, 4, 5));
    // A long step is wrapped by the loop's length of 3: (1000 - 2) % 3 = 2, which is position 4.
    // Positions 2 and 5 are the same point, shown as 5.
    EXPECT_THAT(positions(loop16, 2, 5, 1000), ElementsAre(0, 4, 5, 3, 4, 5, 3, 4, 5));
    EXPECT_THAT(positions(loop16 | bidirectional, 2, 5, 1), ElementsAre(0, 1, 2, 3, 4, 5, 4, 3, 2));
    // There and back is 6 samples: (11 - 2) % 6 = 3 is the far end, position 5, and (22 - 2) % 6 =
    // 2 is position 4.
    EXPECT_THAT(positions(loop16 | bidirectional, 2, 5, 11), ElementsAre(0, 5, 4, 3, 2, 3, 4, 5, 4));
    // A loop that is empty or ends before it starts is not used: the sample runs out and its voice
    // is freed.
    for (const uint32_t end : {5, 3}) {
        EXPECT_THAT(positions(loop16, 5, end, 2), ElementsAre(0, 2, 4, 6, 0, 0, 0, 0, 0));
        EXPECT_EQ(count(free), 24);
    }
}

// The sanitizers are the judge.
TEST_F(synth, any_patch_that_loads_can_be_played_with_any_messages) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const byte_vector noise = noise_bytes(2000, seed);
        byte_reader dice(noise);
        // The random shift spreads the values over all magnitudes, and since it is at least 1 they
        // stay within a signed 32-bit number.
        const auto any_size = [&] { return dice.read<uint32_t>() >> (1 + dice.read<uint8_t>() % 31); };
        open({{.loop_start = any_size() % 500,
               .loop_end = any_size() % 500,
               .rate = dice.read<uint16_t>(),
               .root_frequency = any_size(),
               .envelope_rates = dice.read<std::array<uint8_t, 6>>(),
               .envelope_offsets = dice.read<std::array<uint8_t, 6>>(),
               .tremolo = dice.read<std::array<uint8_t, 3>>(),
               .vibrato = dice.read<std::array<uint8_t, 3>>(),
               .modes = dice.read<uint8_t>()}},
             std::array{"amp=400 keep=env", "strip=tail", "note=100 strip=tail"}[seed % 3]);
        for (int round = 0; round < 30; ++round) {
            // The mask clears three bits of the status, which leaves channels 0 and 1, so that the
            // messages often meet on the same notes and controllers.
            for (int count = 0; count < 10; ++count)
                synth_short_message(*instance, dice.read<uint32_t>() & ~0x0E);
            synth_render(*instance, dice.read<uint8_t>());
        }
    }
}

// The patch is a recording of 300 Hz, and says so.
TEST_F(synth, a_drum_sounds_as_recorded_unless_it_has_a_note_or_shares_its_patch) {
    // Key 45 is 110 Hz, which is heard only when a second drum uses the patch. Bank 0 also plays
    // patch a in every case, and that does not count as sharing.
    const std::pair<const char*, double> cases[] = {
        {"45 a", 300}, {"45 a keep=loop", 300}, {"45 a note=69", 440}, {"45 a\n47 a", 110}};
    for (const auto& [lines, hz] : cases) {
        open({{.data = sine_samples(6000, 100)}}, std::string("\ndrumset 0\n") + lines);
        send(0x99, 45, 127);
        EXPECT_NEAR(play(0.1).left.pitch(), hz, 1) << lines;
    }
}

TEST_F(synth, drums_and_banks_follow_gs) {
    const auto gs = [&](uint8_t block, uint8_t address, uint8_t value) {
        sysex({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, block, address, value, 0x00, 0xF7});
    };
    const auto pitch_in_bank_1 = [&] {
        send(0xB0, 0, 1);
        send(0xC0, 0);
        send(0x90, 69, 127);
        return play(0.2).left.part(0.01, 0.2).pitch();
    };
    const auto is_drums = [&](uint8_t channel) {
        send(0x90 | channel, 69, 127);
        const recording heard = play(0.1);
        return heard.right.peak() == 0 && std::lround(heard.left.duration() * rate) == 1000;
    };

    EXPECT_TRUE(is_drums(9));
    // Bank select has no effect before the GS reset: bank 1 would sound at 880.
    EXPECT_NEAR(pitch_in_bank_1(), 440, 1);
    gs(0x00, 0x7F, 0);
    EXPECT_EQ(count(free), 24);
    EXPECT_NEAR(pitch_in_bank_1(), 880, 1);
    sysex({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    // Block 1Ah is channel 10, counted from 0, and block 11h is channel 0.
    gs(0x1A, 0x15, 1);
    EXPECT_TRUE(is_drums(10));
    gs(0x11, 0x15, 2);
    EXPECT_TRUE(is_drums(0));
    send(0xB0, 7, 0);
    // Controller 121 brings the volume back from 0; without it there would be no pitch to measure.
    send(0xB0, 121);
    EXPECT_NEAR(pitch_in_bank_1(), 440, 1);
}

}  // namespace
