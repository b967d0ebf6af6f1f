// Floppy images in each format, read, written and formatted through the BIOS and through the controller.
#include "machine/core/ioport.h"
#include "storage/drive_manager.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

// These take only the media bytes from the full formats and set smaller layouts of their own.
constexpr floppy_layout short_2d{2, 16, 1, floppy_2d.d88_media, floppy_2d.fdi_media};
constexpr floppy_layout short_2dd{2, 8, 2, floppy_2dd.d88_media, floppy_2dd.fdi_media};
constexpr floppy_layout short_144{2, 18, 2, floppy_144.d88_media, floppy_144.fdi_media};

// The extension in the name decides how the image is opened, so it must suit the function that
// makes it. The device is the number under which the BIOS is asked for that kind of disk.
constexpr struct image_kind {
    const char* name;
    byte_vector (*make)(byte_view, const floppy_layout&);
    floppy_layout layout;
    uint8_t device;
} kinds[] = {
    {"a.d88", d88_image, short_floppy, 0x90}, {"a.d88", d88_image, short_2d, 0x50},
    {"a.d88", d88_image, short_2dd, 0x10},    {"a.d88", d88_image, short_144, 0x30},
    {"a.fdi", fdi_image, short_floppy, 0x90}, {"a.fdi", fdi_image, short_2dd, 0x10},
    {"a.fdi", fdi_image, short_144, 0x30},    {"a.hdm", plain_floppy_image, floppy_2hd, 0x90},
};

// A command that is near enough to right to find its sector, and the transfer without DMA.
void command_controller(fuzz_input& input, const floppy_layout& layout) {
    constexpr uint16_t status_port = 0x90, data_port = 0x92;
    // The command byte itself is taken from the input unchanged.
    ioport_out8(data_port, input.byte());
    for (const unsigned usual : {0u, 0u, 0u, 1u, unsigned{layout.n}, layout.sectors, 0x1Bu, 0xFFu}) {
        const uint8_t change = input.byte();
        // Three of four values of the change byte, those below 0xC0, keep the usual parameter.
        // Once the controller executes or has something to send, no more parameters are written.
        if (!(ioport_in8(status_port) & (fdc_executing | fdc_to_host)))
            ioport_out8(data_port, change < 0xC0 ? usual : input.number());
    }
    const uint8_t step = input.byte();
    // The limit ends the loop even if damaged data keeps the controller busy. Bytes written run in
    // steps, so a step of 3 gives 0, 3, 6 and so on.
    for (unsigned count = 0; count < 4 * kilobyte && (ioport_in8(status_port) & fdc_busy); ++count) {
        ioport_in8(status_port) & fdc_to_host ? void(ioport_in8(data_port))
                                              : ioport_out8(data_port, count * step);
    }
}

void run(fuzz_input& input) {
    test_machine& machine = fresh_machine();
    const image_kind& kind = input.one_of(kinds);
    // The image is well formed before damage, so many inputs get past the first checks of the
    // format.
    const byte_vector image = input.damaged(kind.make({}, kind.layout));
    machine_config.USE144FD = true;
    machine.power_on();
    await_bios();

    const std::string path = machine.folder.write(kind.name, image);
    // Only the byte 0xFF asks for write protection, which leaves most runs free to write.
    drivemgr_insert_floppy(0, path, floppy_format::by_extension, input.byte() == 0xFF);
    // A copy, so the checks at the end judge the disk as it was inserted, whatever happens to the
    // drive in between.
    const fdd_drive disk = *fdd_drive_record(0);
    repeat(input, 24, [&](fuzz_input&) {
        // Two of the four values lead to the BIOS, the others to the devices and the controller.
        switch (input.byte() % 4) {
        case 0: return work_a_device(input);
        case 1: return command_controller(input, kind.layout);
        default: return call_disk_bios(input, kind.device);
        }
    });
    require_sound_machine();

    const byte_vector after = read_file(path);
    // The file may differ only if the image was accepted and is writable.
    require(after == image || (disk.kind != floppy_kind::none && !disk.read_only),
            "a protected disk is kept");
    require(after.size() >= image.size(), "an image never shrinks");
    if (disk.kind == floppy_kind::fixed_geometry) {
        // The length is compared before the header, as std::equal relies on the new file being
        // long enough.
        require(after.size() == image.size(), "an image of fixed geometry never grows");
        require(std::equal(image.begin(), image.begin() + disk.geometry.data_offset, after.begin()),
                "an image keeps its header");
    }
}

// The seeds cover each of the eight kinds.
const fuzz_subject subject("floppy", run, [] { return seeds_for_kinds(std::size(kinds), 600); });

}  // namespace
