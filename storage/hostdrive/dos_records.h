// The records that DOS shares with a network redirector, as they lie in guest memory.
#pragma once

#include <cstdint>

#include "machine/core/linear.h"
#include "storage/hostdrive/fcb_name.h"

struct far_pointer {
    uint16_t offset;
    uint16_t segment;

    constexpr far_pointer operator+(unsigned distance) const {
        return {static_cast<uint16_t>(offset + distance), segment};
    }

    template <plain_record T>
    T read() const {
        return read_guest_record<T>(segment, offset);
    }

    void write_bytes(byte_view bytes) const { segoff_write_block(segment, offset, bytes); }
    void write(const plain_record auto& record) const { write_bytes(bytes_of(record)); }
};

// The registers of the call, as the driver pushed them. DOS's own parameter lies just behind.
struct register_frame {
    uint16_t es, ds, di, si, bp, sp, bx, dx, cx, ax, ip, cs, flags;
};
static_assert(sizeof(register_frame) == 26);

// Offsets into the swappable data area, where DOS prepares a call.
struct data_area_layout {
    uint16_t transfer_address;
    uint16_t first_name;  // a full path, from behind the drive's network name
    uint16_t second_name;
    uint16_t search_block;
    uint16_t found_entry;
    uint16_t first_fcb_name;
    uint16_t search_attributes;
    uint16_t current_directory;  // points at the drive's current_directory_record
    uint16_t open_action = 0x2DD;
    uint16_t open_mode = 0x2E1;
};
inline constexpr data_area_layout dos3_data_area{0x0C, 0x9B, 0x11B, 0x192, 0x1A7, 0x218, 0x23A, 0x26C};
inline constexpr data_area_layout dos4_data_area{0x0C, 0xA7, 0x127, 0x19E, 0x1B3, 0x22B, 0x24D, 0x282};

// What is left of a 128-byte name buffer behind the network name.
using dos_path_field = std::array<char, 119>;

#pragma pack(push, 1)

struct current_directory_record {
    std::array<char, 67> path;
    uint8_t unused[12];
    uint16_t root_offset;  // where in `path` the drive's own directories begin
};
static_assert(sizeof(current_directory_record) == 81);

// An entry of the system file table: one open file.
struct file_table_entry {
    uint16_t references;
    uint16_t open_mode;
    uint8_t attributes;
    uint16_t device;  // the drive number, and flags
    uint32_t driver;
    uint16_t slot;  // on a local drive, the first cluster
    uint16_t time;
    uint16_t date;
    uint32_t size;
    uint32_t position;
    std::array<uint8_t, 7> place_on_disk;
    fcb_name name;
};
static_assert(sizeof(file_table_entry) == 43);

// What FIND FIRST leaves with the program, and FIND NEXT gets back.
struct search_block {
    uint8_t drive;
    fcb_name pattern;
    uint8_t attributes;
    uint32_t place_on_disk;
};
static_assert(sizeof(search_block) == 17);

struct directory_entry {
    fcb_name name;
    uint8_t attributes;
    uint8_t unused[10];
    uint16_t time;
    uint16_t date;
    uint16_t cluster;
    uint32_t size;
};
static_assert(sizeof(directory_entry) == 32);

#pragma pack(pop)
