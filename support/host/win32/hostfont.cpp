/*
 * Draws single Shift-JIS characters with GDI into a bitmap in memory and copies the dots out as
 * bytes. Creation selects the bitmap and the font into a context once, and each glyph then clears
 * and reuses them. The glyphs of one font must therefore be drawn one at a time, though a returned
 * image has its own pixels.
 */
#include "support/host/hostfont.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "support/bits.h"
#include "support/host/codepage.h"
#include "support/sjis.h"

// A one-bit bitmap of a character's size, selected with the font into a memory context.
struct hostfont {
    int width;
    int height;
    HDC context = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    // Memory of the bitmap itself, which goes when the bitmap is deleted.
    void* bits = nullptr;
};

namespace {

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string_view default_face(bool proportional) {
    constexpr UINT japanese = 932;
    if (GetOEMCP() == japanese) return proportional ? u"ＭＳ Ｐゴシック" : u"ＭＳ ゴシック";
    return proportional ? u"MS PGothic" : u"MS Gothic";
}

HBITMAP create_bitmap(hostfont& font) {
    struct {
        BITMAPINFOHEADER header{};
        RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } info;
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = font.width;
    info.header.biHeight = -font.height;  // top line first
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    return CreateDIBSection(font.context, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &font.bits,
                            nullptr, 0);
}

HFONT create_font(int height, unsigned flags, std::u16string_view face) {
    const bool proportional = flags & hostfont_proportional;
    const std::u16string name(face.empty() ? default_face(proportional) : face);
    // A positive height asks for the whole character cell, which is what the bitmap has lines for.
    return CreateFontW(height, 0, 0, 0, flags & hostfont_bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       flags & hostfont_shift_jis ? SHIFTJIS_CHARSET : DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                       proportional ? VARIABLE_PITCH : FIXED_PITCH, wide(name));
}

}  // namespace

hostfont_pointer hostfont_create(int size, unsigned flags, std::u16string_view face) {
    // A size of -16 counts as 16, and 0 becomes 6.
    const int height = std::clamp(std::abs(size), 6, 128);
    // Bold gets one more column, as GDI can thicken strokes by a pixel: height 16 gives width 17.
    hostfont_pointer font(new hostfont{flags & hostfont_bold ? height + 1 : height, height});
    font->bitmap = create_bitmap(*font);
    font->font = create_font(height, flags, face);
    // On this return the pointer's deleter releases whatever was made.
    if (!font->context || !font->bitmap || !font->font) return nullptr;

    SelectObject(font->context, font->bitmap);
    SelectObject(font->context, font->font);
    // White is the second of the bitmap's two colours, so a drawn dot is a set bit.
    SetTextColor(font->context, RGB(255, 255, 255));
    SetBkColor(font->context, RGB(0, 0, 0));
    return font;
}

void hostfont_destroy(hostfont* font) {
    // The context goes first, since GDI does not delete a bitmap that is still selected into one.
    DeleteDC(font->context);
    DeleteObject(font->font);
    DeleteObject(font->bitmap);
    delete font;
}

glyph_image hostfont_glyph(hostfont& font, std::string_view text) {
    const std::u16string character = codepage_decode(codepage::sjis, text.substr(0, sjis_char_len(text)));
    const int length = static_cast<int>(character.size());
    PatBlt(font.context, 0, 0, font.width, font.height, BLACKNESS);
    TextOutW(font.context, 0, 0, wide(character), length);
    // GDI may hold drawing calls back, so they must be finished before the bits are read directly.
    GdiFlush();

    glyph_image image{font.width, font.height, (font.height + 1) / 2, {}};
    if (SIZE extent; GetTextExtentPoint32W(font.context, wide(character), length, &extent)) {
        // A character measured wider than the bitmap is cut, which keeps the loop below inside
        // each line.
        image.advance = image.width = std::min<int>(extent.cx, font.width);
    }
    const auto* line = static_cast<const uint8_t*>(font.bits);
    // Lines of the bitmap are padded to 32 bits: width 17 takes 4 bytes, width 33 takes 8.
    for (int y = 0; y < image.height; ++y, line += round_up(font.width, 32) / 8) {
        for (int x = 0; x < image.width; ++x) {
            image.pixels.push_back(bits_if(line[x / 8] & dot_bit(x), glyph_image::ink));
        }
    }
    return image;
}
