/*
 * Runs the emulated machine inside a test, from clean settings to shutdown. The constructor resets
 * the global records, the test may then change the configuration, and power_on() starts the
 * machine with it. Guest programs come from the build folder and either go straight into memory or
 * boot from a floppy image. They run frame by frame until one makes the host quit or the frames
 * run out.
 */
#include "tests/harness/test_machine.h"

#include <stdexcept>

#include "cpu/cpu.h"
#include "machine/board/input/keystat.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/system/pccore.h"
#include "storage/drive_manager.h"
#include "support/files.h"
#include "tests/harness/memory_screen.h"
#include "tests/harness/memory_sound.h"

namespace {

byte_vector guest_file(std::string_view name, const char* extension) {
    byte_vector contents = read_file(build_path("guests/" + std::string(name) + extension));
    // read_file() gives nothing for a missing file, so this stops the test with the program's
    // name.
    if (contents.empty()) throw std::runtime_error("no guest program " + std::string(name));
    return contents;
}

}  // namespace

test_machine::test_machine() {
    machine_config = {};
    settings_changed_flags = 0;
    host = {};
    // create() keeps the picture's size, palette and counters, so the whole record is reset first.
    screen = {};
    screen.create();
    sound_host = {};
    progdir_set(folder.path("program.exe"));
}

test_machine::~test_machine() {
    if (started_) pccore_shutdown();
}

void test_machine::power_on() {
    // The start-up happens once per object; later calls only reset the machine.
    if (!std::exchange(started_, true)) {
        keystat_init_tables();
        pccore_startup();
    }
    pccore_hard_reset();
}

void test_machine::pass_clocks(int64_t clocks) {
    while (clocks > 0) {
        // Uses up the CPU's clocks without running instructions, and calls event_advance()
        // whenever they are spent. With 100 to pass and 30 left, 30 go first, then the events run,
        // and up to 70 follow from the new allowance.
        const int32_t step = std::min<int64_t>(clocks, std::max(cpu_clocks_left, 0));
        cpu_clocks_left -= step;
        clocks -= step;
        while (cpu_clocks_left <= 0) event_advance();
    }
}

void test_machine::run_frames(unsigned count) {
    while (count-- > 0) pccore_run_frame(true);
}

bool test_machine::run_until_finished(unsigned max_frames) {
    // Clears a quit from an earlier run, which would otherwise end this one at once.
    host.quit = false;
    while (!host.quit && max_frames-- > 0) run_frames(1);
    return host.quit;
}

void test_machine::load_code(byte_view code) {
    phys_write_block(guest_address, code);
    for (const segment_index segment : {seg_es, seg_cs, seg_ss, seg_ds})
        cpu_set_real_segment(segment, guest_segment);
    guest::ip = 0;
    // Code, data and stack share one segment, with the stack growing down from its top towards the
    // code.
    guest::sp = 0xFFFE;
    cpu_set_flags(flag_if | flag_tf | flag_df, false);
}

void test_machine::load_guest(std::string_view name) {
    load_code(guest_file(name, ".bin"));
}

bool test_machine::run_guest(std::string_view name, unsigned max_frames) {
    power_on();
    load_guest(name);
    return run_until_finished(max_frames);
}

bool test_machine::boot_guest(std::string_view name, unsigned max_frames) {
    power_on();
    // The drive gets a copy in the test's folder, so the guest's disk writes do not touch the
    // built image.
    drivemgr_insert_floppy(0, folder.write("guest.hdm", guest_file(name, ".hdm")));
    return run_until_finished(max_frames);
}

void out_bytes(uint16_t port, std::initializer_list<uint8_t> bytes) {
    for (const uint8_t byte : bytes) ioport_out8(port, byte);
}

std::string sysport_command(std::string_view command) {
    constexpr uint16_t port = 0x7EF;
    for (const char c : command) ioport_out8(port, c);
    // The answer is read from the same port until a zero byte, which is not part of it.
    std::string answer;
    while (const uint8_t c = ioport_in8(port)) answer += static_cast<char>(c);
    return answer;
}
