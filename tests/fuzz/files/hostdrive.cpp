// Requests to the host drive, and its part of a state file. Nothing outside its folder may be opened, and
// nothing inside changed without the user's leave.
#include <filesystem>

#include "cpu/cpu.h"
#include "machine/core/memory.h"
#include "storage/hostdrive/drive_state.h"
#include "storage/hostdrive/hostdrv.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

// The offset comes first and every segment is 0, so an offset is also a physical address. run
// relies on this when it clears memory up to transfer_area, and request when it passes a bare
// offset in DI or BP.
constexpr far_pointer driver_info{0x0700, 0}, stack{0x0800, 0}, data_area{0x1000, 0}, directory{0x2000, 0},
    file_table{0x3000, 0}, transfer_area{0x4000, 0};
constexpr uint8_t drive = 7;
constexpr std::string_view greeting = "Hello, world";

// Builds the chain of pointers that leads to DOS's data: 0x0600 points to driver_info, that points
// to data_area, and that to the transfer area and the current directory. The layout has to match
// dos_major, as it says where in data_area the last two pointers lie. All of it is in place before
// open_hostdrv is called.
void open_drive(uint8_t dos_major, const data_area_layout& layout) {
    far_pointer{0x0600, 0}.write(driver_info);
    driver_info.write(std::array<uint8_t, 3>{drive, dos_major, 30});
    (driver_info + 3).write(data_area);
    (data_area + layout.transfer_address).write(transfer_area);
    (data_area + layout.current_directory).write(directory);
    // 9 is the index of the last backslash in the path, where the drive's own root begins.
    directory.write(current_directory_record{{R"(\\HOSTDRV\)"}, {}, 9});
    open_hostdrv();
}

// Joins up to seven parts into a path that need not make sense. The empty choice stands for up to
// 15 raw bytes, which may include zeros. In Shift JIS, 0x95 followed by a backslash is one
// character, so code that looks for separators byte by byte would split it.
std::string chosen_path(fuzz_input& input) {
    std::string path;
    for (unsigned parts = input.byte() % 8; parts > 0; --parts) {
        const std::string_view part = input.one_of<std::string_view>(
            {"\\HELLO.TXT", "\\SUB", "\\NEW.TXT", "\\????????.???", "\\..", "\\.", "\\", "/", "..",
             "SECRET.TXT", "\\CON", "\x95\\", ":", " ", "\\OUT", "\\OUT.TXT", "\\GONE", ""});
        path += part.empty() ? text_of_bytes(input.bytes(input.byte() % 16)) : part;
    }
    return path;
}

void request(fuzz_input& input, const data_area_layout& layout) {
    register_frame frame{};
    frame.ax = input.one_of({0x16, 0x17, 0x2E, 0x08, 0x09, 0x06, 0x1B, 0x1C, 0x05, 0x0E, 0x0F, 0x11, 0x13,
                             0x1E, 0x21, 0x00, 0x07, 0x0A, 0xFF});
    // DI points to the first or the second entry of the file table, so two files can be in use at
    // once.
    frame.di = file_table.offset + input.byte() % 2 * sizeof(file_table_entry);
    frame.cx = input.number();
    frame.dx = input.number();
    // The request travels in memory: SS becomes 0 and BP this offset below, so SS:BP points to the
    // frame, with one more word right behind it.
    stack.write(frame);
    (stack + sizeof(frame)).write(input.one_of<uint16_t>({0x5F02, 0}));

    const std::string path = chosen_path(input);
    // The extra byte is the zero that c_str() puts behind the text. Both names get the same path.
    for (const uint16_t name : {layout.first_name, layout.second_name})
        (data_area + name).write_bytes(bytes_of_text({path.c_str(), path.size() + 1}));
    // Takes what follows the last backslash: "\SUB\NEW.TXT" gives "NEW.TXT". Without a backslash,
    // rfind gives npos, and npos + 1 is 0, so the whole path is taken. A name that does not fit an
    // FCB becomes a pattern of question marks.
    const std::string_view last = std::string_view(path).substr(path.rfind('\\') + 1);
    (data_area + layout.first_fcb_name).write(fcb_from_dos_name(last).value_or(fcb_padded("???????????")));
    const uint8_t mode = input.number();
    for (const uint16_t field : {layout.open_mode, layout.search_attributes}) (data_area + field).write(mode);
    (data_area + layout.open_action).write(input.byte());
    if (input.flag()) far_pointer{frame.di, 0}.write(std::array<uint16_t, 2>{1, mode});
    if (input.flag()) {
        const far_pointer record = input.one_of({file_table, directory, data_area, stack});
        // The edit comes after the well-formed values, so it can spoil them. Memory is cleared
        // once per input and not per request, so a spoilt pointer in driver_info's chain or a
        // spoilt file entry stays for the requests that follow.
        input.edit(memory_range(record.offset, record.offset == data_area.offset ? 0x300 : 0x60));
    }

    cpu_set_real_segment(seg_ss, 0);
    guest::bp = stack.offset;
    cpu_set_flags(flag_cf, input.byte() != 0xFF);
    intr_hostdrv();
}

void reload_state(fuzz_input& input) {
    statefile_handle saved;
    if (hostdrv_state_save(saved) != statefile_ok) return;
    const byte_vector bytes = input.damaged(saved.written);
    statefile_handle section{.stored = byte_reader(bytes)};
    // After a failed load the drive is closed, and the remaining requests of this input meet a
    // closed drive.
    if (hostdrv_state_load(section) == statefile_failed) close_hostdrv();
}

void run(fuzz_input& input) {
    // The machine is made fresh for the first input only. Later inputs depend on the lines below,
    // which close the drive, clear its memory and rebuild its folder.
    static const test_machine& machine = fresh_machine();
    const std::string root = machine.folder.path("root/");
    close_hostdrv();
    std::ranges::fill(memory_range(0, transfer_area.offset), 0);
    std::filesystem::remove_all(root);
    machine.folder.write("SECRET.TXT", "outside");
    machine.folder.write("root/sub/a long name.markdown", "inside");
    const std::string hello = machine.folder.write("root/hello.txt", greeting);
    // Three links lead out of the root: to its parent, to a file that exists and to one that does
    // not, which a careless create would bring into being outside. IN.TXT points to a file within
    // the root.
    machine.folder.link("root/OUT", "..");
    machine.folder.link("root/OUT.TXT", "../SECRET.TXT");
    machine.folder.link("root/GONE", "../NEW.TXT");
    machine.folder.link("root/sub/IN.TXT", "../hello.txt");
    confine_files_to(root);

    const uint8_t kind = input.byte();
    // Bit 0 picks the DOS version and bit 1 makes the drive read-only, so the four kinds of seed,
    // 0 to 3, cover each pairing.
    const bool is_dos3 = bit_is_set(kind, 0), is_writable = !bit_is_set(kind, 1);
    const data_area_layout& layout = is_dos3 ? dos3_data_area : dos4_data_area;
    machine_config.hdrvroot = root;
    machine_config.hdrv_acc = is_writable ? 0xFF : 0;
    open_drive(is_dos3 ? 3 : 5, layout);
    repeat(input, 40,
           [&](fuzz_input&) { input.byte() % 16 == 1 ? reload_state(input) : request(input, layout); });

    if (is_writable) return;
    require(text_of_bytes(read_file(hello)) == greeting, "a read-only drive keeps its files");
    // The seven are sub, the long name, hello.txt and the four links. The iterator counts folders
    // and links but does not walk into a linked folder, so OUT adds one and not its target's
    // contents.
    require(std::distance(std::filesystem::recursive_directory_iterator(root), {}) == 7,
            "a read-only drive gains no files");
}

const fuzz_subject subject("hostdrive", run, [] { return seeds_for_kinds(4, 800); });

}  // namespace
