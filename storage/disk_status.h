// Results of disk operations, as the disk BIOS returns them in AH. From 20h on they are failures.
#pragma once

#include <cstdint>

namespace disk_status {
inline constexpr uint8_t ok = 0x00;
inline constexpr uint8_t equipment_check = 0x40;  // hard disks: the sector is beyond the medium
inline constexpr uint8_t not_ready = 0x60;
inline constexpr uint8_t not_writable = 0x70;
inline constexpr uint8_t no_data = 0xC0;          // floppies: the track has no such sector
inline constexpr uint8_t bad_cylinder = 0xD0;     // hard disks: the host could not seek or read
inline constexpr uint8_t no_address_mark = 0xE0;  // floppies: the track cannot be reached
}  // namespace disk_status
