/*
 * Writes small configurations and patch files, loads them into a synth module and checks the
 * parsed entries and the converted samples. configure() stores timidity.cfg, creates the module
 * and loads all its instruments; load() goes one step further and returns the first sample of a
 * single patch. The module owns what these functions return, so a pointer from one load() must not
 * be used after the next.
 */
#include "audio/synth/bank.h"

#include "tests/harness/gf1_patch.h"
#include "tests/harness/machine_test.h"

namespace {

using namespace gf1_mode;
using testing::ElementsAre;

struct synth_bank : machine_test {
    void configure(std::string_view text) {
        folder.write("timidity.cfg", text);
        module = synthbank_create(44100);
        synthbank_load_all(*module);
    }

    const synth_cfg_entry& entry(unsigned slot, unsigned program) {
        // at() throws for a bank or program that is missing, so a lookup cannot add one.
        return module->config.slots.at(slot).at(program);
    }

    // The first sample of a patch, or null when it is refused.
    const synth_sample* load(byte_view patch, const std::string& options = "") {
        folder.write("a.pat", patch);
        configure("bank 0\n0 a " + options);
        const synth_instrument* const instrument = synthbank_find(*module, 0, 0);
        return instrument ? &instrument->samples[0] : nullptr;
    }

    const synth_sample* load(const patch_sample& sample, const std::string& options = "") {
        return load(patch_file({sample}), options);
    }

    std::shared_ptr<synth_module> module;
};

TEST_F(synth_bank, instrument_lines_take_their_options) {
    // No timidity.cfg has been written at this point.
    EXPECT_EQ(synthbank_create(44100), nullptr);
    configure(
        "5 before_any_bank\n"
        "BANK 1\nbank 128\n"
        "0 \"grand #1\" AMP=120 pan=-100 note=200 strip=tail# amp=5\n"
        "1 b amp=500 pan=0 note=+60 keep=env\n"
        "128 c\n"
        "drumset 0\n35 kick pan=right\n36 roll keep=loop\n");
    EXPECT_EQ(module->config.slots.size(), 2u);
    // Bank n has slot 2n and drumset n slot 2n + 1. Bank 128 and program 128 are out of range, and
    // the lines after the refused bank still go to bank 1.
    EXPECT_EQ(module->config.slots[2].size(), 2u);

    const auto fields = [&](unsigned slot, unsigned program) {
        const synth_cfg_entry& e = entry(slot, program);
        return std::tuple(e.name, e.amplification.value_or(-1), +e.pan.value_or(255), +e.note.value_or(255),
                          e.envelope, e.strip_loop, e.strip_tail);
    };
    using enum envelope_choice;
    // Here -1 and 255 stand for an option that is not set, as with note=200, which is refused. Pan
    // -100, 0 and right become 0, 64 and 127, and an amp of 500 is cut to 400.
    EXPECT_THAT(fields(2, 0), testing::FieldsAre("grand #1", 120, 0, 255, automatic, false, true));
    EXPECT_THAT(fields(2, 1), testing::FieldsAre("b", 400, 64, 60, keep, false, false));
    EXPECT_THAT(fields(1, 35), testing::FieldsAre("kick", -1, 127, 255, strip, true, false));
    EXPECT_THAT(fields(1, 36), testing::FieldsAre("roll", -1, 255, 255, strip, false, false));
}

TEST_F(synth_bank, the_last_folder_named_is_searched_first) {
    for (uint16_t rate = 1000; const char* const path : {"x.pat", "a/x.pat", "b/x.pat", "a/y.pat", "y.pat"})
        folder.write(path, patch_file({{.rate = rate++}}));
    configure(
        "dir ${BaseDir}/a\ndir ${basedir}/b ${basedir}/a\nbank 0\n0 x.abc\n1 y\n2 missing\nbank 3\n1 x");
    // The sample rate tells which file was found: 1002 is b/x.pat and 1003 is a/y.pat. Naming a
    // once more does not put it in front of b.
    EXPECT_EQ(synthbank_find(*module, 0, 0)->samples[0].sample_rate, 1002u);
    EXPECT_EQ(synthbank_find(*module, 0, 1)->samples[0].sample_rate, 1003u);
    EXPECT_EQ(synthbank_find(*module, 0, 2), nullptr);
    // Slot 6 is bank 3, which has no program 0, so bank 0 steps in.
    EXPECT_EQ(synthbank_find(*module, 6, 0), synthbank_find(*module, 0, 0));
}

TEST_F(synth_bank, sourcing_stops_at_circles_and_at_sixteen_files) {
    for (int level = 2; level <= 17; ++level) {
        const std::string number = std::to_string(level);
        folder.write(number, "bank 1\n" + number + " a\nsource " + number + " timidity.cfg " + number + " " +
                                 number + " " + std::to_string(level + 1));
    }
    configure("bank 0\nsource 2\n0 own");
    // timidity.cfg counts as the first file, which makes file 16 the sixteenth; file 17 is not
    // read.
    EXPECT_EQ(module->config.slots[2].rbegin()->first, 16u);
    // The sourced files chose bank 1, but the line after them still goes to bank 0 of the outer
    // file.
    EXPECT_EQ(entry(0, 0).name, "own");
}

TEST_F(synth_bank, a_file_that_sources_itself_under_many_names_comes_to_an_end) {
    std::string text = "bank 0\n0 own\nsource";
    // A check that compared only the names would take these fifteen for different files, and
    // fifteen branches at each of sixteen levels would practically never end.
    for (size_t slashes = 1; slashes <= 15; ++slashes)
        text += " ." + std::string(slashes, '/') + "timidity.cfg";
    configure(text);
    EXPECT_EQ(entry(0, 0).name, "own");
}

TEST_F(synth_bank, samples_are_converted_for_playing) {
    const synth_sample* sample = load({.data = {0x80, 0x90, 0x70},
                                       .loop_start = 1,
                                       .loop_end = 9,
                                       .envelope_rates = {0x3F, 0xC1},
                                       .modes = is_unsigned | reverse});
    // The byte fills both halves of the word and the sign bit is flipped: 90h becomes 9090h, then
    // 1090h. The order is reversed and a zero is added at the end.
    EXPECT_THAT(sample->data, ElementsAre(-0x0F90, 0x1090, 0x0080, 0));
    // The loop end of 9 is cut to the length of 3, and reversing turns 1 to 3 into 0 to 2.
    // Positions have 12 fractional bits.
    EXPECT_EQ(std::pair(sample->loop_start, sample->loop_end), std::pair(0, 2 << 12));
    EXPECT_EQ(sample->modes & (looping | reverse), looping);
    EXPECT_EQ(sample->volume, 512);
    EXPECT_EQ(sample->pan, 60);
    // The top two bits of a rate choose its factor, 512 for 0 down to 1 for 3, and the lower six
    // are multiplied by it.
    EXPECT_THAT(sample->envelope_rates, ElementsAre(63 * 512 * 352, 352, 0, 0, 0, 0));

    EXPECT_EQ(load(patch_sample{}, "strip=tail")->length, 300 << 12);

    // At a fixed pitch, one and a half times as long
    sample = load({.data = {100, 300, -200}, .rate = 29400, .root_frequency = 440'000}, "note=69 strip=loop");
    // Note 69 is the root's own 440 Hz, so only the rates matter: 44100 / 29400 = 1.5. The rate of
    // 0 afterwards marks a sample that is already at its pitch.
    EXPECT_THAT(sample->data, ElementsAre(100, 200, 300, -200, -100, 0));
    EXPECT_EQ(sample->sample_rate, 0u);

    // Too long or too short at that pitch
    EXPECT_EQ(load({.rate = 1, .root_frequency = INT32_MAX}, "note=0 strip=loop")->length, 400 << 12);
    EXPECT_EQ(load({.root_frequency = 1}, "note=127 strip=loop")->length, 400 << 12);
}

TEST_F(synth_bank, an_envelope_is_kept_where_it_is_of_use) {
    constexpr uint8_t full = looping | envelope;
    const std::tuple<patch_sample, const char*, uint8_t> cases[] = {
        {{.modes = full}, "", full | sustain},
        {{.modes = full}, "strip=env", looping | sustain},
        {{.modes = full}, "strip=loop", 0},
        {{.modes = sustain | envelope}, "keep=env", sustain | envelope},
        {{.envelope_rates = {63, 63, 63, 63, 63, 63}, .modes = full}, "", looping | sustain},
        {{.envelope_offsets = {0, 0, 0, 0, 0, 100}, .modes = full}, "", looping | sustain},
    };
    for (const auto& [sample, options, modes] : cases)
        EXPECT_EQ(load(sample, options)->modes, modes) << options;
}

TEST_F(synth_bank, damaged_patches_are_refused) {
    constexpr size_t sample = patch_header_size;
    const std::pair<size_t, uint32_t> damages[] = {
        {8, 0x30303200},  // the version
        {82, 2},          // instruments
        {198, 0},         // samples
        {198, 2},
        {sample + 8, 0},  // the length
        {sample + 8, 0xFFFFFFFF},
        {sample + 12, 0x100000},  // the loop
        {sample + 16, 0x80000000},
        {sample + 20, 0},  // the rate
        {sample + 30, 0},  // the root frequency
    };
    for (const auto& [offset, value] : damages) {
        byte_vector file = patch_file();
        // Four bytes are overwritten in an otherwise good file, so each refusal comes from this
        // one damage.
        write_le<uint32_t>(file, offset, value);
        EXPECT_EQ(load(file), nullptr) << offset;
    }
}

}  // namespace
