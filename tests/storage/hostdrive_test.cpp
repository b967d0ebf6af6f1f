// The tests play DOS and the guest's driver, with offsets of their own.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>

#include "cpu/cpu.h"
#include "storage/hostdrive/fcb_name.h"
#include "support/sjis.h"
#include "tests/storage/storage_test.h"

namespace {

using testing::AnyOf;
using testing::UnorderedElementsAre;

// Where things lie in the first 64 KB of the guest.
constexpr uint16_t driver_info = 0x0700;
constexpr uint16_t frame = 0x0800;
constexpr uint16_t sda = 0x1000;
constexpr uint16_t cds = 0x2000;
constexpr uint16_t sft = 0x3000;  // several, 100h apart
constexpr uint16_t dta = 0x4000;
constexpr uint8_t drive_h = 7;

enum function : uint8_t {
    change_directory = 0x05,
    close_file = 0x06,
    read_bytes = 0x08,
    write_bytes = 0x09,
    set_attributes = 0x0E,
    get_attributes = 0x0F,
    rename_file = 0x11,
    delete_file = 0x13,
    open_file = 0x16,
    create_file = 0x17,
    find_first = 0x1B,
    find_next = 0x1C,
    redirection = 0x1E,
    seek_from_end = 0x21,
    extended_open = 0x2E,
};
constexpr int unclaimed = -1;

struct dos_version {
    uint8_t major;
    uint16_t name, second_name, search_block, found_entry, fcb_name, search_attributes, cds_pointer;
};

struct hostdrive : storage_test, testing::WithParamInterface<dos_version> {
    hostdrive() {
        folder.write("secret.txt", "outside");
        folder.write("root/hello.txt", "Hello, world");
        folder.write("root/sub folder/readme.markdown", "inside");
        machine_config.hdrvroot = folder.path("root");
        machine_config.hdrv_acc = 0x02;
        power_on();

        phys_write32(0x0600, driver_info);
        phys_write_block(driver_info, byte_vector{drive_h, dos.major, 30, 0, 0, 0, sda >> 12});
        phys_write32(sda + 0x0C, dta);
        phys_write32(sda + dos.cds_pointer, cds);
        put_text(cds, R"(\\HOSTDRV\)");
        phys_write16(cds + 0x4F, 9);
        EXPECT_EQ(sysport_command("open_hostdrv"), "ok");
    }

    static void put_text(uint16_t address, const std::string& text) {
        phys_write_block(address, bytes_of_text({text.c_str(), text.size() + 1}));
    }

    static std::string text_at(uint16_t address, size_t length) {
        return std::string(text_of_bytes(guest_bytes(address, length)));
    }

    static uint16_t returned_ax() { return phys_read16(frame + 18); }
    static uint16_t returned_cx() { return phys_read16(frame + 16); }

    // 0, a DOS error code or `unclaimed`.
    int call(uint8_t number, uint16_t cx = 0, uint16_t dx = 0, bool permitted = true) {
        const uint16_t registers[13] = {0, 0, file, dta, 0, 0, 0, dx, cx, make_word(number, 0x11)};
        phys_write_block(frame, bytes_of(registers));
        cpu_set_real_segment(seg_ss, 0);
        guest::bp = frame;
        cpu_set_flags(flag_cf, permitted);
        sysport_command("intr_hostdrv");
        if (!(cpu_flags() & flag_zf)) return unclaimed;
        return phys_read16(frame + 24) & flag_cf ? returned_ax() : 0;
    }

    int call_on(uint8_t number, const std::string& path, uint16_t open_mode = 2) {
        const std::string_view last = std::string_view(path).substr(sjis_find_last_char(path, "\\") + 1);
        put_text(sda + dos.name, path);
        phys_write_block(sda + dos.fcb_name, bytes_of(fcb_from_dos_name(last).value_or(fcb_padded(""))));
        phys_write16(file, 1);
        phys_write16(file + 2, open_mode);
        return call(number);
    }

    std::string read(uint16_t count) {
        return call(read_bytes, count) == 0 ? text_at(dta, returned_cx()) : "(failed)";
    }

    int write(const std::string& text) {
        put_text(dta, text);
        return call(write_bytes, text.size());
    }

    void move_to(uint32_t position) { phys_write32(file + 0x15, position); }
    uint32_t size() { return phys_read32(file + 0x11); }
    std::string found_name() { return text_at(sda + dos.found_entry, 11); }

    std::vector<std::string> list(const std::string& pattern, uint8_t attributes) {
        phys_write8(sda + dos.search_attributes, attributes);
        std::vector<std::string> names;
        for (int error = call_on(find_first, pattern); error == 0; error = call(find_next)) {
            names.push_back(found_name());
            put_text(sda + dos.fcb_name, "OTHER   USE");  // DOS has done other work in the meantime
            phys_write8(sda + dos.search_attributes, 0);
        }
        return names;
    }

    std::string host_text(std::string_view name) {
        return std::string(text_of_bytes(read_file(folder.path("root/") + std::string(name))));
    }

    std::map<std::filesystem::path, uintmax_t> all_host_files() {
        std::map<std::filesystem::path, uintmax_t> sizes;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
            sizes[entry.path()] = entry.is_regular_file() ? entry.file_size() : 0;
        return sizes;
    }

    // Links that a user made, or that came with a folder from elsewhere. Those that lead out have the names
    // that a guest would give them, so that no host tells them apart from a new file by case.
    void make_links() {
        folder.write("outside/other.txt", "outside");
        folder.link("root/OUT.TXT", "../secret.txt");
        folder.link("root/OUTDIR", "../outside");
        folder.link("root/sub folder/UP", "../../outside");
        folder.link("root/DANGLING", "../made.txt");
        folder.link("root/in.txt", "hello.txt");
        folder.link("root/indir", "sub folder");
        ASSERT_EQ(host_text("OUTDIR/other.txt"), "outside");
    }

    uint32_t found_size() { return phys_read32(sda + dos.found_entry + 0x1C); }

    const dos_version dos = GetParam();
    uint16_t file = sft;  // the table entry that calls are made with
};

INSTANTIATE_TEST_SUITE_P(dos, hostdrive,
                         testing::Values(dos_version{3, 0x9B, 0x11B, 0x192, 0x1A7, 0x218, 0x23A, 0x26C},
                                         dos_version{5, 0xA7, 0x127, 0x19E, 0x1B3, 0x22B, 0x24D, 0x282}));

TEST(fcb_names, host_names_lose_what_dos_does_not_allow_and_never_half_a_character) {
    const std::pair<const char*, const char*> cases[] = {
        {"readme.markdown", "README  MAR"},
        {"a+b c.tar.gz", "ABCTAR  GZ "},
        {"{x}", "X          "},
        {"1234567\x95\x5C.\x83\x61\x83\x61", "1234567 \x83\x61 "},
    };
    for (const auto& [host_name, name] : cases) EXPECT_EQ(fcb_from_host_name(host_name), fcb_padded(name));
    EXPECT_FALSE(fcb_from_host_name(".profile"));
}

TEST_P(hostdrive, a_search_lists_the_folder_that_its_pattern_names) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 0);  // for writing, and so shared with nobody
    EXPECT_THAT(list(R"(\????????.???)", 0x16),
                UnorderedElementsAre(".          ", "..         ", "HELLO   TXT", "SUBFOLDE   "));
    EXPECT_EQ(returned_ax(), 0x12);
    EXPECT_THAT(list(R"(\????????.???)", 0x08), ElementsAre("_HOSTDRIVE_"));
    EXPECT_THAT(list(R"(\SUBFOLDE\????????.???)", 0), ElementsAre("README  MAR"));
    EXPECT_EQ(phys_read32(sda + dos.found_entry + 0x1C), 6u);
    EXPECT_GE(phys_read16(sda + dos.found_entry + 0x18) >> 9, 2020 - 1980);
    EXPECT_THAT(list(R"(\H???????.T??)", 0x16), ElementsAre("HELLO   TXT"));
    EXPECT_THAT(list(R"(\HELLO.TXT\????????.???)", 0x16), ElementsAre());
}

TEST_P(hostdrive, a_file_is_read_written_and_cut) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 0);
    EXPECT_EQ(read(7), "Hello, ");
    EXPECT_EQ(read(100), "world");
    move_to(500);
    EXPECT_EQ(read(100), "");
    EXPECT_EQ(call(seek_from_end, 0, 5), 0);
    EXPECT_EQ(returned_ax(), 7);
    EXPECT_EQ(write("everybody"), 0);
    EXPECT_EQ(size(), 16u);
    move_to(12);
    EXPECT_EQ(write(""), 0);
    EXPECT_EQ(size(), 12u);
    EXPECT_EQ(call(close_file), 0);
    EXPECT_EQ(host_text("hello.txt"), "Hello, every");
    EXPECT_EQ(write("closed"), 0x1D);
}

TEST_P(hostdrive, creating_replacing_and_opening_follow_the_action_asked_for) {
    ASSERT_EQ(call_on(create_file, R"(\SUBFOLDE\README.MAR)"), 0);
    EXPECT_EQ(size(), 0u);
    EXPECT_EQ(write("new"), 0);
    call(close_file);
    EXPECT_EQ(host_text("sub folder/readme.markdown"), "new");

    const struct {
        uint8_t action;
        int error;
        uint16_t done;
        uint32_t size;
    } steps[] = {{0x01, 3, 0, 0}, {0x11, 0, 2, 0}, {0x10, 5, 0, 0}, {0x11, 0, 1, 4}, {0x12, 0, 3, 0}};
    phys_write8(sda + 0x2E1, 0x02);
    for (const auto& step : steps) {
        phys_write8(sda + 0x2DD, step.action);
        ASSERT_EQ(call_on(extended_open, R"(\NEW.$$$)"), step.error);
        if (step.error != 0) continue;
        EXPECT_EQ(returned_cx(), step.done);
        EXPECT_EQ(size(), step.size);
        write("data");
        call(close_file);
    }
    EXPECT_EQ(host_text("NEW.$$$"), "data");
}

TEST_P(hostdrive, the_current_directory_changes_only_to_folders_and_stays_inside_its_record) {
    EXPECT_EQ(call_on(change_directory, R"(\HELLO.TXT)"), 3);
    EXPECT_EQ(call_on(change_directory, R"(\SUBFOLDE)"), 0);
    EXPECT_STREQ(text_at(cds, 67).c_str(), R"(\\HOSTDRV\SUBFOLDE)");
    EXPECT_EQ(call_on(change_directory, ""), 0);
    EXPECT_STREQ(text_at(cds, 67).c_str(), R"(\\HOSTDRV\)");
    for (const uint16_t root_offset : {58, 0xFFFF}) {
        phys_write16(cds + 0x4F, root_offset);
        EXPECT_EQ(call_on(change_directory, R"(\SUBFOLDE)"), 3);
    }
}

TEST_P(hostdrive, only_calls_for_this_drive_are_claimed) {
    phys_write16(frame + 26, 0x5F02);
    EXPECT_EQ(call(redirection), 0);
    EXPECT_STREQ(text_at(dta, 3).c_str(), "H:");
    EXPECT_STREQ(text_at(file, 11).c_str(), R"(\\HOSTDRV\)");
    EXPECT_EQ(call(redirection, 0, 0, false), 5);

    for (const uint8_t number : {0x12, 0x2F, 0x08, 0x1C}) EXPECT_EQ(call(number), unclaimed);
    put_text(cds, R"(\\SERVER\)");
    EXPECT_EQ(call_on(open_file, R"(\HELLO.TXT)"), unclaimed);
    EXPECT_EQ(call(0x00), 0);
    EXPECT_EQ(sysport_command("open_hostdrv"), "ng");
    sysport_command("close_hostdrv");
    EXPECT_EQ(call(0x00), unclaimed);
}

TEST_P(hostdrive, a_running_driver_gives_its_permission_and_gets_its_answer_in_the_flags) {
    ASSERT_EQ(call_on(get_attributes, R"(\HELLO.TXT)"), 0);
    phys_write8(frame + 18, open_file);
    load_guest("storage/hostdrive_call");
    ASSERT_TRUE(run_until_finished());
    EXPECT_EQ(guest::ah & (flag_zf | flag_cf), flag_zf);
    EXPECT_EQ(read(5), "Hello");
}

TEST_P(hostdrive, nothing_is_renamed_or_deleted_and_without_permission_nothing_is_written) {
    const auto before = all_host_files();
    put_text(sda + dos.second_name, R"(\SUBFOLDE)");
    for (const uint8_t number : {rename_file, delete_file}) EXPECT_EQ(call_on(number, R"(\HELLO.TXT)"), 5);

    machine_config.hdrv_acc = 0;
    phys_write8(sda + 0x2DD, 0x12);
    for (const uint8_t number : {open_file, create_file, extended_open, set_attributes})
        EXPECT_EQ(call_on(number, R"(\HELLO.TXT)"), 5);
    EXPECT_EQ(call_on(create_file, R"(\NEW)"), 5);
    EXPECT_EQ(call_on(get_attributes, R"(\HELLO.TXT)"), 0);
    EXPECT_EQ(returned_ax(), 0x21);
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)", 0), 0);
    EXPECT_EQ(read(5), "Hello");
    phys_write16(file + 2, 2);
    EXPECT_EQ(write("x"), 5);
    EXPECT_EQ(all_host_files(), before);
}

TEST_P(hostdrive, a_write_or_truncation_that_the_host_refuses_is_a_write_fault) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)", 0), 0);
    phys_write16(file + 2, 2);  // the host's handle stays one for reading
    EXPECT_EQ(write("x"), 0x1D);
    EXPECT_EQ(write(""), 0x1D);
    EXPECT_EQ(size(), 12u);
}

TEST_P(hostdrive, no_crafted_name_opens_or_creates_anything) {
    const auto before = all_host_files();
    const std::string names[] = {
        R"(\..\SECRET.TXT)",
        R"(\SUBFOLDE\..\..\X)",
        R"(\../X)",
        R"(\/X)",
        R"(\..)",
        R"(\.)",
        R"(\)",
        "",
        "X",
        R"(\\X)",
        R"(\C:X)",
        R"(\HELLO.T:S)",
        R"(\hello.txt)",
        R"(\HELLO X.TXT)",
        R"(\HELLO.TXTX)",
        R"(\CON)",
        R"(\NUL.TXT)",
        R"(\COM1)",
        R"(\CONOUT$)",
        R"(\A*)",
        "\\\x81/X",
        "\\A\x81",
        "\\\x81.\x81.",
        std::string(119, '\\'),
    };
    for (const std::string& name : names) {
        EXPECT_EQ(call_on(open_file, name), 3) << name;
        EXPECT_EQ(call_on(create_file, name), 3) << name;
    }
    EXPECT_EQ(all_host_files(), before);

    const size_t room = 250 - machine_config.hdrvroot.size();
    machine_config.hdrvroot += std::string(room, '/');
    EXPECT_EQ(call_on(create_file, R"(\TOO_LONG.TXT)"), 3);
    EXPECT_EQ(all_host_files(), before);
}

TEST_P(hostdrive, links_that_lead_out_of_the_folder_are_neither_listed_nor_followed) {
    make_links();
    const auto before = all_host_files();
    EXPECT_THAT(list(R"(\????????.???)", 0x16),
                UnorderedElementsAre(".          ", "..         ", "HELLO   TXT", "SUBFOLDE   ",
                                     "IN      TXT", "INDIR      "));
    EXPECT_THAT(list(R"(\SUBFOLDE\????????.???)", 0x16),
                ElementsAre(".          ", "..         ", "README  MAR"));
    EXPECT_THAT(list(R"(\OUTDIR\????????.???)", 0x16), ElementsAre());
    EXPECT_EQ(call_on(get_attributes, R"(\OUT.TXT)"), 2);
    EXPECT_EQ(call_on(change_directory, R"(\OUTDIR)"), 3);

    const std::string outside[] = {
        R"(\OUT.TXT)",        R"(\OUTDIR\OTHER.TXT)",    R"(\SUBFOLDE\UP\OTHER.TXT)",
        R"(\OUTDIR\NEW.TXT)", R"(\SUBFOLDE\UP\NEW.TXT)", R"(\DANGLING)"};
    phys_write8(sda + 0x2DD, 0x11);
    for (const uint8_t access : {0, 2}) {
        machine_config.hdrv_acc = access;
        for (const std::string& name : outside) {
            for (const uint8_t number : {open_file, create_file, extended_open})
                EXPECT_THAT(call_on(number, name), AnyOf(3, access ? 3 : 5)) << name;
        }
    }
    EXPECT_EQ(all_host_files(), before);

    ASSERT_EQ(call_on(open_file, R"(\IN.TXT)"), 0);
    EXPECT_EQ(read(5), "Hello");
    ASSERT_EQ(call_on(open_file, R"(\INDIR\README.MAR)"), 0);
    EXPECT_EQ(read(6), "inside");
}

// What the host keeps of a folder that has not changed for a while must not hide what changes in it.
TEST_P(hostdrive, a_folder_listed_again_shows_it_as_it_is_now) {
    folder.age("root");
    EXPECT_THAT(list(R"(\HELLO.TXT)", 0), ElementsAre("HELLO   TXT"));
    EXPECT_EQ(found_size(), 12u);

    folder.write("root/hello.txt", "Hello again, world");
    EXPECT_THAT(list(R"(\HELLO.TXT)", 0), ElementsAre("HELLO   TXT"));
    EXPECT_EQ(found_size(), 18u);

    std::filesystem::remove(folder.path("root/hello.txt"));
    folder.link("root/hello.txt", "../secret.txt");
    EXPECT_THAT(list(R"(\????????.???)", 0x16), ElementsAre(".          ", "..         ", "SUBFOLDE   "));
    EXPECT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 3);
}

// A pipe would wait for a program to write into it; a file named AUX or COM1 is a serial port to Windows, and
// NUL.TXT the null device.
TEST_P(hostdrive, names_and_files_that_the_guest_cannot_have_are_neither_listed_nor_opened) {
    for (const char* name : {"aux", "COM1", "NUL.TXT", "CONIN$"})
        folder.host_write("root/" + std::string(name), "x");
    folder.make_pipe("root/PIPE");
    folder.make_pipe("root/sub folder/pipe.txt");
    const auto without_waiting = [](const std::function<void()>& calls) {
        std::future<void> done = std::async(std::launch::async, calls);
        if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return done.get();
        std::fputs("The host drive waits on a pipe or device\n", stderr);
        std::_Exit(1);
    };
    without_waiting([&] {
        EXPECT_THAT(list(R"(\????????.???)", 0x16),
                    UnorderedElementsAre(".          ", "..         ", "HELLO   TXT", "SUBFOLDE   "));
        EXPECT_THAT(list(R"(\SUBFOLDE\????????.???)", 0), ElementsAre("README  MAR"));
        phys_write8(sda + 0x2DD, 0x01);
        for (const uint8_t access : {0, 2}) {
            machine_config.hdrv_acc = access;
            for (const char* name :
                 {R"(\AUX)", R"(\COM1)", R"(\NUL.TXT)", R"(\CONIN$)", R"(\PIPE)", R"(\SUBFOLDE\PIPE.TXT)"}) {
                for (const uint8_t number : {open_file, extended_open})
                    EXPECT_EQ(call_on(number, name), 3) << name;
            }
        }
    });
}

TEST_P(hostdrive, open_files_and_a_search_survive_a_state_load) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 0);
    file = sft + 0x100;
    ASSERT_EQ(call_on(create_file, R"(\SUBFOLDE\NEW.TXT)"), 0);
    write("before, ");
    file = sft;
    call(close_file);
    phys_write8(sda + dos.search_attributes, 0x10);
    ASSERT_EQ(call_on(find_first, R"(\????????)"), 0);
    save_state();
    ASSERT_EQ(load_state(), statefile_ok);

    EXPECT_EQ(call(find_next) + call(find_next), 0);
    EXPECT_EQ(found_name(), "SUBFOLDE   ");
    EXPECT_EQ(read(1), "(failed)");
    file = sft + 0x100;
    EXPECT_EQ(write("after"), 0);
    power_on();
    EXPECT_EQ(host_text("sub folder/NEW.TXT"), "before, after");
}

TEST_P(hostdrive, the_handle_of_a_file_that_is_gone_after_a_state_load_leads_to_no_other) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 0);
    save_state();
    call(close_file);
    ASSERT_TRUE(std::filesystem::remove(folder.path("root/hello.txt")));
    ASSERT_EQ(load_state(), statefile_ok);

    file = sft + 0x100;
    ASSERT_EQ(call_on(create_file, R"(\NEW.TXT)"), 0);
    file = sft;
    EXPECT_EQ(write("x"), 0x1D);
}

TEST_P(hostdrive, a_state_reopens_only_what_the_present_settings_allow) {
    ASSERT_EQ(call_on(open_file, R"(\HELLO.TXT)"), 0);
    save_state();
    machine_config.hdrv_acc = 0;
    ASSERT_EQ(load_state(), statefile_ok);
    machine_config.hdrv_acc = 0x02;
    EXPECT_EQ(write("x"), 0x1D);
    EXPECT_EQ(read(5), "Hello");

    const byte_vector saved = read_file(folder.path("state"));
    const size_t path_field = text_of_bytes(saved).rfind(machine_config.hdrvroot);
    make_links();
    for (const char* name : {"secret.txt", "root\\..\\secret.txt", "root\\sub folder/../../secret.txt",
                             "root\\OUT.TXT", "root\\OUTDIR\\other.txt", "root\\sub folder\\UP\\other.txt"}) {
        byte_vector altered = saved;
        sjis_copy({reinterpret_cast<char*>(&altered[path_field]), path_capacity}, folder.path(name));
        folder.write("state", altered);
        ASSERT_EQ(load_state(), statefile_ok);
        EXPECT_EQ(read(5), "(failed)") << name;
    }
}

}  // namespace
