// The synthesiser's patches and their configuration, and any MIDI played on them.
#include "audio/synth/synth.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/harness/gf1_patch.h"

namespace {

patch_sample chosen_sample(fuzz_input& input) {
    patch_sample sample;
    // Flipping bits makes a zero byte keep the sample's default modes.
    sample.modes ^= input.byte();
    for (uint32_t* field : {&sample.loop_start, &sample.loop_end, &sample.root_frequency}) {
        if (input.flag()) *field = input.number();
    }
    if (input.flag()) sample.rate = input.number();
    // Near the end of the input fewer bytes than asked may come, and the rest of the field then
    // keeps its default.
    const auto fill = [&](byte_span field) { std::ranges::copy(input.bytes(field.size()), field.begin()); };
    fill(sample.envelope_rates);
    fill(sample.envelope_offsets);
    fill(sample.tremolo);
    fill(sample.vibrato);
    return sample;
}

void play(fuzz_input& input, synth_instance& synth) {
    constexpr uint8_t gs_header[] = {midi::exclusive, 0x41, 0x10, 0x42, 0x12, 0x40};
    const uint8_t kind =
        input.one_of({midi::note_on, midi::note_on, midi::note_off, midi::control_change,
                      midi::program_change, midi::pitch_bend, midi::key_pressure, midi::exclusive});
    if (kind == midi::exclusive) {
        // Takes 0 to 6 bytes of the header, so some messages are cut within it and some lack even
        // their first byte. Up to 7 free bytes and the end mark follow.
        byte_vector message(gs_header, gs_header + input.byte() % (std::size(gs_header) + 1));
        append_bytes(message, input.bytes(input.byte() % 8));
        message.push_back(midi::end_of_exclusive);
        return synth_sysex(synth, message);
    }
    const uint8_t status = kind | input.one_of<unsigned>({0, 0, 1, midi::drum_channel});
    // Packs the message with the status lowest and both data bytes held to 7 bits: note on 0x90
    // with the word 0x643C gives 0x643C90, note 60 at velocity 100.
    synth_short_message(synth, status | (input.word() & make_word(midi::data_mask, midi::data_mask)) << 8);
    synth_render(synth, input.one_of({0, 1, 50, 512}));
}

void run(fuzz_input& input) {
    const temp_folder& folder = program_folder();
    // This file stays well-formed, so a damaged timidity.cfg can still pull in a good one. The
    // folder outlives each input, so all three files are written anew before the bank loads.
    folder.write("other.cfg", "bank 0\n0 a\ndrumset 0\n36 a\n");
    folder.write("timidity.cfg", input.piece());
    const unsigned rate = input.one_of({22050, 11025, 44100});
    // Initialisers in braces are evaluated from left to right, so the two samples take their bytes
    // in a fixed order and an input replays the same way.
    folder.write("a.pat", input.damaged(patch_file({chosen_sample(input), chosen_sample(input)})));

    const std::shared_ptr<synth_module> module = synthbank_create(rate);
    synthbank_load_all(*module);
    // 512 is also the longest stretch that play renders at once.
    const std::unique_ptr<synth_instance> synth = synth_open(module, 512);
    for (int steps = 0; input.has_more() && steps < 100; ++steps) play(input, *synth);
}

seed_list seeds() {
    constexpr std::string_view configurations[] = {
        "source other.cfg",
        "dir ${basedir} a.zip#\nbank 0\n0 a amp=400 pan=left keep=env strip=tail\n1 \"a.pat\" note=60 pan=-5 "
        "#",
        "source other.cfg timidity.cfg\ndrumset 0\n0 a keep=loop keep=env pan=center\n127 a strip=loop "
        "strip=env",
    };
    seed_list all;
    for (const std::string_view text : configurations) {
        // Zeros after the text choose the first rate, 22050, and leave the loop points and root
        // frequency of a sample alone. Without them, noise decides these too.
        for (const size_t sound_fields : {0, 48}) {
            // One byte holds the length that piece() reads, so a configuration must stay below 256
            // characters.
            byte_vector& seed = all.emplace_back(seed_of({low_byte(text.size())}, text));
            seed.resize(seed.size() + sound_fields);
            append_bytes(seed, noise_bytes(500, all.size()));
        }
    }
    return all;
}

const fuzz_subject subject("patches", run, seeds);

}  // namespace
