/*
 * Builds and checks the headers of uncompressed bitmaps and finds the rows of a parsed one. Sizes
 * all derive from the row stride, in 64 bits. Parsing copies the info header but only points at
 * the palette and pixels, so the file's bytes must outlive the view.
 */
#include "support/formats/bmp.h"

#include <cstdlib>

#include "support/bits.h"

namespace {

uint32_t full_palette_entries(unsigned bits_per_pixel) {
    return bits_per_pixel <= 8 ? bit(bits_per_pixel) : 0;
}

}  // namespace

uint64_t bmp_row_stride(const bmp_info& info) {
    // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, rounded up to 256, so 32
    // bytes.
    return round_up(static_cast<uint64_t>(info.width) * info.bits_per_pixel, 32) / 8;
}

uint64_t bmp_image_size(const bmp_info& info) {
    // Widened first, as the magnitude of INT32_MIN does not fit 32 bits.
    return bmp_row_stride(info) * std::abs(int64_t{info.height});
}

bmp_info bmp_info_header(int32_t width, int32_t height, uint16_t bits_per_pixel) {
    bmp_info info{};
    info.header_size = sizeof(bmp_info);
    info.width = width;
    info.height = height;
    info.planes = 1;
    info.bits_per_pixel = bits_per_pixel;
    info.image_size = bmp_image_size(info);
    info.colours_used = info.colours_important = full_palette_entries(bits_per_pixel);
    return info;
}

bmp_file bmp_file_header(const bmp_info& info) {
    const uint32_t entries = std::min(+info.colours_used, full_palette_entries(info.bits_per_pixel));
    const uint32_t pixel_offset = bmp_palette_offset + entries * sizeof(uint32_t);
    return {{'B', 'M'}, static_cast<uint32_t>(pixel_offset + bmp_image_size(info)), {}, pixel_offset};
}

byte_vector bmp_headers(const bmp_info& info) {
    byte_vector file;
    append_le<bmp_file>(file, bmp_file_header(info));
    append_le<bmp_info>(file, info);
    return file;
}

bool bmp_check_info(const bmp_info& info) {
    // The order matters: a negative width would widen to a huge number, and only a stride already
    // known to fit 31 bits keeps the image size from overflowing 64.
    return info.header_size == sizeof(bmp_info) && info.planes == 1 && info.compression == 0 &&
           info.width > 0 && info.height != 0 && info.bits_per_pixel != 0 &&
           bmp_row_stride(info) <= INT32_MAX && bmp_image_size(info) <= INT32_MAX;
}

byte_view bmp_view::row(int32_t y) const {
    const uint64_t stride = bmp_row_stride(info);
    // Bottom-up pictures store the last row first: of 10 rows, the top one is stored row 9.
    return clipped(pixels, stride * (info.height < 0 ? y : info.height - 1 - y), stride);
}

std::optional<bmp_view> bmp_parse(byte_view file) {
    const auto header = read_le<bmp_file>(file, 0);
    const auto info = read_le<bmp_info>(file, sizeof(bmp_file));
    if (!text_of_bytes(file).starts_with("BM") || !bmp_check_info(info)) return {};
    if (!range_fits(header.pixel_offset, bmp_image_size(info), file.size())) return {};
    return bmp_view{info, clipped(file.first(header.pixel_offset), bmp_palette_offset),
                    file.subspan(header.pixel_offset, bmp_image_size(info))};
}
