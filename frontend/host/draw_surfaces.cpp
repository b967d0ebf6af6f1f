/*
 * Pictures reach the display in two steps: the caller draws between lock and unlock on an
 * off-screen surface, then copy_to_screen blits it to the primary one. Both steps answer a lost
 * surface by calling restore and trying once more, and restore notes the loss for take_loss, so
 * that the caller knows to draw again. In a window, a changed display mode makes restore rebuild
 * the whole set of objects; in full screen it does not.
 */
#include "frontend/host/draw_surfaces.h"

#include <utility>

#include "display/render/palette.h"
#include "frontend/desktop/placement.h"

namespace {

constexpr BYTE own_palette_entry = PC_RESERVED | PC_NOCOLLAPSE;
constexpr unsigned true_colour_bits = 32;  // from Windows 8 on, displays have no other modes

}  // namespace

draw_surfaces::~draw_surfaces() {
    // The surfaces go before the display mode is put back. draw_ is still needed for that, and is
    // released with the members afterwards.
    off_screen_.reset();
    palette_.reset();
    clipper_.reset();
    primary_.reset();
    if (exclusive_) {
        draw_->RestoreDisplayMode();
        draw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
    }
}

bool draw_surfaces::create_in_window(extent size) {
    return open(DDSCL_NORMAL) && create_surfaces(size) && SUCCEEDED(primary_->SetClipper(clipper_.get()));
}

bool draw_surfaces::create_full_screen(extent size, unsigned bits_per_pixel) {
    const auto set_mode = [&](unsigned bits) {
        return SUCCEEDED(draw_->SetDisplayMode(size.x, size.y, bits, 0, 0));
    };
    // Set before the mode changes, so that the destructor gives up exclusive control even when a
    // later step fails.
    exclusive_ = open(DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    return exclusive_ && (set_mode(bits_per_pixel) || set_mode(true_colour_bits)) && create_surfaces(size);
}

bool draw_surfaces::open(DWORD cooperation) {
    return SUCCEEDED(DirectDrawCreate(nullptr, draw1_.put(), nullptr)) &&
           SUCCEEDED(draw1_->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(draw_.put()))) &&
           SUCCEEDED(draw_->SetCooperativeLevel(window_, cooperation));
}

bool draw_surfaces::create_surfaces(extent size) {
    // Kept for create_anew, which has to ask for the same size.
    size_ = size;
    auto description = sized_record<DDSURFACEDESC>();
    description.dwFlags = DDSD_CAPS;
    description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (FAILED(draw_->CreateSurface(&description, primary_.put(), nullptr)) ||
        FAILED(primary_->GetPixelFormat(&format_)) ||
        FAILED(draw_->CreateClipper(0, clipper_.put(), nullptr)) || FAILED(clipper_->SetHWnd(0, window_)))
        return false;

    // No pixel format is given, so the surface takes that of the primary one, and format_ holds
    // for both.
    description.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    description.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    description.dwWidth = size.x;
    description.dwHeight = size.y;
    if (FAILED(draw_->CreateSurface(&description, off_screen_.put(), nullptr))) return false;

    const unsigned bits = bits_per_pixel();
    return bits == 8 ? create_palette() : bits == 16 || bits == 24 || bits == 32;
}

// The system's colours stay in the slots that the renderer does not use.
bool draw_surfaces::create_palette() {
    std::array<PALETTEENTRY, 256> entries{};
    const HDC dc = GetDC(window_);
    GetSystemPaletteEntries(dc, 0, entries.size(), entries.data());
    ReleaseDC(window_, dc);
    // The flags keep these entries from being merged with equal colours or matched by other
    // programs, as load_palette changes them later.
    for (PALETTEENTRY& entry : std::span(entries).subspan(host_palette_first_slot, host_palette_slot_count))
        entry.peFlags = own_palette_entry;

    if (FAILED(draw_->CreatePalette(DDPCAPS_8BIT, entries.data(), palette_.put(), nullptr))) return false;
    select_palette();
    return true;
}

std::array<uint16_t, 3> draw_surfaces::colour_masks() const {
    // The low words are enough for 16 bits, such as F800h, 07E0h and 001Fh. In a 32-bit format the
    // red mask 00FF0000h would give 0.
    return {LOWORD(format_.dwRBitMask), LOWORD(format_.dwGBitMask), LOWORD(format_.dwBBitMask)};
}

std::optional<draw_surfaces::locked_pixels> draw_surfaces::lock() {
    auto description = sized_record<DDSURFACEDESC>();
    const auto try_lock = [&] { return off_screen_->Lock(nullptr, &description, DDLOCK_WAIT, nullptr); };
    HRESULT result = try_lock();
    // The second try goes through the member again, because restore may have put another surface
    // there. Only a lock that succeeded needs unlock.
    if (result == DDERR_SURFACELOST && restore()) result = try_lock();
    if (FAILED(result)) return {};
    return locked_pixels{static_cast<uint8_t*>(description.lpSurface), description.lPitch};
}

void draw_surfaces::unlock() {
    off_screen_->Unlock(nullptr);
}

void draw_surfaces::copy_to_screen(const rect& source, const rect& destination) {
    RECT from = win32_rect(source);
    RECT to = win32_rect(destination);
    const auto copy = [&] { return primary_->Blt(&to, off_screen_.get(), &from, DDBLT_WAIT, nullptr); };
    if (copy() == DDERR_SURFACELOST && restore()) copy();
}

void draw_surfaces::clear_screen(const rect& area) {
    RECT filled = win32_rect(area);
    auto effects = sized_record<DDBLTFX>();
    // Blt refuses an empty rectangle.
    if (!IsRectEmpty(&filled))
        primary_->Blt(&filled, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &effects);
}

// Fails for as long as another program, or the lock screen, has the display.
bool draw_surfaces::restore() {
    HRESULT result = primary_->Restore();
    if (SUCCEEDED(result)) result = off_screen_->Restore();
    // DDERR_WRONGMODE means that the old surfaces cannot come back in this mode. A loss stays
    // noted until take_loss reads it, even if a later restore fails.
    const bool restored = result == DDERR_WRONGMODE && !exclusive_ ? create_anew() : SUCCEEDED(result);
    picture_lost_ |= restored;
    return restored;
}

// Surfaces belong to the display mode in which they were made.
bool draw_surfaces::create_anew() {
    // Everything is made before anything is swapped, so a failure leaves this object as it was.
    // Afterwards `fresh` holds the old objects and releases them; it is not exclusive, so its
    // destructor leaves the display mode alone.
    draw_surfaces fresh(window_);
    if (!fresh.create_in_window(size_)) return false;
    draw1_.swap(fresh.draw1_);
    draw_.swap(fresh.draw_);
    primary_.swap(fresh.primary_);
    clipper_.swap(fresh.clipper_);
    palette_.swap(fresh.palette_);
    off_screen_.swap(fresh.off_screen_);
    format_ = fresh.format_;
    return true;
}

bool draw_surfaces::take_loss() {
    return std::exchange(picture_lost_, false);
}

void draw_surfaces::set_clipping(bool on) {
    // In a window the clipper stays attached, or the copy would paint over other windows.
    if (exclusive_) primary_->SetClipper(on ? clipper_.get() : nullptr);
}

void draw_surfaces::load_palette(std::span<const uint32_t> colours) {
    if (!palette_) return;
    std::array<PALETTEENTRY, host_palette_slot_count> entries;
    // `colours` must have at least host_palette_slot_count elements. Byte 2 is red, byte 1 green
    // and byte 0 blue, so FF8000h becomes FFh, 80h, 00h.
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i] = {byte_at(colours[i], 2), byte_at(colours[i], 1), byte_at(colours[i], 0),
                      own_palette_entry};
    palette_->SetEntries(0, host_palette_first_slot, entries.size(), entries.data());
}

void draw_surfaces::select_palette() {
    if (palette_) primary_->SetPalette(palette_.get());
}
