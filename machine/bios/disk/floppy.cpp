// Floppy commands go straight to the drives. The controller only ends them, so that its result bytes and its
// interrupt are what a program expects.
//
//   AH  x-------  both sides of the cylinder       CL  cylinder      DL  sector
//       -x------  MFM                              DH  head          CH  size code
//       ---x----  seek first
#include <algorithm>

#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "machine/core/pic.h"
#include "storage/floppy/fdd.h"
#include "storage/floppy/seek_sound.h"

using enum disk_command;

namespace {

constexpr uint8_t with_seek = 0x10;
constexpr uint8_t with_mfm = 0x40;
constexpr uint8_t with_multi_track = 0x80;

// The same bits in a sense and a set-mode command.
constexpr uint8_t sense_drive_type = 0x80;
constexpr uint8_t sense_144 = 0x40;
constexpr uint8_t set_cylinder_modes = 0x80;

constexpr uint8_t type_has_fixed_drives = 0x40;  // of AL: the 640 KB interface's drives have one mode only

// What a sense adds to the status.
constexpr uint8_t is_two_sided = 0x01;
constexpr uint8_t has_80_cylinders = 0x04;
constexpr uint8_t is_dual_mode_drive = 0x08;
constexpr uint8_t is_triple_mode_drive = 0x0C;

constexpr uint8_t unknown_format = 0xD0;

// `ending` is what the controller has to report, as fdc_result bits; without one it stays silent.
struct outcome {
    uint8_t status = disk_status::ok;
    std::optional<uint32_t> ending{};
    uint32_t bytes = 0;
};
constexpr uint32_t ended_normally = 0;

guest_byte drive_modes() {
    return fdc.uses_1m_ports() ? work_area::drive_modes_1m : work_area::drive_modes_640k;
}

bool drive_has_80_cylinders() {
    return bit_is_set(drive_modes(), 4 + fdc.drive);
}

// A disk of 40 cylinders in a drive of 80.
bool steps_double() {
    if ((guest::al & device::type_mask) == device::floppy_320k) return true;
    return !(guest::al & device::physical) && !drive_has_80_cylinders();
}

bool moves_the_head(disk_command command) {
    return std::ranges::count(std::array{seek, verify, read_diagnostic, write, read, read_id, format},
                              command);
}

void select(uint8_t drive, uint8_t head) {
    if (drive != fdc.drive || head != fdc.head) fdc.read_id_index = 0;
    fdc.drive = drive;
    fdc.head = head;
}

bool seek_to(uint8_t cylinder) {
    fdc.target_cylinder = cylinder;
    return fdd_check_cylinder();
}

// The sectors in a track of the present size code and density, from the drive's table; 0 for no such format.
// A size code has four words there: MFM and FM, each for a transfer and for formatting, each with its gap.
uint8_t fdbios_param(bool for_formatting) {
    guest_word pointers{bios_rom::floppy_parameters_144, bios_rom::segment};
    if (!fdc.mode_144[fdc.drive]) {
        const guest_far_pointer& table = fdc.mode == floppy_mode::hd_1m ? work_area::floppy_parameters_1m
                                                                        : work_area::floppy_parameters_640k;
        pointers.offset = table.offset;
        pointers.segment = table.segment;
    }
    const guest_word formats{pointers[fdc.drive], pointers.segment};
    return low_byte(formats[4 * std::min<unsigned>(fdc.id.n, 3) + (fdc.mf ? 0 : 2) + for_formatting]);
}

// ---- Transfers

bool move_sector(disk_command command, uint32_t address, uint32_t length) {
    const byte_span data = byte_span(fdc.buffer).first(length);
    if (command == write) {
        std::fill_n(fdc.buffer.begin(), floppy_sector_size(fdc.id.n), 0);  // a short sector is filled up
        linear_read_block(address, data);
        return fdd_write_sector();
    }
    if (!fdd_read_sector()) return false;
    if (command != verify) linear_write_block(address, data);
    return true;
}

// False at the end of the cylinder, which a verify does not notice.
bool next_sector(disk_command command, uint8_t last_sector) {
    if (fdc.id.r++ != last_sector) return true;
    if ((guest::ah & with_multi_track) && fdc.head == 0) {
        fdc.head = fdc.id.h = fdc.id.r = 1;
        seek_to(fdc.cylinder[fdc.drive]);  // a side that is missing fails at its first sector
        return true;
    }
    if (command == verify) return true;
    ++fdc.id.c;
    fdc.id.r = 1;
    return false;
}

outcome failed_transfer(disk_command command, uint8_t status, uint32_t bytes) {
    if (command == verify) status = disk_status::no_data;
    if (command == read_diagnostic) status = disk_status::ok;
    return {status, command == write ? fdc_result::end_of_cylinder : fdc_result::no_data, bytes};
}

outcome transfer(disk_command command) {
    fdc.id = {guest::cl, guest::dh, guest::dl, guest::ch};
    const uint8_t last_sector = fdbios_param(false);
    if (last_sector == 0) return {unknown_format};

    const uint32_t address = real_address(guest::es, guest::bp);
    uint8_t status = disk_status::ok;
    for (uint32_t done = 0; done < guest::bx;) {
        const uint32_t length = std::min(floppy_sector_size(fdc.id.n), guest::bx - done);
        if (!move_sector(command, address + done, length))
            return failed_transfer(command, fdd_last_status, done);
        // A good sector does not make up for a damaged one before it.
        if (command != verify && status < disk_status::first_failure) status = fdd_last_status;
        done += length;
        if (!next_sector(command, last_sector) && done < guest::bx)
            return failed_transfer(command, disk_status::end_of_cylinder, done);
    }
    return {status, ended_normally, guest::bx};
}

outcome read_next_id() {
    if (!fdd_read_next_id()) return {fdd_last_status};
    guest::cx = make_word(fdc.id.c, fdc.id.n);
    guest::dx = make_word(fdc.id.r, fdc.id.h);
    return {disk_status::ok, ended_normally, floppy_sector_size(fdc.id.n)};
}

// DL is the fill byte, ES:BP the sectors' IDs and BX their length, four bytes an ID. The drive's table only
// says whether the format is one the BIOS knows: the track gets as many sectors as the guest gives IDs. No
// track holds as many as the controller's count byte can give, and the image drops those that do not fit.
outcome format_track() {
    fdc.format_fill = guest::dl;
    fdc.id.n = guest::ch;
    const unsigned ids = guest::bx / sizeof(sector_id);
    if (fdbios_param(true) == 0 || ids == 0) return {unknown_format};
    fdc.format_sectors = std::min<unsigned>(ids, UINT8_MAX);

    // An image of fixed geometry is formatted already, and a format program goes on to write its system area.
    if (fdd_drive_record(fdc.drive)->kind == floppy_kind::fixed_geometry) return {};
    if (!fdd_format_start()) return {disk_status::not_writable};
    for (unsigned i = 0; i < fdc.format_sectors; ++i) {
        if (!fdd_format_add_id(read_guest_record<sector_id>(guest::es, guest::bp + i * sizeof(sector_id))))
            return {disk_status::not_writable};
    }
    return {};
}

// ---- The drive

uint8_t drive_type_bits() {
    if (!(guest::ah & sense_drive_type) || (guest::al & type_has_fixed_drives)) return 0;
    return (guest::ah & sense_144) && fdc.has_144_port ? is_triple_mode_drive : is_dual_mode_drive;
}

uint8_t sense_drive() {
    uint8_t status = fdd_check_media() ? bits_if(fdd_is_protected(fdc.drive), disk_status::write_protected)
                                       : disk_status::no_data;
    if (guest::al & device::physical) {
        status |= is_two_sided;
    } else {
        status |= bits_if(bit_is_set(drive_modes(), fdc.drive), is_two_sided) |
                  bits_if(drive_has_80_cylinders(), has_80_cylinders);
    }
    return status | drive_type_bits();
}

// AL has a bit for each drive.
void set_drive_modes() {
    const unsigned shift = guest::ah & set_cylinder_modes ? 4 : 0;
    drive_modes().copy(0x0F << shift, guest::al << shift);
}

outcome run_on_drive(disk_command command) {
    constexpr unsigned last_double_step = 42;
    if (!fdd_has_image(fdc.drive)) {
        return {uint8_t(disk_status::not_ready | bits_if(command == sense, drive_type_bits())),
                fdc_result::not_ready};
    }
    if (moves_the_head(command) && (guest::ah & with_seek)) {
        const bool found =
            seek_to(steps_double() ? 2 * std::min<unsigned>(guest::cl, last_double_step) : guest::cl);
        if (command == seek) return {disk_status::ok, fdc_result::seek_end};
        if (!found && command != format) return {disk_status::no_address_mark, fdc_result::seek_end};
    }
    if ((command == write || command == format) && fdd_is_protected(fdc.drive))
        return {disk_status::not_writable, fdc_result::not_writable};

    switch (command) {
    case seek: return {};
    case verify:
    case read_diagnostic:
    case read:
    case write: return transfer(command);
    case sense: return {sense_drive()};
    case recalibrate: seek_to(0); return {};
    case read_id: return read_next_id();
    case format: return format_track();
    default: return {disk_status::not_ready};
    }
}

void fdbios_finish(uint32_t ending) {
    fdc.set_status_word(ending);
    if (ending == ended_normally) {
        fdc_end_normal();
    } else if (ending == fdc_result::seek_end) {
        fdc_schedule_interrupt();
        fdc.become_idle();
    } else {
        fdc_end_with_status();
    }
    fdbios_return_through_wait();
}

// ---- Booting

bool find_first_id() {
    return std::ranges::any_of(std::array{fdc_mfm, fdc_fm}, [](uint8_t density) {
        fdc.mf = density;
        fdc.read_id_index = 0;
        return fdd_read_next_id();
    });
}

uint16_t load_boot_sectors(bool is_144) {
    if (!seek_to(0) || !find_first_id()) return 0;
    const uint32_t size = fdc.id.n == 0 || fdc.mf == fdc_fm || is_144 ? boot_size / 2 : boot_size;
    const uint16_t segment = boot_segment + (boot_size - size) / 16;
    const uint32_t piece = std::min(floppy_sector_size(fdc.id.n), size);
    fdc.id.r = 1;
    for (uint32_t done = 0; done < size; done += piece, ++fdc.id.r) {
        if (!move_sector(read, real_address(segment, done), piece)) return 0;
    }
    return segment;
}

}  // namespace

std::optional<floppy_access> floppy_access_of(uint8_t device_code) {
    switch (device_code & device::type_mask) {
    case device::floppy_640k_on_1m: return floppy_access{fdc_ports_1m, false};
    case device::floppy_1m: return floppy_access{fdc_ports_1m | fdc_drives_2hd, false};
    case device::floppy_144:
    case device::floppy_144 | device::physical: return floppy_access{fdc_ports_1m | fdc_drives_2hd, true};
    case device::floppy_320k:
    case device::floppy_640k:
    case device::floppy_640k | device::physical: return floppy_access{0, false};
    default: return {};
    }
}

uint8_t fdbios_command(floppy_access access) {
    const auto command = disk_command(bit_field(guest::ah, 0, 4));
    if ((access.is_144 && !fdc.has_144_port) || ((access.interface ^ fdc.port_be) & fdc_ports_1m))
        return disk_status::equipment_check;
    fdc.set_interface(access.interface);
    if (command != read_id) fdc.read_id_index = 0;
    const uint8_t drive = guest::al % floppy_drive_count;
    if (command != set_mode) fdc.mode_144[drive] = access.is_144;

    if (command == initialise) {
        fdbios_note_equipment(fdc.uses_1m_ports());
        return disk_status::ok;
    }
    if (bit_is_set(pic.slave.imr, (fdc.uses_1m_ports() ? irq_floppy_1m : irq_floppy_640k) % 8))
        return disk_status::equipment_check;
    if (command == set_mode) {
        set_drive_modes();
        return disk_status::ok;
    }

    select(drive, bit_is_set(guest::al, 2) != bit_is_set(guest::dh, 0));
    fdc.mf = guest::ah & with_mfm ? fdc_mfm : fdc_fm;
    const uint8_t old_target = fdc.target_cylinder;
    const outcome result = run_on_drive(command);
    if (result.ending && moves_the_head(command)) fdbios_finish(*result.ending);
    if (fdc.target_cylinder != old_target) seeksnd_head_move(drive, fdc.target_cylinder, result.bytes);
    return result.status;
}

uint16_t fdbios_read_boot(unsigned drive, floppy_access access) {
    if (!fdd_has_image(drive) || (access.is_144 && !fdc.has_144_port)) return 0;
    const uint8_t old_interface = fdc.port_be;
    fdc.set_interface(access.interface);
    fdc.mode_144[drive] = access.is_144;
    select(drive, 0);
    if (const uint16_t segment = load_boot_sectors(access.is_144)) return segment;

    fdc.set_interface(old_interface);
    fdc.mode_144[drive] = false;
    return 0;
}

void fdbios_note_equipment(bool on_1m_interface) {
    using namespace work_area;
    disk_equipment.copy(on_1m_interface ? drives_1m : drives_640k,
                        fdc.equipment << (on_1m_interface ? 0 : 12));
}
