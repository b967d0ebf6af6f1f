// IDE, SASI and SCSI disks. With bit 7 of AL set, CX, DH and DL are the cylinder, the head and the sector;
// otherwise DL:CX is the sector's number.
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "machine/core/frametime.h"
#include "machine/core/host.h"
#include "machine/core/settings.h"
#include "storage/disk/sxsi.h"

using enum disk_command;

namespace {

enum class bus { sasi, ide, scsi };

// Also the size of the buffer in transfer, which is why addressed_sector turns away a unit with
// larger sectors.
constexpr uint32_t largest_sector = 1024;
// A SASI sector number has 21 bits, so the top three of DL are dropped: DL = E1h with CX = 2345h
// is sector 012345h.
constexpr uint32_t sasi_sector_mask = 0x1FFFFF;
constexpr uint8_t bad_address = 0xD0;
constexpr uint8_t ide_drive_type = 0x0F;

// Whole values of AH.
constexpr uint8_t sense_geometry = 0x84;
constexpr uint8_t sense_set_geometry = 0x24;
constexpr uint8_t sense_sector_mode = 0x44;
constexpr uint8_t format_whole_unit = 0x80;

struct geometry {
    uint16_t sector_size;
    uint16_t cylinders;
    uint8_t heads;
    uint8_t sectors;
};

geometry geometry_of(const sxsi_unit& unit) {
    return {unit.sector_size, unit.cylinders, unit.heads, unit.sectors};
}

// Fills the same registers from which sense_set_geometry takes a geometry, so a program can hand
// back what it has read.
void report(const geometry& shape) {
    guest::bx = shape.sector_size;
    guest::cx = shape.cylinders;
    guest::dx = make_word(shape.sectors, shape.heads);
}

// ---- A SCSI disk has no geometry of its own, so the BIOS keeps one for it

struct scsi_entry {
    static constexpr uint16_t cylinder_bits = 0x0FFF;
    static constexpr uint16_t size_512 = 0x1000;
    static constexpr uint16_t size_1024 = 0x2000;
    static constexpr uint16_t has_high_cylinders = 0x4000;  // their bits 12-15 are above the heads
    static constexpr uint16_t soft_sectored = 0x8000;

    // Entries are copied to and from guest memory as they stand, so the order and sizes of these
    // fields are the layout there: four bytes a unit.
    uint8_t sectors;
    uint8_t heads;
    uint16_t word;

    // Packs 5000 cylinders (1388h), 8 heads and 512-byte sectors like this: the cylinders' high
    // digit 1 goes above the heads, giving 18h, and the word is 0388h with the flags for 512
    // bytes, high cylinders and soft sectors, D388h.
    static scsi_entry of(const geometry& shape) {
        const uint8_t high_cylinders = shape.cylinders >> 12;
        return {shape.sectors, uint8_t(shape.heads | high_cylinders << 4),
                uint16_t((shape.cylinders & cylinder_bits) | bits_if(high_cylinders, has_high_cylinders) |
                         bits_if(shape.sector_size == 512, size_512) |
                         bits_if(shape.sector_size == 1024, size_1024) | soft_sectored)};
    }

    // Bits 12-13 of the word are a shift of 256, so an entry with neither size bit set stands for
    // 256-byte sectors. The upper half of `heads` counts as cylinders only when the flag says so.
    geometry shape() const {
        const unsigned high_cylinders = word & has_high_cylinders ? heads >> 4 : 0;
        return {uint16_t(256 << bit_field(word, 12, 2)),
                uint16_t((word & cylinder_bits) | high_cylinders << 12), uint8_t(bit_field(heads, 0, 4)),
                sectors};
    }
};

uint16_t scsi_entry_address(uint8_t code) {
    return work_area::scsi_parameters + bit_field(code, 0, 3) * sizeof(scsi_entry);
}

// Rebuilds the equipment bits and the entries together. A unit that is not attached gets an entry
// of zeros, so nothing of an earlier disk or of a geometry set by the guest remains.
void note_scsi_disks() {
    constexpr unsigned units = 4;
    work_area::scsi_equipment = 0;
    for (unsigned number = 0; number < units; ++number) {
        const sxsi_unit& unit = *sxsi_unit_get(sxsi_scsi + number);
        work_area::scsi_equipment.set(bit(number), unit.is_attached());
        write_guest_record(0, scsi_entry_address(unit.code),
                           unit.is_attached() ? scsi_entry::of(geometry_of(unit)) : scsi_entry{});
    }
}

// Works on the entry in guest memory. Setting a geometry changes that entry alone:
// addressed_sector goes by the unit's own geometry. Values of AH not listed here succeed and
// change no register but the status.
uint8_t sense_scsi(const sxsi_unit& unit) {
    const uint16_t address = scsi_entry_address(unit.code);
    const auto entry = read_guest_record<scsi_entry>(0, address);
    switch (guest::ah) {
    case sense_set_geometry:
        write_guest_record(0, address, scsi_entry::of({guest::bx, guest::cx, guest::dh, guest::dl}));
        break;
    case sense_sector_mode: guest::bx = entry.word & scsi_entry::soft_sectored ? 2 : 1; break;
    case sense_geometry: report(entry.shape()); break;
    }
    return disk_status::ok;
}

// The result doubles as the status: SASI gives the low three bits of its drive type, IDE a fixed
// type. IDE has no kept entry, so its geometry comes straight from the unit.
uint8_t sense_unit(const sxsi_unit& unit, bus kind) {
    if (kind == bus::scsi) return sense_scsi(unit);
    if (kind == bus::sasi) return bit_field(unit.drive_type, 0, 3);
    if (guest::ah == sense_geometry) report(geometry_of(unit));
    return ide_drive_type;
}

// ---- Sectors

std::optional<uint32_t> addressed_sector(const sxsi_unit& unit, bus kind) {
    using namespace guest;
    // A size of zero would keep the loop in transfer from ever advancing, and a size above the
    // limit would overrun its buffer.
    if (unit.sector_size == 0 || unit.sector_size > largest_sector) return {};
    if (al & device::physical) {
        // All three count from zero, sectors included. With 8 heads and 17 sectors, cylinder 2,
        // head 3, sector 4 is (2 * 8 + 3) * 17 + 4 = 327.
        if (dl >= unit.sectors || dh >= unit.heads || cx >= unit.cylinders) return {};
        return (uint32_t{cx} * unit.heads + dh) * unit.sectors + dl;
    }
    const uint32_t sector = make_dword(cx, dl) & (kind == bus::sasi ? sasi_sector_mask : ~0u);
    if (sector >= unit.total_sectors) return {};
    return sector;
}

// Moves BX bytes, where 0 means 64 KB. The last piece may be shorter than a sector: 768 bytes on a
// disk of 512-byte sectors go as 512 and 256. Only the first sector number is checked here; after
// that the status of each sector decides whether to go on.
uint8_t transfer(const sxsi_unit& unit, bus kind, bool writing) {
    auto sector = addressed_sector(unit, kind);
    if (!sector) return bad_address;
    const uint32_t address = real_address(guest::es, guest::bp);
    const uint32_t count = guest::bx ? guest::bx : 64 * kilobyte;

    std::array<uint8_t, largest_sector> buffer;
    uint8_t status = disk_status::ok;
    for (uint32_t done = 0; done < count; done += unit.sector_size, ++*sector) {
        const byte_span data(buffer.data(), std::min<uint32_t>(unit.sector_size, count - done));
        if (writing) linear_read_block(address + done, data);
        status = writing ? sxsi_write_sectors(unit.code, *sector, data)
                         : sxsi_read_sectors(unit.code, *sector, data);
        // Leaves before the copy, so a sector that failed to read does not reach guest memory. The
        // sectors before it have been moved already.
        if (status >= disk_status::first_failure) break;
        if (!writing) linear_write_block(address + done, data);
    }
    return status;
}

// A whole unit is formatted a few megabytes at a time, and its caller is held in the call in between. Each
// step costs the guest a frame at most, and the host answers its user between steps, which a slow disk
// makes shorter.
constexpr uint32_t format_step_bytes = 4 * megabyte;
constexpr uint32_t format_step_ms = 50;
constexpr uint32_t format_steps_per_second = 60;

// Progress of a whole-unit format. AX and the place of the return address identify the call, so
// that a repeat of it resumes and a different call starts at sector 0.
struct unit_format {
    uint16_t ax;
    uint16_t caller_segment, caller_offset;  // where the call's return address lies
    uint32_t next_sector = 0;

    bool is_for(const unit_format& call) const {
        return std::tie(ax, caller_segment, caller_offset) ==
               std::tie(call.ax, call.caller_segment, call.caller_offset);
    }
};
// One format can be held at a time. It is set only between the steps of an unfinished one.
std::optional<unit_format> held_format;

// Track by track up to the capacity, which the last track may overhang: an image made elsewhere may round
// its geometry either way.
std::optional<uint8_t> format_unit(const sxsi_unit& unit, guest_word caller) {
    unit_format call{guest::ax, caller.segment, caller.offset};
    if (held_format && held_format->is_for(call)) call.next_sector = held_format->next_sector;
    // Cleared first, so that success, failure and a different call all leave nothing held; only an
    // unfinished step sets it again below.
    held_format.reset();

    // The host's time spent here is not for the emulation to catch up on afterwards.
    const uint32_t frames = frametime_count();
    const uint32_t started = host_tick_ms();
    const int32_t clocks = cpu_clocks_left;
    const uint32_t track_bytes = unit.sectors * unit.sector_size;
    uint8_t status = disk_status::ok;
    // Whichever limit is reached first ends the step. Tracks of 32 sectors of 512 bytes are 16 KB,
    // so a fast disk does 256 of them in 4 MB.
    const auto has_time = [&](uint32_t bytes) {
        return bytes < format_step_bytes && host_tick_ms() - started < format_step_ms;
    };
    for (uint32_t bytes = 0;
         call.next_sector < unit.total_sectors && status == disk_status::ok && has_time(bytes);
         bytes += track_bytes, call.next_sector += unit.sectors)
        status = sxsi_format_track(unit.code, call.next_sector);
    frametime_set_count(frames);
    const int32_t step_clocks = pccore_config.cpu_clock_hz / format_steps_per_second;
    // Charges the guest at most one sixtieth of a second, however many clocks the step used: at 12
    // MHz no more than 200,000.
    cpu_clocks_left = std::max(cpu_clocks_left, clocks - step_clocks);

    // Any status but ok ends the format for good. With 1000 sectors and 32 to a track, the last
    // track starts at 992 and completes it. An empty result means there is more to do and the call
    // must be repeated.
    if (status != disk_status::ok || call.next_sector >= unit.total_sectors) return status;
    held_format = call;
    return {};
}

// Only a SCSI unit can be formatted whole. A single track has to be addressed by its first sector,
// hence the test of DL.
std::optional<uint8_t> format_tracks(const sxsi_unit& unit, bus kind, guest_word caller) {
    if (guest::ah & format_whole_unit) return kind == bus::scsi ? format_unit(unit, caller) : bad_address;
    if (guest::dl != 0) return disk_status::end_of_cylinder;
    const auto sector = addressed_sector(unit, kind);
    return sector ? sxsi_format_track(unit.code, *sector) : bad_address;
}

uint8_t run_scsi_only(const sxsi_unit& unit, disk_command command) {
    if (command == read_defects) {
        guest::cx = 0;
        return disk_status::ok;
    }
    // BH holds a size code, and the command succeeds only if it fits the disk: code 2 is 128 << 2
    // = 512 bytes.
    const bool size_matches = command == read_id && unit.sector_size == 128 << bit_field(guest::bh, 0, 2);
    return size_matches ? disk_status::ok : disk_status::equipment_check;
}

// Empty only while a whole-unit format is unfinished; every other path gives a status.
std::optional<uint8_t> run_command(bus kind, guest_word caller) {
    const sxsi_unit* const unit = sxsi_unit_get(guest::al);
    if (!unit) return disk_status::not_ready;
    const auto command = disk_command(bit_field(guest::ah, 0, 4));
    // Comes before the test for an attached unit, because it surveys all units of the interface
    // and has to work when the addressed one is absent.
    if (command == initialise) {
        kind == bus::scsi ? note_scsi_disks() : hdbios_note_sasi_disks();
        return disk_status::ok;
    }
    if (!unit->is_attached()) return disk_status::not_ready;

    switch (command) {
    // These succeed on an attached unit without touching its image.
    case verify:
    case recalibrate:
    case retract: return disk_status::ok;
    case sense: return sense_unit(*unit, kind);
    case read:
    case write: return transfer(*unit, kind, command == write);
    case format: return format_tracks(*unit, kind, caller);
    default: return kind == bus::scsi ? run_scsi_only(*unit, command) : disk_status::equipment_check;
    }
}

bool is_fitted(uint8_t interface) {
    return pccore_config.disk_interfaces & interface;
}

}  // namespace

// IDE and SASI share this entry, and IDE wins if the settings have both.
std::optional<uint8_t> hdbios_sasi(guest_word caller) {
    if (is_fitted(interface_ide)) return run_command(bus::ide, caller);
    return is_fitted(interface_sasi) ? run_command(bus::sasi, caller) : disk_status::not_ready;
}

std::optional<uint8_t> hdbios_scsi(guest_word caller) {
    return is_fitted(interface_scsi) ? run_command(bus::scsi, caller) : disk_status::not_ready;
}

// True when this very call has a format in progress. AX must still be as the guest passed it,
// since it is part of the match.
bool hdbios_holds(guest_word caller) {
    return held_format && held_format->is_for({guest::ax, caller.segment, caller.offset});
}

void hdbios_reset() {
    held_format.reset();
}

bool hdbios_serves(uint8_t unit_code) {
    return is_fitted(unit_code & sxsi_scsi ? interface_scsi : interface_ide | interface_sasi);
}

// Units 0 and 1 become bits 8 and 9. Both are written at once, so the bit of a detached disk is
// cleared.
void hdbios_note_sasi_disks() {
    const auto disk_bit = [](uint8_t code) {
        return bits_if(sxsi_unit_get(code)->is_attached(), bit(8 + code));
    };
    work_area::disk_equipment.copy(work_area::hard_disks, disk_bit(0) | disk_bit(1));
}
