/*
 * Builds floppy, hard disk and CD images in memory, each call returning a new byte vector and
 * sharing no state with others. Most formats fill in a header and then pass it with the contents
 * to one helper that appends and pads them; the hard disk formats go through a further step that
 * limits the padding. D88 and raw CD images are instead put together sector by sector, with extra
 * bytes around each sector's data.
 */
#include "tests/harness/disk_images.h"

#include "support/bits.h"

namespace {

constexpr size_t cd_sector_size = 2048;

// Adds `contents`, and zeros where they are shorter than `size`.
byte_vector followed_by(byte_vector header, byte_view contents, size_t size) {
    // Worked out before the append, which makes the header longer. Contents beyond `size` are
    // kept, not cut: a 512-byte header, 1200 bytes of contents and a size of 1000 give 1712 bytes.
    const size_t least_size = header.size() + size;
    append_bytes(header, contents);
    header.resize(std::max(header.size(), least_size));
    return header;
}

byte_vector hard_disk_file(const byte_vector& header, byte_view contents, const hard_disk_layout& layout) {
    // The multiplication by the sector size is done in 64 bits, so that a large disk meets the
    // limit instead of wrapping round. 10 * 4 * 16 sectors of 512 bytes make 327680, which is
    // padded in full; 153 * 4 * 33 of 256 make 5170176, which is limited.
    const uint64_t size = uint64_t{layout.total_sectors()} * layout.sector_size;
    return followed_by(header, contents, std::min<uint64_t>(size, megabyte));
}

byte_vector header_with_signature(std::string_view signature, size_t size) {
    return followed_by({}, bytes_of_text(signature), size);
}

// FDI and HDI have the same header.
byte_vector geometry_header(uint32_t type, const hard_disk_layout& layout) {
    constexpr uint32_t size = 4096;
    // Eight 32-bit fields take 32 bytes, and zeros fill the header up to the size that its third
    // field states.
    const uint32_t fields[] = {0,
                               type,
                               size,
                               layout.total_sectors() * layout.sector_size,
                               layout.sector_size,
                               layout.sectors,
                               layout.heads,
                               layout.cylinders};
    return followed_by({}, bytes_of(fields), size);
}

}  // namespace

byte_vector plain_floppy_image(byte_view contents, const floppy_layout& layout) {
    return followed_by({}, contents, layout.size());
}

byte_vector fdi_image(byte_view contents, const floppy_layout& layout) {
    const hard_disk_layout geometry{layout.cylinders, 2, layout.sectors, layout.sector_size()};
    return followed_by(geometry_header(layout.fdi_media, geometry), contents, layout.size());
}

byte_vector d88_image(byte_view contents, const floppy_layout& layout) {
    const byte_vector sectors = plain_floppy_image(contents, layout);
    byte_reader reader(sectors);
    // 0x20 bytes and a table of 164 track offsets, 4 bytes each, make 688. A layout may therefore
    // have at most 82 cylinders; entries for tracks it lacks stay zero.
    byte_vector file(688);
    file[0x1B] = layout.d88_media;
    for (unsigned track = 0; track < layout.cylinders * 2; ++track) {
        // The file's size before the track is added is where the track starts. With 8 sectors of
        // 1024 bytes, each behind a 16-byte header, track 0 is at 688 and track 1 at 688 + 8 *
        // 1040 = 9008.
        write_le<uint32_t>(file, 0x20 + 4 * track, file.size());
        for (unsigned sector = 1; sector <= layout.sectors; ++sector) {
            uint8_t header[16] = {low_byte(track / 2), low_byte(track % 2), low_byte(sector), layout.n,
                                  low_byte(layout.sectors)};
            header[0x0D] = layout.d88_media & 1;
            write_le<uint16_t>(header, 0x0E, layout.sector_size());
            append_bytes(file, header);
            append_bytes(file, reader.take(layout.sector_size()));
        }
    }
    // The total is known only once the last sector is in.
    write_le<uint32_t>(file, 0x1C, file.size());
    return file;
}

byte_vector hdi_image(byte_view contents, const hard_disk_layout& layout) {
    return hard_disk_file(geometry_header(0, layout), contents, layout);
}

byte_vector nhd_image(byte_view contents, const hard_disk_layout& layout) {
    byte_vector header = header_with_signature("T98HDDIMAGE.R0", 512);
    write_le<uint32_t>(header, 0x110, header.size());
    write_le<uint32_t>(header, 0x114, layout.cylinders);
    write_le<uint16_t>(header, 0x118, layout.heads);
    write_le<uint16_t>(header, 0x11A, layout.sectors);
    write_le<uint16_t>(header, 0x11C, layout.sector_size);
    return hard_disk_file(header, contents, layout);
}

byte_vector thd_image(byte_view contents, unsigned cylinders) {
    // The header holds just the cylinders, since the rest of the geometry is fixed; the full
    // layout below serves only to work out the padding.
    byte_vector header(256);
    write_le<uint16_t>(header, 0, cylinders);
    return hard_disk_file(header, contents, {cylinders, 8, 33, 256});
}

byte_vector vhd_image(byte_view contents, const hard_disk_layout& layout) {
    byte_vector header = header_with_signature("VHD1.00", 220);
    write_le<uint16_t>(header, 0x8E, layout.sector_size);
    // Sectors and heads get one byte each, so a layout needs fewer than 256 of either.
    header[0x90] = layout.sectors;
    header[0x91] = layout.heads;
    write_le<uint16_t>(header, 0x92, layout.cylinders);
    write_le<uint32_t>(header, 0x94, layout.total_sectors());
    return hard_disk_file(header, contents, layout);
}

// Works on its own copy of the image; the four bytes at `offset` must lie within it.
byte_vector with_field(byte_vector image, size_t offset, uint32_t value) {
    write_le<uint32_t>(image, offset, value);
    return image;
}

byte_vector iso_image(byte_view contents) {
    constexpr size_t descriptor = 16 * cd_sector_size;
    // One byte past the descriptor's start is enough to make the rounding include all of sector
    // 16: empty contents give 32769, rounded up to 34816 bytes, or 17 sectors. Longer contents
    // have their bytes at the descriptor overwritten.
    byte_vector file =
        followed_by({}, contents, round_up(std::max(contents.size(), descriptor + 1), cd_sector_size));
    std::ranges::copy(std::string_view("\1CD001\1"), file.begin() + descriptor);
    write_le<uint16_t>(file, descriptor + 0x80, cd_sector_size);
    return file;
}

byte_vector raw_cd_image(byte_view iso) {
    byte_vector file;
    // Each frame comes to 16 + 2048 + 288 = 2352 bytes. The image should be a whole number of
    // sectors, as the rounding in `iso_image` ensures.
    for (byte_reader reader(iso); reader.left() > 0;) {
        append_bytes(file, byte_vector(16, 0xFF));  // synchronisation and address
        append_bytes(file, reader.take(cd_sector_size));
        append_bytes(file, byte_vector(288, 0xEC));  // error correction
    }
    return file;
}
