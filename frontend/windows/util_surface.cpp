/*
 * Keeps one picture off screen for a window and gives callers its pixels to draw on. A caller
 * locks the surface, writes through the returned pixel_buffer, unlocks it and then presents it,
 * which copies the picture to the window's place on the screen. RGB colours have to be packed
 * first, because the pixel value depends on the depth that the surface reports.
 */
#include "frontend/windows/util_surface.h"

#include <algorithm>

#include "frontend/desktop/placement.h"
#include "frontend/logic/screen_geometry.h"

namespace {

constexpr struct static_colour {
    uint8_t index;
    uint32_t rgb;
} static_colours[] = {
    {0, 0x000000},   {1, 0x800000},   {2, 0x008000},   {3, 0x808000},   {4, 0x000080},   {5, 0x800080},
    {6, 0x008080},   {7, 0xC0C0C0},   {248, 0x808080}, {249, 0xFF0000}, {250, 0x00FF00}, {251, 0xFFFF00},
    {252, 0x0000FF}, {253, 0xFF00FF}, {254, 0x00FFFF}, {255, 0xFFFFFF},
};

uint8_t nearest_static_colour(uint32_t rgb) {
    // The sum of the differences of the three colour bytes. For 0x900000 it is 16 to 0x800000 and
    // 111 to 0xFF0000, so index 1 wins.
    const auto distance = [&](const static_colour& colour) {
        int sum = 0;
        for (const unsigned part : {0, 1, 2}) sum += std::abs(byte_at(rgb, part) - byte_at(colour.rgb, part));
        return sum;
    };
    return std::ranges::min(static_colours, {}, distance).index;
}

}  // namespace

std::unique_ptr<util_surface> util_surface_create(HWND window, extent size) {
    auto surface = std::make_unique<util_surface>(window, size);
    // On failure the local pointer still owns the surface and frees it on return.
    return surface->surfaces.create_in_window(size) ? std::move(surface) : nullptr;
}

std::optional<pixel_buffer> util_surface_lock(util_surface& surface) {
    const auto locked = surface.surfaces.lock();
    if (!locked) return {};
    const int bits = surface.surfaces.bits_per_pixel();
    return pixel_buffer{locked->start, surface.size.x, surface.size.y, bits / 8, locked->pitch, bits};
}

void util_surface_unlock(util_surface& surface) {
    surface.surfaces.unlock();
}

void util_surface_present(util_surface& surface) {
    const rect client = window_client_area(surface.window);
    // The smaller measure counts in each direction: a 320 by 180 picture in a 300 by 200 client
    // area shows 300 by 180, unscaled.
    const extent shown{std::min(client.x.length(), surface.size.x),
                       std::min(client.y.length(), surface.size.y)};
    if (shown.x > 0 && shown.y > 0)
        surface.surfaces.copy_to_screen(rect_at({}, shown), rect_at(origin_of(client), shown));
}

uint32_t util_surface_pack_colour(const util_surface& surface, uint32_t rgb) {
    switch (surface.surfaces.bits_per_pixel()) {
    case 8: return nearest_static_colour(rgb);
    case 16: return pack_colour(rgb, surface.surfaces.colour_masks());
    default: return rgb;
    }
}
