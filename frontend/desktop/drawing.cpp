#include "frontend/desktop/drawing.h"

#include <algorithm>

#include "support/formats/bmp.h"
#include "support/host/codepage.h"

gdi_object<HBITMAP> bitmap_from_file_image(byte_view file) {
    const std::optional<bmp_view> picture = bmp_parse(file);
    if (!picture) return nullptr;

    // A copy, because the header is not aligned in the file and its palette may be short.
    struct {
        bmp_info header;
        std::array<uint32_t, 256> palette{};
    } info{bmp_info_header(picture->width(), picture->info.height, picture->info.bits_per_pixel)};
    std::ranges::copy(clipped(picture->palette, 0, sizeof(info.palette)), bytes_of(info.palette).begin());

    void* pixels = nullptr;
    gdi_object<HBITMAP> bitmap(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                                DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (bitmap) std::ranges::copy(picture->pixels, static_cast<uint8_t*>(pixels));
    return bitmap;
}

std::optional<extent> bitmap_size(HBITMAP bitmap) {
    BITMAP description{};
    if (!GetObjectA(bitmap, sizeof(description), &description)) return {};
    return extent{description.bmWidth, description.bmHeight};
}

void bitmap_draw(HDC dc, HBITMAP bitmap, point origin) {
    const extent size = bitmap_size(bitmap).value_or(extent{});
    const memory_dc source(CreateCompatibleDC(dc));
    const gdi_selection selected(source.get(), bitmap);
    BitBlt(dc, origin.x, origin.y, size.x, size.y, source.get(), 0, 0, SRCCOPY);
}

gdi_object<HFONT> fixed_pitch_font(std::string_view face, int height, BYTE character_set) {
    const std::u16string name = codepage_decode(codepage::sjis, face);
    return gdi_object<HFONT>(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, character_set,
                                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                         FIXED_PITCH, reinterpret_cast<const wchar_t*>(name.c_str())));
}
