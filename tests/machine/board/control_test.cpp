/*
 * Checks how the machine reports on itself and lets a guest change its settings, through the
 * command port, the software DIP switches and the debug text. Settings go in through
 * machine_config and take effect at power_on(), so a test that changes them powers on again.
 * Effects are then read back from I/O ports, guest registers, the configuration or dump files.
 */
#include "cpu/cpu.h"
#include "machine/system/debug_dump.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;
using control = machine_test;

TEST_F(control, the_command_port_describes_the_machine_as_the_settings_build_it) {
    power_on();
    EXPECT_EQ(sysport_command("clock"), "10MHz");
    // The command is recognised at the end of the text, whatever was written before it.
    EXPECT_EQ(sysport_command("more than sixteen characters, then cpu"), "80286");
    EXPECT_EQ(sysport_command("ver"), "C");
    EXPECT_EQ(sysport_command("unknown"), "");

    // The multiple of 40 is cut to 32. As 2227199 * 32 would be about 71 MHz, the answer of 64MHz
    // shows that the base was adjusted too.
    machine_config.clk_base = 2227199;
    machine_config.clk_mult = 40;
    dip::v30_processor.set_off(true);
    power_on();
    EXPECT_EQ(sysport_command("clock"), "64MHz");
    EXPECT_EQ(sysport_command("multiple"), "32");
    EXPECT_EQ(sysport_command("cpu"), "V30");
    EXPECT_EQ(ioport_in8(0x42), 0xB6);
    EXPECT_EQ(pccore_config.extmem_mb, 0);
}

TEST_F(control, a_reset_command_waits_for_the_frame_and_keeps_the_memory_switches) {
    power_on();
    // The guest sits on a HLT, so CS can only change through the reset, which waits for the end of
    // the frame.
    load_code(byte_vector{0xF4});
    memory_switch(5) = 0x41;
    sysport_command("hardwarereset");
    EXPECT_EQ(guest::cs, guest_segment);
    run_frames(1);
    EXPECT_EQ(guest::cs, reset_cs);
    EXPECT_EQ(machine_config.MEMswtch[4], 0x41);
    EXPECT_EQ(settings_changed_flags, changed::setting);
}

TEST_F(control, the_software_dip_switches_take_odd_parity_only) {
    power_on();
    ioport_out8(0x841E, 0xC0);
    ioport_out8(0x841E, 0x3D);
    EXPECT_EQ(settings_changed_flags, 0u);

    // Every value here has an odd number of one bits, unlike C0h above with two. The ports read
    // back exactly what was written, though the configuration stores it in another form.
    const std::pair<uint16_t, uint8_t> writes[] = {
        {0x841E, 0xC1}, {0x851E, 0x13}, {0x861E, 0x01}, {0x871E, 0x04}, {0x8E1E, 0x10}};
    for (const auto& [port, value] : writes) ioport_out8(port, value);
    for (const auto& [port, value] : writes) EXPECT_EQ(ioport_in8(port), value);
    EXPECT_THAT(machine_config.DIPswtch, ElementsAre(0xC2, 0x03, 0x81));
    EXPECT_EQ(machine_config.BEEP_vol, 1);
    EXPECT_EQ(settings_changed_flags, changed::setting);
    EXPECT_EQ(ioport_in8(0x811E), open_bus);
}

TEST_F(control, flags_are_named_as_debuggers_name_them) {
    EXPECT_EQ(debug_flags_text(0x0202), "NV UP EI PL NZ NA PO NC");
    EXPECT_EQ(debug_flags_text(0x0400), "NV DN DI PL NZ NA PO NC");
    // 0ED5h sets all eight named flags at once.
    EXPECT_EQ(debug_flags_text(0x0ED5), "OV DN EI NG ZR AC PE CY");
}

TEST_F(control, dumps_hold_the_registers_with_the_overflow_flag_and_the_segments) {
    power_on();
    load_code(byte_vector{0x12});
    guest::ax = 0xBEEF;
    cpu_set_flags(flag_of | flag_if | flag_cf, true);
    EXPECT_THAT(debug_register_line(), testing::StartsWith("AX=beef  BX=0000"));
    EXPECT_THAT(debug_register_line(), testing::EndsWith("CS=1000  IP=0000   OV UP EI PL NZ NA PO CY\r\n"));

    debug_dump_registers();
    debug_dump_memory();
    EXPECT_THAT(std::string(text_of_bytes(read_file(folder.path("i286reg.000")))),
                testing::HasSubstr("PIC0=7d:00:00"));
    EXPECT_EQ(read_file(folder.path("i286_cs.000")).at(0), 0x12);
    // 1114112 is 110000h: 1 MB plus the 64 KB above it.
    EXPECT_EQ(read_file(folder.path("memory.bin")).size(), 1114112u);
}

}  // namespace
