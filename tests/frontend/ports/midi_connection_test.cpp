/*
 * Follows MIDI data from the guest's MPU to the host and back. The fixture answers the port's
 * connect call with a connection whose output goes into two lists, so the tests write bytes to the
 * link and look at the short and long messages that come out; they also cover resets, saved states
 * and the input queue. The second fixture connects the built-in synthesizer instead, with a patch
 * made for the test, and judges the recorded sound by its pitch and timing.
 */
#include "frontend/host/ports/logic/midi_connection.h"

#include "audio/midi/mpu98ii.h"
#include "frontend/host/ports/logic/synth_output.h"
#include "machine/system/statefile.h"
#include "tests/harness/gf1_patch.h"
#include "tests/harness/machine_test.h"
#include "tests/harness/memory_sound.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct midi_port : machine_test {
    midi_port() {
        // Runs when the link connects, so a module name set before that takes effect.
        host.port(port_slot::mpu98).connect = [this] {
            const auto send_short = [this](uint32_t message) { shorts.push_back(message); };
            const auto send_long = [this](byte_view bytes) {
                longs.emplace_back(bytes.begin(), bytes.end());
            };
            return midi_connection_create({send_short, send_long}, input, module_name);
        };
    }
    // The link is global and its connection calls back into this object, so it has to go first.
    ~midi_port() { link.release(); }

    // Gives what each write returned.
    std::vector<unsigned> write(const byte_vector& bytes) {
        std::vector<unsigned> lengths;
        for (const uint8_t byte : bytes) lengths.push_back(link.write(byte));
        return lengths;
    }

    comm_link& link = mpu98ii_link;
    std::string module_name;
    std::shared_ptr<midi_input_queue> input = std::make_shared<midi_input_queue>();
    std::vector<uint32_t> shorts;
    std::vector<byte_vector> longs;
};

TEST_F(midi_port, bytes_become_messages) {
    // Data without a status byte runs under 80h. F8h is counted as a message of its own inside the
    // note, which continues. C0h comes where the second data byte is due, so it is taken as data
    // with its top bit cleared, 40h.
    EXPECT_THAT(write({0x3C, 0x00, 0x91, 0xF8, 0x3C, 0xC0, 0x3E, 0x41}), ElementsAre(0, 3, 0, 1, 0, 3, 0, 3));
    EXPECT_THAT(write({0xC2, 0x05, 0x06, 0xF7, 0xF9}), ElementsAre(0, 2, 2, 1, 1));
    // System messages are complete after 3, 2, 1 and 2 bytes, but none of them is passed on.
    EXPECT_THAT(write({0xF2, 1, 2, 0xF3, 1, 0xF5, 0xF1, 0x10}), ElementsAre(0, 0, 3, 0, 2, 1, 0, 2));
    // FEh does not become part of the exclusive message around it. F1h, a two-byte message above,
    // starts a long one when 7Eh follows.
    EXPECT_THAT(write({0xF0, 0x41, 0xFE, 0xF7, 0xF1, 0x7E, 0xF7}), ElementsAre(0, 0, 1, 3, 0, 0, 3));
    // The status byte is the lowest: 91 3C 40 is 403C91h.
    EXPECT_THAT(shorts, ElementsAre(0x003C80, 0x403C91, 0x413E91, 0x05C2, 0x06C2));
    EXPECT_THAT(longs, ElementsAre(byte_vector{0xF0, 0x41, 0xF7}, byte_vector{0xF1, 0x7E, 0xF7}));
}

TEST_F(midi_port, nothing_of_an_overlong_exclusive_message_is_played) {
    // The longest that fits, one byte more, and one without an end, which the next note's status
    // byte breaks off. The notes must get through in each case.
    for (const size_t length : {1024, 1025, 3000}) {
        byte_vector message(length, 0x40);
        message.front() = 0xF0;
        message.back() = length == 3000 ? 0x40 : 0xF7;
        write(message);
        write({0x90, 0x3C, 0x7F});
    }
    EXPECT_THAT(longs, ElementsAre(testing::SizeIs(1024)));
    EXPECT_THAT(shorts, ElementsAre(0x7F3C90, 0x7F3C90, 0x7F3C90));
}

TEST_F(midi_port, a_reset_suits_the_module_and_a_release_ends_the_notes) {
    for (const auto& [name, model] :
         {std::pair{"sc88", 0x42}, {"CM-500(LA)", 0x16}, {"XG", 0x4C}, {"other", 0}}) {
        module_name = name;
        link.open();
        mpu98ii_all_notes_off();
        link.release();
        // The fourth byte of the reset is the module's model number; an unknown module gets no
        // reset, hence 0.
        EXPECT_EQ(longs.empty() ? 0 : longs[0][3], model) << name;
        EXPECT_EQ(shorts.size(), 32u);
        // BF 7B 00, "all notes off" on the last of the 16 channels.
        EXPECT_EQ(shorts.back(), 0x007BBFu);
        shorts.clear();
        longs.clear();
    }
}

TEST_F(midi_port, a_state_load_tells_the_module_what_it_had_been_told) {
    power_on();
    bool enabled = true;
    link.open();
    link.message(comm_message::set_map_file, folder.write("map", "0 6 50").data());
    // The map counts programs from 1: 6 becomes 50, so the program change to 5 written below is
    // sent as 49, 31h.
    link.message(comm_message::set_map_enabled, &enabled);
    write({0xC1, 5, 0xB1, 32, 8, 7, 99, 2, 1, 0xE1, 1, 2, 0xB2, 64, 127, 0x7B, 0});
    ASSERT_EQ(statefile_save(folder.path("state")), statefile_ok);

    power_on();
    shorts.clear();
    ASSERT_EQ(statefile_load(folder.path("state")), statefile_ok);
    // The pedal on channel 2, controller 40h, comes back as 0 although 127 was written, because
    // 7Bh followed it.
    EXPECT_THAT(shorts, ElementsAre(0x0201E1, 0x0800B1, 0x6307B1, 0x31C1,  // then what "all notes off" left
                                    0xD2, 0x4000E2, 0x01B2, 0x7F0BB2, 0x40B2, 0x41B2, 0x42B2, 0x43B2));

    byte_vector blob;
    link.message(comm_message::save_state, &blob);
    // The length has to be given, as the text contains zeros. The first four bytes are 210h = 528,
    // so the 527 below are one short and must be refused.
    EXPECT_EQ(text_of_bytes(blob).substr(0, 8), std::string_view("\x10\2\0\0MIDI", 8));
    byte_view cut = std::span(blob).first(527);
    EXPECT_FALSE(link.message(comm_message::load_state, &cut));
}

TEST_F(midi_port, input_keeps_channel_and_exclusive_messages) {
    // F8h is dropped, and C0h has one data byte, so the 77h is left out: five bytes are queued. Of
    // the 2000 that follow, the 1019 that fill up 1024 are kept.
    for (const uint32_t message : {0x403C90, 0xF8, 0x7705C0}) midi_queue_short(*input, message);
    midi_queue_long(*input, byte_vector(2000, 0x11));
    link.open();
    byte_vector read;
    for (uint8_t byte; link.read(byte);) read.push_back(byte);
    EXPECT_EQ(read.size(), 1024u);
    EXPECT_THAT(std::span(read).first(6), ElementsAre(0x90, 0x3C, 0x40, 0xC0, 0x05, 0x11));
}

struct built_in_synth : machine_test {
    built_in_synth() {
        folder.write("sine.pat", patch_file());
        folder.write("timidity.cfg", "bank 0\n0 sine");
        // Everything is made at connection time, so the instruments take the sound rate that is in
        // force by then.
        host.port(port_slot::mpu98).connect = [] {
            const auto instruments = synthbank_create(sound_host.rate);
            synthbank_load_all(*instruments);
            return midi_connection_create(*synth_output_open(instruments), nullptr, "GM");
        };
        machine_config.SampleHz = 44100;
        power_on();
    }
};

TEST_F(built_in_synth, a_guest_plays_a_track_on_time_and_in_tune) {
    load_guest("midi/mpu_track");
    const sound_track heard = record_while([] { EXPECT_TRUE(run_until_finished()); }).left;
    const auto first_sound = std::ranges::find_if(heard.samples, [](int16_t sample) { return sample != 0; });
    // Samples before the first sound, divided by the rate, give its time in seconds.
    EXPECT_NEAR((first_sound - heard.samples.begin()) / 44100.0, 0.205, 0.001);
    // The parts keep clear of the note's start and of the change near 0.5 s, where two pitches
    // could mix.
    EXPECT_NEAR(heard.part(0.21, 0.50).pitch(), 440, 0.2);
    EXPECT_NEAR(heard.part(0.51, 0.80).pitch(), 392, 0.2);
    EXPECT_NEAR(heard.duration(), 0.81, 0.005);
}

TEST_F(built_in_synth, a_released_connection_leaves_the_mixer) {
    // The note is still sounding at each release and gets no note-off, and the next write connects
    // anew. Connections left behind would go on playing into the later recordings.
    for (int round = 0; round < 20; ++round) {
        for (const uint8_t byte : {0x90, 69, 127}) mpu98ii_link.write(byte);
        EXPECT_NEAR(record_sound(0.05).left.part(0.01, 0.04).pitch(), 440, 2) << round;
        mpu98ii_link.release();
    }
}

}  // namespace
