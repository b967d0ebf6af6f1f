// Wine has no MIDI devices, so this file is the driver: it takes the place of the system's MIDI functions.
#include "frontend/host/ports/midi_devices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// One state serves as both the input and the output device. It holds at most one header at a time,
// in `borrowed`, and the system functions at the end of the file only pass their calls on to it.
// The tests set its fields to make it slow or stubborn and read them to see what it was asked to
// do.
struct fake_driver {
    UINT opened_number = 0;
    int open_count = 0;
    std::vector<std::string> played;
    MIDIHDR* borrowed = nullptr;
    int refusals = 0;  // how many more times it says that it is still playing
    bool obeys_reset = true;

    MMRESULT open(auto* handle, UINT number) {
        *handle = reinterpret_cast<std::remove_pointer_t<decltype(handle)>>(this);
        // The handle is the address of the driver itself, whether for input or output, and so
        // equals the `input_handle` of the tests.
        opened_number = number;
        ++open_count;
        return MMSYSERR_NOERROR;
    }

    MMRESULT close() {
        // A device that still holds a header cannot be closed, so `open_count` falls only if the
        // program got its buffer back first.
        if (borrowed) return MIDIERR_STILLPLAYING;
        --open_count;
        return MMSYSERR_NOERROR;
    }

    MMRESULT borrow(MIDIHDR* header) {
        // A second header while one is still out fails the test.
        EXPECT_EQ(std::exchange(borrowed, header), nullptr);
        return MMSYSERR_NOERROR;
    }

    MMRESULT give_back() {
        if (borrowed) std::exchange(borrowed, nullptr)->dwFlags |= MHDR_DONE;
        return MMSYSERR_NOERROR;
    }

    MMRESULT unprepare() const { return borrowed ? MIDIERR_STILLPLAYING : MMSYSERR_NOERROR; }
} driver;

MMRESULT describe(UINT_PTR number, char* name) {
    lstrcpyA(name, number == 0 ? "First" : "Second");
    return MMSYSERR_NOERROR;
}

struct midi_devices : testing::Test {
    // The driver is global, so each test starts it afresh.
    midi_devices() { driver = {}; }

    const HMIDIIN input_handle = reinterpret_cast<HMIDIIN>(&driver);
};

TEST_F(midi_devices, are_chosen_by_name) {
    EXPECT_FALSE(midi_device_open_output("N/C"));
    EXPECT_TRUE(midi_device_open_output("SECOND"));
    // "Second" has number 1 and is found although the case differs.
    EXPECT_EQ(driver.opened_number, 1u);
    EXPECT_TRUE(midi_device_open_input("MIDI MAPPER", nullptr));
    EXPECT_EQ(driver.opened_number, MIDI_MAPPER);
    // Each device above was a temporary that ended with its statement, so all must be closed by
    // now.
    EXPECT_EQ(driver.open_count, 0);
}

TEST_F(midi_devices, output_waits_for_the_driver_but_not_for_ever) {
    const std::optional<midi_output> output = midi_device_open_output("First");
    driver.obeys_reset = false;
    // The reset does not help, so the header comes back only by asking: five attempts are refused
    // and the sixth succeeds. "two" has to wait that long for "one".
    driver.refusals = 5;
    for (const char* const message : {"one", "two"}) output->send_long(bytes_of_text(message));

    // Now "two" is never given back. The long messages must be dropped, while the short one, which
    // needs no header, still gets through. Once the refusals end, "three" is played.
    driver.refusals = INT_MAX;
    for (int count = 0; count < 1000; ++count) output->send_long(bytes_of_text("lost"));
    output->send_short(0x403C90);
    driver.refusals = 0;
    output->send_long(bytes_of_text("three"));
    EXPECT_THAT(driver.played, ElementsAre("one", "two", "short", "three"));
}

TEST_F(midi_devices, input_is_queued_and_the_header_of_a_closed_device_ignored) {
    std::shared_ptr<midi_input_queue> queue = midi_device_open_input("First", nullptr);
    MIDIHDR* const header = driver.borrowed;
    // The driver hands the header back with six bytes in it. The short message 0x05C0 adds two, C0
    // and 05, which makes the eight below.
    header->dwBytesRecorded = 6;
    driver.give_back();
    midiport_input_long(input_handle, header);
    midiport_input_data(input_handle, 0x05C0);
    EXPECT_EQ(queue->size(), 8u);
    // The same header must be lent to the driver again, or no further long message could arrive.
    EXPECT_EQ(driver.borrowed, header);

    queue.reset();
    midiport_input_long(input_handle, header);
    queue = midi_device_open_input("First", nullptr);
    // Neither the header of the closed device nor the new one, which the driver has not filled,
    // may put anything into the queue.
    for (MIDIHDR* const stale : {header, driver.borrowed}) midiport_input_long(input_handle, stale);
    EXPECT_TRUE(queue->empty());
}

}  // namespace

// clang-format off
UINT midiOutGetNumDevs() { return 2; }
MMRESULT midiOutGetDevCapsA(UINT_PTR number, MIDIOUTCAPSA* to, UINT) { return describe(number, to->szPname); }
MMRESULT midiOutOpen(HMIDIOUT* to, UINT number, DWORD_PTR, DWORD_PTR, DWORD) { return driver.open(to, number); }
MMRESULT midiOutClose(HMIDIOUT) { return driver.close(); }
MMRESULT midiOutReset(HMIDIOUT) { return driver.obeys_reset ? driver.give_back() : MMSYSERR_ERROR; }
MMRESULT midiOutPrepareHeader(HMIDIOUT, MIDIHDR*, UINT) { return MMSYSERR_NOERROR; }

UINT midiInGetNumDevs() { return 2; }
MMRESULT midiInGetDevCapsA(UINT_PTR number, MIDIINCAPSA* to, UINT) { return describe(number, to->szPname); }
MMRESULT midiInOpen(HMIDIIN* to, UINT number, DWORD_PTR, DWORD_PTR, DWORD) { return driver.open(to, number); }
MMRESULT midiInClose(HMIDIIN) { return driver.close(); }
MMRESULT midiInReset(HMIDIIN) { return driver.give_back(); }
MMRESULT midiInStart(HMIDIIN) { return MMSYSERR_NOERROR; }
MMRESULT midiInStop(HMIDIIN) { return MMSYSERR_NOERROR; }
MMRESULT midiInPrepareHeader(HMIDIIN, MIDIHDR*, UINT) { return MMSYSERR_NOERROR; }
MMRESULT midiInUnprepareHeader(HMIDIIN, MIDIHDR*, UINT) { return driver.unprepare(); }
MMRESULT midiInAddBuffer(HMIDIIN, MIDIHDR* header, UINT) { return driver.borrow(header); }
// clang-format on

MMRESULT midiOutShortMsg(HMIDIOUT, DWORD) {
    driver.played.push_back("short");
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutLongMsg(HMIDIOUT, MIDIHDR* header, UINT) {
    driver.played.emplace_back(header->lpData, header->dwBufferLength);
    return driver.borrow(header);
}

MMRESULT midiOutUnprepareHeader(HMIDIOUT, MIDIHDR*, UINT) {
    // The count falls with each call. At 2, two calls are refused and the third gives the header
    // back.
    if (driver.refusals-- <= 0) driver.give_back();
    return driver.unprepare();
}
