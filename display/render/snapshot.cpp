/*
 * Takes a picture out of the line buffers and writes it as a BMP or GIF file. The scanline
 * converter first delivers palette entries in place of colours; `snapshot_capture` then replaces
 * them with indexes into a list of the different colours found. The length of that list decides
 * the depth of a BMP and whether a GIF is possible.
 */
#include "display/render/snapshot.h"

#include "display/render/gplane.h"
#include "display/render/palette.h"
#include "display/render/scanconv.h"
#include "support/files.h"
#include "support/formats/bmp.h"
#include "support/formats/gif.h"

namespace {

// The entry of `host_palette` for every pixel. A plane that is off counts as empty.
std::vector<uint16_t> capture_entries(int32_t width, int32_t height) {
    // Static storage starts out as zeros, which is an empty plane, and keeps 640 * 480 bytes off
    // the stack.
    static line_buffer empty;
    std::vector<uint16_t> entries(width * height);
    scanconv_context context{
        .text = gdc_display_flags.text_flags & plane::enabled ? &text_linebuf : &empty,
        .graphics =
            gdc_display_flags.grph_flags & plane::enabled ? &grph_linebuf[shown_graphics_page()] : &empty,
        .mode = present_scan_mode(),
        .surface = {reinterpret_cast<uint8_t*>(entries.data()), 2, 2 * width, width, height, 16, 0},
        .dirty = {},
    };
    // The converter skips lines without a mark, so all of them are marked for a full picture.
    context.dirty.fill(line_stale);
    scanconv_to_entries(context, context.line_count());
    return entries;
}

uint16_t index_of(std::vector<uint32_t>& colours, uint32_t rgb) {
    const size_t index = std::ranges::find(colours, rgb) - colours.begin();
    if (index == colours.size()) colours.push_back(rgb);
    return index;
}

void append_bmp_row(byte_vector& file, const snapshot_image& image, const bmp_info& info, uint32_t y) {
    const unsigned bits = info.bits_per_pixel;
    const size_t start = file.size();
    // The new bytes are zero, so pixels can be merged in with OR and the padding stays zero.
    file.resize(start + bmp_row_stride(info));
    for (uint32_t x = 0; x < image.width; ++x) {
        const uint16_t index = image.pixels[y * image.width + x];
        uint8_t* const byte = &file[start + x * bits / 8];
        if (bits == 24) {
            std::memcpy(byte, &image.colours[index], 3);
        } else {
            *byte |= index << (8 - bits - x * bits % 8);
        }
    }
}

}  // namespace

snapshot_depth snapshot_image::depth_class() const {
    // Counts the limits that are exceeded, so it relies on the order of the enumeration: 17
    // colours pass two of them and give `bits_8`.
    return static_cast<snapshot_depth>((colours.size() > 2) + (colours.size() > 16) + (colours.size() > 256));
}

std::optional<snapshot_image> snapshot_capture() {
    const uint32_t width = display_geometry.width;
    const uint32_t height = display_geometry.height;
    if (width == 0 || height == 0) return {};

    snapshot_image image{width, height, {}, capture_entries(width, height)};
    // Remembers the answer for each entry, so the list is searched once per entry and not per
    // pixel. Entries of equal colour end up with the same index.
    std::array<std::optional<uint16_t>, palette_entry::count> index_of_entry;
    for (uint16_t& pixel : image.pixels) {
        std::optional<uint16_t>& index = index_of_entry[pixel];
        if (!index) index = index_of(image.colours, host_palette.rgb[pixel]);
        pixel = *index;
    }
    return image;
}

bool snapshot_write_bmp(const snapshot_image& image, std::string_view path) {
    // In the order of `snapshot_depth`, whose value is the index.
    constexpr uint16_t bits_of_class[] = {1, 4, 8, 24};
    bmp_info info = bmp_info_header(image.width, image.height, bits_of_class[size_t(image.depth_class())]);
    info.colours_important = image.colours.size();

    byte_vector file = bmp_headers(info);
    // The table needs `colours_used` entries, so it is filled up with black where fewer colours
    // were found.
    for (uint32_t i = 0; i < info.colours_used; ++i)
        append_le<uint32_t>(file, i < image.colours.size() ? image.colours[i] : 0);
    // BMP rows are stored from the bottom up. The test comes before the decrement takes effect, so
    // row 0 is still written and the unsigned count ends the loop.
    for (uint32_t y = image.height; y-- > 0;) append_bmp_row(file, image, info, y);
    return hostfile_save(path, file);
}

bool snapshot_write_gif(const snapshot_image& image, std::string_view path) {
    if (image.depth_class() == snapshot_depth::bits_24) return false;
    // With at most 256 colours every index fits a byte.
    const byte_vector pixels(image.pixels.begin(), image.pixels.end());
    return hostfile_save(path, gif_encode(image.width, image.height, image.colours, pixels));
}
