#include "frontend/dialogs/board_binding.h"

#include <algorithm>

#include "frontend/desktop/placement.h"
#include "frontend/dialogs/framework/controls.h"

namespace {

// Templates are measured by the font, and pictures in pixels.
void centre_in_its_place(HWND dialog, int id, extent size) {
    const HWND control = GetDlgItem(dialog, id);
    const rect place = window_frame(control);
    const point origin = origin_of(window_client_area(dialog));
    MoveWindow(control, place.x.start - origin.x + (place.x.length() - size.x) / 2,
               place.y.start - origin.y + (place.y.length() - size.y) / 2, size.x, size.y, FALSE);
}

}  // namespace

control_binding bind_board(int picture_id, switch_picture picture, std::vector<control_binding> controls) {
    const auto prepare = [=](HWND dialog) {
        centre_in_its_place(dialog, picture_id, picture.size);
        bindings_prepare(dialog, controls);
    };
    const auto show = [=](HWND dialog) {
        bindings_show(dialog, controls);
        control_repaint(dialog, picture_id);
    };
    // Only the control that was used is read: the others may show no more than the nearest choice.
    const auto on_command = [=](HWND dialog, int id, int notification) {
        const auto used = std::ranges::find(controls, id, &control_binding::id);
        if (id == picture_id && (notification == STN_CLICKED || notification == STN_DBLCLK)) {
            picture.click(control_cursor_position(dialog, id));
        } else if (used != controls.end() && (notification == BN_CLICKED || notification == CBN_SELCHANGE)) {
            if (used->store) used->store(dialog);
            if (used->on_command) used->on_command(dialog, id, notification);
        } else {
            return;
        }
        show(dialog);
    };
    return {
        .id = picture_id, .prepare = prepare, .show = show, .on_command = on_command, .on_draw = [=](HDC dc) {
            dialog_draw_picture(dc, picture.bmp_file_image());
        }};
}
