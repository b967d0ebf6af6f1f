/*
 * Shows the emulated picture in the main window or on the full screen through one set of drawing
 * surfaces. screen_create makes them and settles the canvas; the renderer's sizes and the user's
 * scale gather in `request`, and screen_update_geometry turns both into `geometry` and refits the
 * window. The renderer draws between screen_lock and screen_unlock, which ends by presenting the
 * picture. Flags in screen_mode_bytes carry work over to the next screen_present, such as loading
 * the palette or clearing the borders.
 */
#include "frontend/host/screen.h"

#include <imm.h>

#include <utility>

#include "display/hardware/changes.h"
#include "display/render/palette.h"
#include "frontend/desktop/placement.h"
#include "frontend/host/draw_surfaces.h"
#include "frontend/host/mousecap.h"
#include "frontend/program.h"

screen_mode_state screen_mode_bytes;

namespace {

// The renderer sends these only when they change, so they are kept from one screen to the next.
picture_request request;

std::optional<draw_surfaces> surfaces;
screen_canvas canvas;
screen_geometry geometry;
bool menu_revealed;
// Set when the window was an icon at the last attempt to fit it; screen_window_restored then makes
// up for it.
bool fit_postponed;

// Worked out once when a drag begins. Each WM_SIZING snaps to these steps and leaves its result in
// sizing_scale, which takes effect only when the drag ends.
resize_steps sizing_steps;
int sizing_scale;

// Windows sends messages while the surfaces are being made and released.
bool is_ready() {
    // Zero until the surfaces have been made, and zero again before they are released, so a
    // message that arrives in between does not touch them.
    return screen_mode_bytes.bits_per_pixel != 0;
}

extent padding() {
    return {frontend_config.paddingx, frontend_config.paddingy};
}

extent padded(extent size) {
    return {size.x + 2 * padding().x, size.y + 2 * padding().y};
}

point home_position() {
    return {frontend_config.WindposX, frontend_config.WindposY};
}

void screen_fit_window(extent picture) {
    fit_postponed = IsIconic(main_window);
    if (fit_postponed) return;
    window_fit_client(main_window, padded(picture), home_position());
    InvalidateRect(main_window, nullptr, FALSE);
}

void screen_update_geometry(bool move_group) {
    geometry = screen_layout(canvas, request, padding());
    // The picture may now cover less than before, so what lies around it has to be wiped at the
    // next present.
    screen_mode_bytes.clear_borders = true;
    if (screen_is_full()) return;

    std::optional<window_reshaping> reshaping;
    // The optional keeps this object alive until the function returns, so that its lifetime spans
    // the fit below.
    if (move_group && !IsIconic(main_window)) reshaping.emplace(main_window);
    screen_fit_window(geometry.shown);
}

void request_full_redraw() {
    pccore_screen_update = update_changed_lines | update_every_line;
    screen_mode_bytes.clear_borders = screen_mode_bytes.palette_changed = true;
}

void dress_window(bool full_screen) {
    constexpr DWORD decoration = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    if (full_screen) {
        window_show_menu(main_window, false);
        window_change_style(main_window, WS_POPUP, decoration);
    } else {
        const DWORD wanted = WS_SYSMENU | bits_if(frontend_config.thickfrm, WS_THICKFRAME) |
                             bits_if(frontend_config.windtype != window_type::bare, WS_CAPTION);
        // The last argument takes in WS_POPUP as well as the decoration, because full screen sets
        // that style and a window must lose it again.
        window_change_style(main_window, wanted, decoration | WS_POPUP);
    }
    SetWindowPos(main_window, full_screen ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

unsigned full_screen_depth(screen_mode_request mode) {
    // A depth set by the user wins. Otherwise 16 bits are used for a PC-9821 or for real palettes,
    // and 8 for the rest.
    if (frontend_config.fscrnbpp != 0) return frontend_config.fscrnbpp;
    return is_pc9821 || mode.real_palettes ? 16 : 8;
}

screen_canvas canvas_for(screen_mode_request mode) {
    // Only a window is given the rotation; full screen gets a fixed limit instead, 640 by 400 or
    // 640 by 480.
    if (!mode.full_screen) return {.rotation = mode.rotation};
    return {.full_screen = true, .limit = {640, frontend_config.force400 ? 400 : 480}};
}

int menu_height() {
    return GetSystemMetrics(SM_CYMENU);
}

// What the picture and its borders share, in screen coordinates; and where its origin lies.
rect drawing_area() {
    if (!screen_is_full()) return window_client_area(main_window);
    // Each pair is the range along one axis. While the menu bar is out the area starts below it,
    // so that clearing the borders does not paint over the bar.
    return {{0, canvas.limit.x}, {menu_revealed ? menu_height() : 0, canvas.limit.y}};
}

point drawing_origin() {
    return screen_is_full() ? point{} : origin_of(window_client_area(main_window));
}

void set_menu_revealed(bool revealed) {
    menu_revealed = revealed;
    window_show_menu(main_window, revealed);
    screen_mode_bytes.clear_borders = true;
    // Hiding the bar uncovers a strip of the screen, which is repainted at once. After showing it,
    // the clearing waits for the next present.
    if (!revealed) screen_present();
}

void enable_input_method(bool enabled) {
    // With a null context, IACE_DEFAULT gives the window its default input context back, and 0
    // takes the context away.
    ImmAssociateContextEx(main_window, nullptr, enabled ? IACE_DEFAULT : 0);
}

per_axis<dragged_side> sides_of_edge(WPARAM edge) {
    using enum dragged_side;
    switch (edge) {
    case WMSZ_LEFT: return {start, neither};
    case WMSZ_RIGHT: return {end, neither};
    case WMSZ_TOP: return {neither, start};
    case WMSZ_TOPLEFT: return {start, start};
    case WMSZ_TOPRIGHT: return {end, start};
    case WMSZ_BOTTOM: return {neither, end};
    case WMSZ_BOTTOMLEFT: return {start, end};
    // Stands for WMSZ_BOTTOMRIGHT, the one edge not listed.
    default: return {end, end};
    }
}

}  // namespace

// ---- Creation

void screen_init_size() {
    enable_input_method(false);
    // One unset coordinate is enough to have both taken from where the window stands. This comes
    // before the fit, which uses them as the window's position.
    if (home_position().x == default_position || home_position().y == default_position)
        window_store_position(main_window, frontend_config.WindposX, frontend_config.WindposY);
    screen_update_geometry(false);
}

bool screen_create(screen_mode_request mode) {
    // A window that comes back from full screen reports the corner of the screen as its place.
    const point home = home_position();
    screen_mode_bytes.full_screen = mode.full_screen;
    menu_revealed = false;
    dress_window(mode.full_screen);
    frontend_config.WindposX = home.x;
    frontend_config.WindposY = home.y;

    canvas = canvas_for(mode);
    draw_surfaces& created = surfaces.emplace(main_window);
    if (mode.full_screen ? !created.create_full_screen(canvas.surface_size(), full_screen_depth(mode))
                         : !created.create_in_window(canvas.surface_size())) {
        // screen_term also resets the flags set above, so a failed call leaves neither surfaces
        // nor the full-screen flag behind.
        screen_term();
        return false;
    }

    screen_mode_bytes.extend_allowed = !mode.full_screen;
    // From here on is_ready holds, so this must not come before the surfaces have been created.
    screen_mode_bytes.bits_per_pixel = created.bits_per_pixel();
    screen_update_geometry(false);
    request_full_redraw();
    return true;
}

void screen_term() {
    // The order matters: the depth goes first, so that messages sent during the release find
    // nothing ready, and the other flags go last, because screen_is_full still has to tell whether
    // the menu needs restoring.
    screen_mode_bytes.bits_per_pixel = 0;
    surfaces.reset();
    if (screen_is_full()) window_show_menu(main_window, frontend_config.windtype == window_type::normal);
    screen_mode_bytes = {};
}

// ---- The renderer's side

const screen_surface* screen_lock() {
    // One description serves every call, so the pointer holds good until the next lock overwrites
    // it. Call screen_unlock only after a result that is not null, as it uses the surfaces without
    // asking is_ready.
    static screen_surface locked;
    const auto pixels = is_ready() ? surfaces->lock() : std::nullopt;
    if (!pixels) return nullptr;
    locked = screen_surface_at(pixels->start, pixels->pitch, surfaces->bits_per_pixel(), canvas.rotation,
                               geometry);
    return &locked;
}

void screen_unlock() {
    surfaces->unlock();
    screen_present();
}

void screen_present() {
    if (!is_ready()) return;
    // The exchange takes the flag and clears it in one step. The palette is loaded before the
    // copy, so that the picture does not go out with the old colours.
    if (std::exchange(screen_mode_bytes.palette_changed, false)) surfaces->load_palette(host_palette.rgb);

    // `geometry` counts from the corner of the client area; the copy needs screen coordinates. In
    // full screen the two are the same.
    const rect destination = rect_moved(geometry.destination, drawing_origin());
    if (std::exchange(screen_mode_bytes.clear_borders, false)) {
        for (const rect& band : border_bands(drawing_area(), destination)) surfaces->clear_screen(band);
    }
    surfaces->copy_to_screen(geometry.source, destination);
    if (surfaces->take_loss()) {
        // The depth is read again after a loss, since is_ready and later drawing depend on it, and
        // the invalidated window asks for a repaint.
        screen_mode_bytes.bits_per_pixel = surfaces->bits_per_pixel();
        InvalidateRect(main_window, nullptr, FALSE);
    }
}

void screen_select_palette() {
    if (is_ready()) surfaces->select_palette();
}

uint16_t screen_pack_colour(uint32_t rgb) {
    return is_ready() ? pack_colour(rgb, surfaces->colour_masks()) : 0;
}

// Width, height and extension each refit the window at once, so changing two of them passes
// through a size in between.
void screen_set_width(int width) {
    request.size.x = width;
    screen_update_geometry(true);
}

void screen_set_height(int height) {
    request.size.y = height;
    screen_update_geometry(true);
}

void screen_set_extend(int columns) {
    request.extend = columns;
    screen_update_geometry(true);
}

// ---- The window

int screen_scale() {
    return request.scale;
}

void screen_set_scale(int eighths) {
    if (std::exchange(request.scale, eighths) != eighths) screen_update_geometry(true);
}

void screen_window_restored() {
    // The fit clears fit_postponed itself once the window is no longer an icon.
    if (fit_postponed) screen_update_geometry(false);
}

// Gives the mouse back and lets the input method work while a dialog is open. screen_end_dialog
// undoes the steps in reverse order, so the two must be called in pairs.
void screen_begin_dialog() {
    mousecap_raise(release_reason::interaction);
    if (is_ready()) surfaces->set_clipping(true);
    enable_input_method(true);
}

void screen_end_dialog() {
    enable_input_method(false);
    if (is_ready()) surfaces->set_clipping(false);
    if (screen_is_full()) {
        set_menu_revealed(false);
    } else if (frontend_config.windtype != window_type::normal) {
        window_show_menu(main_window, false);
        InvalidateRect(main_window, nullptr, TRUE);
    }
    mousecap_lift(release_reason::interaction);
}

void screen_menu_reveal(int cursor_y) {
    // A negative position counts as off the bar. Only a change is acted on, since hiding the bar
    // presents the whole picture again.
    const bool on_bar = cursor_y >= 0 && cursor_y < menu_height();
    if (on_bar != menu_revealed) set_menu_revealed(on_bar);
}

void screen_sizemove_begin() {
    const extent outer = size_of(window_frame(main_window));
    const extent client = size_of(window_client_area(main_window));
    // Gives what one unit of scale adds to a length, rounded up: were scale_one 8, a length of 642
    // would give 81.
    const auto eighth = [](int length) { return round_up(length, scale_one) / scale_one; };
    sizing_steps = {padded({outer.x - client.x, outer.y - client.y}),
                    canvas.turned({eighth(geometry.picture.x), eighth(geometry.picture.y)})};
    // A drag that only moves the window sends no WM_SIZING, and then ends with the scale it had.
    sizing_scale = request.scale;
}

void screen_sizing(WPARAM edge, RECT& frame) {
    rect snapped = rect_of(frame);
    sizing_scale = resize_snap(sizing_steps, sides_of_edge(edge), snapped);
    // Windows takes the rectangle for WM_SIZING back from here, so the frame jumps from step to
    // step under the cursor.
    frame = win32_rect(snapped);
}

void screen_sizemove_end() {
    screen_set_scale(sizing_scale);
    InvalidateRect(main_window, nullptr, TRUE);
}
