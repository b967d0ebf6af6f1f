// A whole machine on the in-memory host, for tests, benchmarks and fuzzers. Only one exists at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tests/harness/files.h"
#include "tests/harness/memory_host.h"

// Guest programs run here, with every segment register pointing at them and the stack at the top.
inline constexpr uint16_t guest_segment = 0x1000;
inline constexpr uint32_t guest_address = guest_segment * 16;

class test_machine {
public:
    // Default settings, a fresh host and an empty program folder. The machine is still off.
    test_machine();
    ~test_machine();

    // Starts the machine with `machine_config` as it now stands, or resets it when it is already on.
    void power_on();

    // Lets time pass for the devices alone: the processor stands still and takes no interrupt.
    static void pass_clocks(int64_t clocks);

    static void run_frames(unsigned count);

    // Runs frames until the guest writes "poweroff" to port 7EFh (`finish` in guest.inc). False if it does
    // not.
    [[nodiscard]] static bool run_until_finished(unsigned max_frames = 600);

    // Puts a program at guest_segment:0 and points the processor at it, past the BIOS, with interrupts off.
    static void load_code(byte_view code);
    static void load_guest(std::string_view name);  // tests/guests/<name>.asm

    // Powers on and runs a guest program to its end.
    [[nodiscard]] bool run_guest(std::string_view name, unsigned max_frames = 600);

    // The same by way of the BIOS, from a copy of the program's floppy image in the first drive.
    [[nodiscard]] bool boot_guest(std::string_view name, unsigned max_frames = 600);

    temp_folder folder;  // the program's folder

private:
    bool started_ = false;
};

// Writes the bytes to one port, in order.
void out_bytes(uint16_t port, std::initializer_list<uint8_t> bytes);

// Sends a command to port 7EFh and reads the answer.
std::string sysport_command(std::string_view command);
