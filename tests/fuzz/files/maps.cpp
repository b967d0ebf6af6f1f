// The key map and the instrument map, in every text encoding, and what goes through them.
#include "audio/midi/midimap.h"
#include "machine/board/input/keystat.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

void run(fuzz_input& input) {
    static test_machine& machine = fresh_machine();
    machine_config.key_joystick = static_cast<key_joystick_mode>(input.byte() % 4);
    machine_config.locked_keys = input.byte();
    // The keys carry their length in front. The text is read last and takes whatever is left, so
    // it needs none.
    const byte_view keys = input.piece();
    // One text does for both maps: key.txt is in place before keystat_init_tables runs, and
    // midimap_load gets its path.
    const std::string path = machine.folder.write("key.txt", input.rest());

    keystat_init_tables();
    for (const uint8_t key : keys) keystat_host_key(key);
    keystat_resend_held();
    keystat_joystick_bits();
    keystat_mouse_by_keys();
    keystat_release_held_keys();

    midi_program_map map;
    midimap_load(map, path);
    // Each key byte serves again as a channel and a program: 0xF6 is 246, so channel 6 and program
    // 123.
    for (const uint8_t key : keys)
        require(midimap_translate(map, key % midi::channels, key / 2) <= midi::data_mask,
                "a program has 7 bits");
}

seed_list seeds() {
    // The joystick mode, the locked keys, a length of 6 and six keys, in the order in which run
    // reads them.
    const byte_vector keys{0, 0, 6, 0x61, 0x76, 0x71, 0xF6, 0xE1, 0x77};
    const std::string text =
        "COPY = STOP\r\nuserkey1 = CTRL XFER\nCAPS = [0] A\r@1 LA\n@10 RHYTHM\n0 1 5:128\n";
    byte_vector little = seed_of(keys, "\xFF\xFE");
    byte_vector big = seed_of(keys, "\xFE\xFF");
    for (const char c : text) {
        append_le<uint16_t>(little, c);
        // A character shifted up by 8 and written low byte first comes out high byte first: C,
        // 0x43, becomes 00 43.
        append_le<uint16_t>(big, c << 8);
    }
    return {seed_of(keys, text), seed_of(keys, "\xEF\xBB\xBF" + text + "ｶﾅ = 変換"), little, big};
}

const fuzz_subject subject("maps", run, seeds);

}  // namespace
