/*
 * Passes mouse presses on to the emulated keyboard as make and break codes, and paints two lamps
 * over a fixed picture. held_key ties a press to its release. Comparing lit_lamps with drawn_lamps
 * tells whether a repaint is due.
 */
#include "frontend/windows/logic/softkey.h"

#include <utility>

#include "machine/board/input/keystat.h"

namespace {

// To the emulated keyboard, all these keys are held by one host key that no real one can be.
constexpr uint8_t key_owner = 0xF9;

std::optional<uint8_t> held_key;
uint8_t lit_lamps;
uint8_t drawn_lamps;

}  // namespace

void softkey_press(point where) {
    softkey_release();
    held_key = softkey_hit(where);
    if (held_key) keystat_send_make_codes(bytes_of(*held_key), key_owner);
}

void softkey_release() {
    // Emptying held_key means that a second release sends nothing.
    if (const auto key = std::exchange(held_key, {})) keystat_send_break_codes(bytes_of(*key), key_owner);
}

void softkey_show_lamps(uint8_t lamps) {
    lit_lamps = lamps;
}

bool softkey_lamps_changed() {
    return lit_lamps != drawn_lamps;
}

void softkey_draw(const pixel_buffer& buffer, const colour_converter& convert, bool force) {
    static const byte_vector picture = softkey_make_picture();
    if (force) pixel_put_bmp4(buffer, picture, convert);

    // Painted after the picture, which would otherwise cover them.
    for (const auto& [area, lamp] :
         {std::pair{softkey_caps_lamp, lamp_caps}, {softkey_kana_lamp, lamp_kana}}) {
        pixel_fill_rect(buffer, area, convert(lit_lamps & lamp ? softkey_lamp_lit : softkey_lamp_unlit));
    }
    drawn_lamps = lit_lamps;
}
