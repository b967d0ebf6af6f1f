/*
 * Keeps a table of storage units and carries sector transfers to the image files behind them. A
 * unit needs a kind before an image can be attached, and it counts as attached by its path,
 * whether its file is open or not. Transfers open the file when they need it, so handles can be
 * closed between them. Reading, writing and formatting meet in one routine that checks the range,
 * charges processor time and turns host failures into a disk_status.
 */
#include "storage/disk/sxsi.h"

#include "cpu/cpu.h"
#include "machine/core/host.h"
#include "storage/disk/hard_disk_image.h"

namespace {

constexpr unsigned ide_unit_count = 4;
constexpr unsigned scsi_unit_count = 8;

// IDE units come first, then SCSI, in the order of sxsi_unit_codes, on which sxsi_table_init
// depends.
std::array<sxsi_unit, ide_unit_count + scsi_unit_count> units;

bool make_ready(sxsi_unit& unit) {
    if (!unit.is_attached()) return false;
    if (!unit.file) unit.file = unit.cd ? hostfile_open_read(unit.cd->path) : hostfile_open(unit.path);
    if (!unit.file) return false;
    toolwin_hdd_lamp();
    return true;
}

// The 64-bit sector keeps the product from wrapping: sector 20,000,000 of 256 bytes starts
// 5,120,000,000 bytes into the data.
uint64_t file_position(const sxsi_unit& unit, uint64_t sector) {
    return unit.cd ? cdimg_data_position(*unit.cd, sector) : unit.data_offset + sector * unit.sector_size;
}

// Formatting a whole disk is one BIOS call, whose full cost would not fit the scheduler's counters.
void charge_clocks(int32_t clocks) {
    constexpr int32_t longest_debt = 0x800000;
    cpu_clocks_left = std::max(cpu_clocks_left - clocks, -longest_debt);
}

// Hands `move` the file, standing at one sector after another, and that sector's piece of `bytes`.
template <typename Span>
uint8_t transfer(sxsi_unit& unit, uint64_t sector, Span bytes, auto move, uint8_t status_when_short) {
    if (!make_ready(unit)) return disk_status::not_ready;
    if (sector >= unit.total_sectors) return disk_status::equipment_check;

    // A write ends with the medium, so that the file never grows beyond it.
    constexpr bool is_write = std::is_const_v<typename Span::element_type>;
    // 600 bytes in sectors of 256 go as 256, 256 and 88. When a write meets the end of the medium,
    // the pieces before it are already in the file.
    for (; !bytes.empty(); bytes = clipped(bytes, unit.sector_size)) {
        if (is_write && sector >= unit.total_sectors) return disk_status::equipment_check;
        if (hostfile_seek(unit.file, file_position(unit, sector++), seek_from::begin) < 0)
            return disk_status::bad_cylinder;
        const Span piece = clipped(bytes, 0, unit.sector_size);
        charge_clocks(piece.size());
        if (move(unit.file, piece) != piece.size()) return status_when_short;
    }
    return disk_status::ok;
}

}  // namespace

void sxsi_table_init() {
    for (size_t i = 0; i < units.size(); ++i) units[i] = {.code = sxsi_unit_codes[i]};
}

void sxsi_table_term() {
    std::ranges::for_each(sxsi_unit_codes, sxsi_detach_image);
}

void sxsi_close_handles() {
    for (sxsi_unit& unit : units) hostfile_close(unit.file);
}

// Only bit 5 and the low nibble count: 25h gives entry 9, while 28h and 04h give null.
sxsi_unit* sxsi_unit_get(uint8_t code) {
    const unsigned number = sxsi_unit_number(code);
    if (code & sxsi_scsi) return number < scsi_unit_count ? &units[ide_unit_count + number] : nullptr;
    return number < ide_unit_count ? &units[number] : nullptr;
}

std::string_view sxsi_unit_path(uint8_t code) {
    const sxsi_unit* const unit = sxsi_unit_get(code);
    return unit ? unit->path : std::string_view();
}

bool sxsi_set_device(uint8_t code, sxsi_device kind) {
    sxsi_unit* const unit = sxsi_unit_get(code);
    if (!unit) return false;
    // The new kind is stored first, and detaching keeps it. Setting the same kind again leaves the
    // image attached.
    if (std::exchange(unit->kind, kind) != kind) sxsi_detach_image(code);
    return true;
}

sxsi_device sxsi_get_device(uint8_t code) {
    const sxsi_unit* const unit = sxsi_unit_get(code);
    return unit ? unit->kind : sxsi_device::none;
}

bool sxsi_attach_image(uint8_t code, std::string_view path) {
    sxsi_unit* const unit = sxsi_unit_get(code);
    if (!unit || unit->kind == sxsi_device::none || path.empty()) return false;

    // The image opens into a separate unit, so a refusal leaves the old one whole, and `path` may
    // view the unit's own path, which lives until the move.
    sxsi_unit opened{.code = unit->code, .kind = unit->kind, .path = std::string(path)};
    if (!(unit->kind == sxsi_device::cd_rom ? cdimg_open : hdimg_open)(opened, path)) return false;
    *unit = std::move(opened);
    return true;
}

void sxsi_detach_image(uint8_t code) {
    if (sxsi_unit* const unit = sxsi_unit_get(code)) *unit = {.code = unit->code, .kind = unit->kind};
}

bool sxsi_only_sasi_disks() {
    return std::ranges::all_of(std::span(units).first(2), [](const sxsi_unit& unit) {
        return unit.kind == sxsi_device::hard_disk && unit.is_attached() &&
               unit.drive_type != drive_type_not_sasi;
    });
}

bool sxsi_scsi_in_use() {
    return std::ranges::any_of(units, [](const sxsi_unit& unit) {
        return unit.is_scsi() && (unit.is_attached() || unit.kind == sxsi_device::cd_rom);
    });
}

uint8_t sxsi_read_sectors(uint8_t code, uint32_t sector, byte_span buffer) {
    sxsi_unit* const unit = sxsi_unit_get(code);
    if (!unit) return disk_status::not_ready;
    return transfer(*unit, sector, buffer, hostfile_read, disk_status::bad_cylinder);
}

uint8_t sxsi_write_sectors(uint8_t code, uint32_t sector, byte_view bytes) {
    // An unknown code has the kind none and stops here, so the lookup below cannot be null.
    if (sxsi_get_device(code) != sxsi_device::hard_disk) return disk_status::not_ready;
    return transfer(*sxsi_unit_get(code), sector, bytes, hostfile_write, disk_status::not_writable);
}

uint8_t sxsi_format_track(uint8_t code, uint32_t sector) {
    constexpr uint8_t fill = 0xE5;
    const sxsi_unit* const unit = sxsi_unit_get(code);
    if (!unit) return disk_status::not_ready;
    // With 1,000 sectors in all and 33 to a track, sector 990 fills 10. From a sector beyond the
    // end the difference wraps to a large number, a whole track is tried, and transfer refuses it.
    const uint32_t sectors = std::min<uint32_t>(unit->sectors, unit->total_sectors - sector);
    return sxsi_write_sectors(code, sector, byte_vector(sectors * unit->sector_size, fill));
}
