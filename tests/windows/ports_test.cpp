// The host's serial ports, and the two outside libraries.
#include "support/strings.h"
#include "tests/windows/rig/program_test.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

struct ports : program_test {
    // Puts a built library into the program's folder. The name there may differ from its own,
    // which one test uses to swap the two.
    void install(const char* library, const char* name) const {
        folder.write(name, read_file(build_path(std::string("tests/windows/") + library)));
    }

    std::string calls() const { return std::string(text_of_bytes(read_file(folder.path("calls.txt")))); }

    [[nodiscard]] bool await_call(const std::string& call) const {
        return eventually([&] { return calls().find(call) != std::string::npos; });
    }

    const std::string card_reset = "11C=00000000 11C=00000080 ";
};
INSTANTIATE_TEST_SUITE_P(, ports, both_programs, program_label);

TEST_P(ports, with_serial_a_guest_echoes_every_byte) {
    const owned_handle<HANDLE, CloseHandle> far_end(
        CreateFileA("COM2", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // These values make ReadFile return at once with whatever has arrived. Otherwise it could
    // block within `receive`, and the time limit would never be looked at.
    COMMTIMEOUTS never_wait{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(far_end.get(), &never_wait));
    const auto receive = [&](size_t count) {
        byte_vector bytes;
        (void)eventually([&] {
            uint8_t buffer[256];
            DWORD length = 0;
            ReadFile(far_end.get(), buffer, sizeof(buffer), &length, nullptr);
            append_bytes(bytes, {buffer, length});
            // May end with more bytes than asked for, or with fewer when time runs out. The
            // callers compare the whole content, so both are noticed.
            return bytes.size() >= count;
        });
        return bytes;
    };

    ASSERT_TRUE(boot_guest("windows/serial_echo", "com1port=1\ncom1para=78\ncom1_bps=9600"));
    // The guest's first byte shows that it is running, so nothing is sent to it before that.
    ASSERT_EQ(receive(1), byte_vector{'!'});
    const byte_vector sent = noise_bytes(500);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(far_end.get(), sent.data(), sent.size(), &written, nullptr));
    EXPECT_EQ(receive(sent.size()), sent);
    EXPECT_TRUE(exit_program());
}

TEST_P(ports, with_serial_a_line_that_takes_no_more_does_not_stop_the_program) {
    ASSERT_TRUE(boot_guest("windows/serial_flood", "com1port=1"));
    Sleep(4000);  // nobody reads COM2, so the cable's few kilobytes fill up
    EXPECT_TRUE(exit_program());
}

TEST_P(ports, with_sound_mt32sound_is_opened_fed_and_closed_in_order) {
    install("mt32sound.dll", "mt32sound.dll");
    ASSERT_TRUE(boot_guest("windows/midi_note", "mpu98map=MT32Sound\nSampleHz=44100"));
    // Without this wait the program could be closed before the guest has played its note.
    ASSERT_TRUE(await_call("90 45 7F "));
    ASSERT_TRUE(exit_program());

    std::string notes_off;
    for (int channel = 0; channel < 16; ++channel) notes_off += str_format("B%X 7B 00 ", channel);
    // The log is compared whole, so it also rules out any "wrong-mix": no block was over 512
    // frames and none was asked for after the close. The sixteen messages "B0 7B 00" to "BF 7B 00"
    // come both after the opening and before the close.
    EXPECT_EQ(calls(), "open(44100,0,0,0,0,0) " + notes_off + "F0 7E 7F 09 01 F7 C0 00 90 45 7F " +
                           notes_off + "close ");
}

TEST_P(ports, the_fm_card_is_reset_and_silenced) {
    install("pcidebug.dll", "pcidebug.dll");
    ASSERT_TRUE(boot_panel("useromeo=true"));
    std::string silence = "100=07 104=3F ";
    for (const int level : {0x4C, 0x4D, 0x4E})
        silence += str_format("100=%02X 104=7F 108=%02X 10C=7F ", level, level);

    command(CMD_RESET);
    ASSERT_TRUE(await_call(silence + card_reset + silence + silence));
    ASSERT_TRUE(exit_program());
    EXPECT_THAT(calls(), StartsWith(card_reset + silence));
    EXPECT_THAT(calls(), EndsWith(card_reset + silence));
    // The library marks a byte written before the two busy reads are over, so the program must
    // have waited each time.
    EXPECT_THAT(calls(), Not(HasSubstr("while-busy")));
}

TEST_P(ports, a_card_that_stays_busy_does_not_stop_the_program) {
    install("pcidebug.dll", "pcidebug.dll");
    SetEnvironmentVariableA("VKZ_CARD_HANGS", "1");
    ASSERT_TRUE(boot_panel("useromeo=true"));
    ASSERT_TRUE(exit_program());
    // Only the long writes of the reset are left, once at the start and once at the end. The byte
    // writes wait for the card, and must be given up when it does not become free.
    EXPECT_EQ(calls(), card_reset + card_reset);
}

TEST_P(ports, with_sound_libraries_without_their_entry_points_are_left_alone) {
    // Both files can be found under the expected names, but each has the other's functions. An
    // empty log shows that none was called.
    install("pcidebug.dll", "mt32sound.dll");
    install("mt32sound.dll", "pcidebug.dll");
    ASSERT_TRUE(boot_panel("useromeo=true\nmpu98map=MT32Sound"));
    ASSERT_TRUE(exit_program());
    EXPECT_EQ(calls(), "");
}

}  // namespace
