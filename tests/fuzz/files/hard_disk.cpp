// Hard-disk and CD images in each format, used through the BIOS and through the adapters.
#include <filesystem>

#include "storage/disk/sxsi.h"
#include "tests/fuzz/hostile_guest.h"

namespace {

constexpr hard_disk_layout tiny_disk{2, 2, 4, 512};  // small numbers reach its end
constexpr uint8_t cd_unit = sxsi_scsi | 4;

// make is a function, so an image is built only when the input picks its kind. unit decides where
// run puts the path: in a hard disk slot of the configuration, or attached by hand for cd_unit.
constexpr struct image_kind {
    const char* name;
    byte_vector (*make)();
    uint8_t unit;
} kinds[] = {
    {"a.hdi", [] { return hdi_image({}, tiny_disk); }, 0},
    {"a.hdi", [] { return hdi_image({}, sasi_5mb_disk); }, 0},
    {"a.nhd", [] { return nhd_image({}, tiny_disk); }, 0},
    {"a.thd", [] { return thd_image({}, 1); }, 0},
    {"a.hdd", [] { return vhd_image({}, tiny_disk); }, sxsi_scsi},
    {"a.iso", [] { return iso_image({}); }, cd_unit},
    {"a.bin", [] { return raw_cd_image(iso_image({})); }, cd_unit},
    {"a.cue",
     [] {
         return seed_of({},
                        "FILE \"b.bin\" BINARY\nTRACK 1 MODE1/2352\nINDEX 1 00:00:00\nTRACK 2 AUDIO\n"
                        "INDEX 1 00:00:10");
     },
     cd_unit},
};

void run(fuzz_input& input) {
    constexpr uint8_t by_cylinder = 0x80, scsi_device = 0xC0;
    test_machine& machine = fresh_machine();
    const image_kind& kind = input.one_of(kinds);
    const byte_vector image = input.damaged(kind.make());
    const std::string path = machine.folder.write(kind.name, image);

    if (kind.unit == cd_unit) {
        // The cue sheet names b.bin, so that file has to lie beside it before the sheet is
        // attached.
        machine.folder.write("b.bin", raw_cd_image(iso_image({})));
    } else {
        (kind.unit == 0 ? machine_config.HDDFILE[0] : machine_config.SCSIHDD[0]) = path;
        // The second drive gets the first 8 KB of the same bytes under the name b.hdi, whatever
        // their format.
        machine_config.HDDFILE[1] = machine.folder.write("b.hdi", clipped(byte_view(image), 0, 8 * kilobyte));
    }
    sxsi_set_device(cd_unit, sxsi_device::cd_rom);
    machine.power_on();
    if (kind.unit == cd_unit) sxsi_attach_image(cd_unit, path);
    await_bios();

    const sxsi_unit& unit = *sxsi_unit_get(kind.unit);
    const bool is_writable = unit.is_attached() && !unit.cd;
    // Guest writes may land between start and end. A header of 4096 bytes and 16 sectors of 512
    // bytes give 4096 and 12288. A CD or a unit that did not attach gets the image's size and 0,
    // so the checks below then cover the whole file. The product is made in 64 bits because a
    // damaged header can claim more sectors than 32 bits of bytes hold.
    const uint64_t start = is_writable ? unit.data_offset : image.size();
    const uint64_t end = is_writable ? start + uint64_t{unit.total_sectors} * unit.sector_size : 0;
    repeat(input, 24, [&](fuzz_input&) {
        switch (input.byte() % 4) {
        case 0: return work_a_device(input);
        case 1: return call_disk_bios(input, kind.unit);
        case 2: return call_disk_bios(input, kind.unit | by_cylinder);
        default: return call_disk_bios(input, scsi_device | sxsi_unit_number(kind.unit));
        }
    });
    require_sound_machine();

    // An image that was cut short may grow as the guest writes to it, but no further than the last
    // sector it claims.
    require(std::filesystem::file_size(path) <= std::max(end, image.size()),
            "nothing is written behind the disk");
    const byte_vector after = read_file(path);
    // If the cut took part of the header, start lies behind the old end. The new file is then
    // compared up to the old size only, as anything after that was added by writes.
    require(std::ranges::equal(clipped(byte_view(after), 0, std::min(start, image.size())),
                               clipped(byte_view(image), 0, start)),
            "an image keeps its header");
}

// seeds_for_kinds puts the kind in the first byte, so run must choose from kinds before it reads
// anything else.
const fuzz_subject subject("hard_disk", run, [] { return seeds_for_kinds(std::size(kinds), 600); });

}  // namespace
