// The DirectDraw side of the screen: the off-screen surface that the renderer draws on, and the primary
// surface that it is copied to.
#pragma once

#include "frontend/win32.h"

#include <ddraw.h>

#include <array>
#include <optional>
#include <span>

#include "frontend/logic/rect.h"

class draw_surfaces {
public:
    explicit draw_surfaces(HWND window) : window_(window) {}
    ~draw_surfaces();

    // Call one of these, once. `size` is that of the off-screen surface, and in full screen of the display,
    // which gets 32 bits a pixel if it refuses the depth asked for.
    [[nodiscard]] bool create_in_window(extent size);
    [[nodiscard]] bool create_full_screen(extent size, unsigned bits_per_pixel);

    unsigned bits_per_pixel() const { return format_.dwRGBBitCount; }
    std::array<uint16_t, 3> colour_masks() const;  // red, green and blue of a 16-bit surface

    struct locked_pixels {
        uint8_t* start;
        int pitch;
    };
    std::optional<locked_pixels> lock();
    void unlock();

    // Places are screen coordinates. The copy is stretched to fit.
    void copy_to_screen(const rect& source, const rect& destination);
    void clear_screen(const rect& area);

    // True once after lost surfaces have been got back. The picture is gone, and the depth may be another.
    bool take_loss();

    // In full screen: whether windows in front of the picture are spared.
    void set_clipping(bool on);

    // These do nothing unless the surface has 8 bits.
    void load_palette(std::span<const uint32_t> colours);
    void select_palette();

private:
    bool open(DWORD cooperation);
    bool create_surfaces(extent size);
    bool create_palette();
    bool restore();
    bool create_anew();

    HWND window_;
    extent size_;
    com_ptr<IDirectDraw> draw1_;
    com_ptr<IDirectDraw2> draw_;
    com_ptr<IDirectDrawSurface> primary_;
    com_ptr<IDirectDrawClipper> clipper_;
    com_ptr<IDirectDrawPalette> palette_;
    com_ptr<IDirectDrawSurface> off_screen_;
    DDPIXELFORMAT format_ = sized_record<DDPIXELFORMAT>();
    bool exclusive_ = false;
    bool picture_lost_ = false;
};
