// The off-screen DirectDraw surface that a utility window draws its picture on.
#pragma once

#include "frontend/host/draw_surfaces.h"
#include "frontend/windows/logic/pixel_kit.h"

struct util_surface {
    HWND window;
    extent size;
    draw_surfaces surfaces{window};
};

std::unique_ptr<util_surface> util_surface_create(HWND window, extent size);  // null on failure

std::optional<pixel_buffer> util_surface_lock(util_surface& surface);
void util_surface_unlock(util_surface& surface);

// Copies as much of the picture to the window as its client area holds.
void util_surface_present(util_surface& surface);

// The pixel value for 0x00RRGGBB. At 8 bits, the nearest of the colours that Windows keeps in every palette.
uint32_t util_surface_pack_colour(const util_surface& surface, uint32_t rgb);
