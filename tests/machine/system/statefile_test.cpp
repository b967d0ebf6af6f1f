/*
 * Saves a machine that has been set up in detail, then loads the file back whole, altered or cut.
 * `statefile_split` finds a section in the saved bytes, a test changes some of them, and `load`
 * writes the result to a file and hands it over. Two kinds of refusal are told apart. A foreign or
 * incomplete file is turned down before the machine changes, while a bad value inside a section
 * leaves the machine freshly reset.
 */
#include "machine/system/statefile.h"

#include "audio/midi/mpu98ii.h"
#include "cpu/cpu.h"
#include "machine/board/serial/rs232c.h"
#include "machine/core/event.h"
#include "tests/harness/machine_test.h"

namespace {

using testing::ElementsAre;

// Data follows its header directly, so stepping back this far from the data reaches the section's
// name.
constexpr size_t section_header_size = 16;

struct statefile : machine_test {
    // A machine with something in every kind of section.
    statefile() {
        machine_config.pc_model = "EPSON";
        power_on();
        load_code(byte_vector{0xF4});
        cpu_set_a20(true);
        phys_write8(0x180000, 0x42);
        phys_write8(0xE8000, 0x11);  // into the RAM under the ROM
        // With the byte at 0xE8000 this marks both ends of the RAM under the ROM, so a copy that
        // stops short is noticed.
        phys_write8(0xFFFFF, 0x22);
        ioport_out8(0x8E9, 1);
        // Shows page 32 of the first extended megabyte at 0xC0000: 0x100000 + 32 * 0x4000 =
        // 0x180000, where the 0x42 was put.
        ioport_out8(0x8E1, 0x80);
        ioport_out8(0x7FDD, 0x00);
        // The first four bytes give the size of the whole blob, 16, with the low byte first.
        host.port(port_slot::com1).state = {16, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        rs232c_link.open();
        run_frames(1);
        saved = save();
    }

    // Writes the same file anew on each call, so two results can be compared to see whether the
    // machine has changed.
    byte_vector save() {
        EXPECT_EQ(statefile_save(folder.path("saved")), statefile_ok);
        return read_file(folder.path("saved"));
    }

    int load(byte_view file) { return statefile_load(folder.write("loaded", file)); }

    int check(byte_view file) {
        std::string messages;
        return statefile_check(folder.write("checked", file), messages);
    }

    // Section data are views into `saved`, so subtracting the pointers gives a file offset. The
    // name must be present, as the search result is used unchecked.
    size_t data_offset(std::string_view name) const {
        const auto sections = *statefile_split(saved);
        return std::ranges::find(sections, name, &statefile_section::name)->data.data() - saved.data();
    }

    // The saved file with one section cut short or lengthened.
    byte_vector with_section_size(std::string_view name, size_t size) const {
        byte_vector file = statefile_begin();
        const auto sections = *statefile_split(saved);
        for (const statefile_section& section : sections) {
            byte_vector data(section.data.begin(), section.data.end());
            if (section.name == name) data.resize(size);
            statefile_append_section(file, section.name, data);
        }
        statefile_finish(file);
        return file;
    }

    // Running a frame as well shows that the machine still works after the refusal.
    void expect_a_freshly_reset_machine() {
        EXPECT_EQ(guest::cs, reset_cs);
        EXPECT_EQ(sysport_command("clock"), "10MHz");
        run_frames(1);
    }

    byte_vector saved;
};

TEST_F(statefile, holds_every_section_in_order_and_at_its_size) {
    // The second port and the host drive are opened because their sections are expected below and
    // the constructor does not open them.
    host.port(port_slot::mpu98).state = host.port(port_slot::com1).state;
    mpu98ii_link.open();
    machine_config.hdrvroot = folder.path();
    sysport_command("open_hostdrv");
    // Stands for the size of HOSTDRV on both sides of the comparison, so that only its presence
    // and place count.
    constexpr size_t varies = SIZE_MAX;
    // Order and sizes are the file format, so a changed row means that older files may no longer
    // load. EVENT has 8 bytes ahead of two records of 24.
    std::vector<std::pair<std::string_view, size_t>> expected{
        // clang-format off
        {"PCCORE", 28},     {"CPU286", is_pc9821 ? 424 : 112},      {"MEMORY", 1245184}, {"EXTMEM", megabyte},
        {"VRAMEX", 524288}, {"ARTIC", 8},       {"CGROM", 12},      {"CGWINDOW", 12},    {"CRTC", 24},
        {"CRTC2", 6},       {"DMAC", 224},      {"EGC", 648},       {"EPSON", 229378},   {"FDC", 32884},
        {"EMSIO", 20},      {"GDC1", is_pc9821 ? 1840 : 768},       {"GDC2", 7},         {"PIT", 40},
        {"MOUSE", 36},      {"NECIO", 1},       {"NMIIO", 4},       {"VKZSYSPORT", 48},  {"PIC", 24},
        {"RS232C", 16},     {"SYSTEMPORT", 1},  {"uPD4990", 20},    {"VRAMCTRL", is_pc9821 ? 84 : 16},
        {"TEXTRAM", 12},    {"GAIJI", 8192},    {"EVENT", 8 + 2 * 24},                   {"CALENDAR", 40},
        {"KEYSTAT", 6},     {"PALEVENT", 8268}, {"MPU98II", 1312},  {"CMMPU98", 16},     {"CMRS232C", 16},
        {"FDD", 1104},      {"SXSI", 12},       {"FMBOARD", 4 + 8 + 1040 + 16 + 16 + 65624},
        {"BEEP", 2084},     {"MUSICGEN", 20},   {"AMD98", 4},       {"SASI", 300},       {"SCSI", 82008},
        {"PC9861K", 52},    {"HOSTDRV", varies},
        // clang-format on
    };
    if (!is_pc9821) std::erase_if(expected, [](const auto& row) { return row.first == "VRAMEX"; });

    const byte_vector file = save();
    const auto sections = statefile_split(file).value();
    decltype(expected) found;
    for (const statefile_section& section : sections)
        found.emplace_back(section.name, section.name == "HOSTDRV" ? varies : section.data.size());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(text_of_bytes(byte_view(file).last(section_header_size).first(9)), "TERMINATE");
}

TEST_F(statefile, a_differently_set_up_machine_becomes_the_saved_one) {
    // Empties the port's state and keeps the old one, so the comparison after loading shows that
    // the file brought it back.
    const byte_vector port_state = std::exchange(host.port(port_slot::com1).state, {});
    machine_config.pc_model = "VM";
    machine_config.clk_mult = 8;
    machine_config.ExMemory = 0;
    power_on();

    EXPECT_EQ(check(saved), statefile_ok);
    EXPECT_EQ(load(saved), statefile_ok);
    // Seen through the window at 0xC0000, so both the mapping and the extended memory came back,
    // though this machine was configured without any.
    EXPECT_EQ(phys_read8(0xC0000), 0x42);
    EXPECT_EQ(host.port(port_slot::com1).state, port_state);
    EXPECT_TRUE(event_is_pending(event_id::mouse));
    EXPECT_EQ(sysport_command("clock"), "10MHz");
}

// The machine reads that RAM only through a copy into its second ROM bank.
std::array<uint8_t, 2> ram_under_the_rom() {
    // These two writes make the copy, so they have to come before the reads.
    ioport_out8(0xC07, 0x2A);
    ioport_out8(0x43D, 0x10);
    return {phys_read8(0xE8000), phys_read8(0xFFFFF)};
}

TEST_F(statefile, an_epson_machine_keeps_what_it_wrote_under_its_rom) {
    // 131074 bytes without the RAM and 229378 with it.
    constexpr size_t without_ram = 2 + 32768 + 98304, with_ram = without_ram + 98304;
    // Differs from the saved 0x11, so the load has to put the old value back.
    phys_write8(0xE8000, 0x33);
    EXPECT_EQ(load(saved), statefile_ok);
    EXPECT_THAT(ram_under_the_rom(), ElementsAre(0x11, 0x22));

    EXPECT_EQ(load(with_section_size("EPSON", without_ram)), statefile_ok);
    // A file without the RAM is accepted, and the RAM becomes zero instead of keeping what was
    // there.
    EXPECT_THAT(ram_under_the_rom(), ElementsAre(0, 0));
    run_frames(1);

    // Only the two exact sizes are valid; one byte more or less is refused.
    for (const size_t size : {without_ram - 1, without_ram + 1, with_ram - 1, with_ram + 1}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(load(with_section_size("EPSON", size)), statefile_failed);
        expect_a_freshly_reset_machine();
    }
}

TEST_F(statefile, a_file_that_is_foreign_or_cut_short_leaves_the_machine_untouched) {
    byte_vector other_version = saved;
    ++other_version[44];
    byte_vector other_processor = saved;
    // Changes a byte in the section's header, not in its data.
    --other_processor[data_offset("CPU286") - 4];
    const byte_view whole = saved;
    for (const byte_view file : {byte_view(other_version), byte_view(other_processor), whole.first(0),
                                 whole.first(100000), whole.first(whole.size() - section_header_size)}) {
        EXPECT_EQ(check(file), statefile_failed);
        EXPECT_EQ(load(file), statefile_failed);
        // Saving again and comparing all bytes shows that the refused load touched nothing that a
        // state file holds.
        EXPECT_TRUE(save() == saved);
    }
}

TEST_F(statefile, values_out_of_range_are_refused_and_the_machine_is_reset) {
    // Offsets count from the start of the section's data. A value is written as four bytes, low
    // byte first, and may span several fields: 0x40000200 at offset 8 puts 0x40, the 64 MB, at
    // offset 11.
    const struct {
        const char* section;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"PCCORE", 4, 0},                                // clock multiple
        {"PCCORE", 8, 0x40000200},                       // 64 MB of extended memory
        {"CPU286", sizeof(cpu_state) - 12, 0x80000000},  // clocks left
        {"EVENT", 0, 33},                                // pending count
        {"EVENT", 12, 0x7FFFFFFF},                       // due time
        {"DMAC", 200, 9},                                // attachment count
        {"PIC", 8, 0x0400},                              // initialisation step
        {"PIT", 0, 0x0300},                              // counter index
        {"VKZSYSPORT", 32, 16},                          // write position
        {"VKZSYSPORT", 36, 16},                          // read position
        {"MOUSE", 12, 0},                                // divisor
        {"uPD4990", 12, 64},                             // bit index
        {"RS232C", 12, 0},                               // clock factor
        {"PC9861K", 12, 0},                              // speed
        {"PC9861K", 16, 0},                              // period
        {"CMRS232C", 0, 0xFFFFFFF0},                     // size of the blob
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.section);
        byte_vector altered = saved;
        write_le<uint32_t>(altered, data_offset(each.section) + each.offset, each.value);
        EXPECT_EQ(load(altered), statefile_failed);
        expect_a_freshly_reset_machine();
    }

    byte_vector unterminated_path = saved;
    // Fills the whole path field, which leaves no room for the closing zero.
    std::fill_n(unterminated_path.begin() + data_offset("FDD"), path_capacity, 'A');
    EXPECT_EQ(load(unterminated_path), statefile_failed);
    expect_a_freshly_reset_machine();
}

TEST_F(statefile, an_event_listed_twice_is_refused) {
    constexpr size_t record_size = 24;
    const auto first = saved.begin() + data_offset("EVENT") + 8;
    // The count in front still says two, but both records now name the same event.
    std::copy_n(first, record_size, first + record_size);
    EXPECT_EQ(load(saved), statefile_failed);
    expect_a_freshly_reset_machine();
}

TEST_F(statefile, unknown_sections_and_tags_are_skipped_and_reported) {
    // The first byte of a section name, of an event's tag and of a DMA attachment's tag.
    for (const size_t offset :
         {data_offset("ARTIC") - section_header_size, data_offset("EVENT") + 8, data_offset("DMAC") + 16}) {
        byte_vector altered = saved;
        altered[offset] = '?';
        // Unlike a refusal, this result leaves a machine that goes on running.
        EXPECT_EQ(load(altered), statefile_unknown_data);
        run_frames(1);
    }
}

}  // namespace
