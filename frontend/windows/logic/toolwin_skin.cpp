/*
 * Reads a tool window's skin by laying a file's settings over built-in defaults, and decides which
 * of the resulting controls exist. Whatever read_section does not set keeps its default, except
 * that a bitmap of the skin's own clears the built-in places first.
 */
#include "frontend/windows/logic/toolwin_skin.h"

#include "support/textcode.h"

namespace {

using enum toolwin_control_kind;

// resources/art/make_tool_skin.py draws the bitmap around these.
constexpr std::array<toolwin_control, slot_count> built_in_controls{{
    {"HDDACC", lamp, "", {49, 44, 8, 3}},
    {"FD1ACC", lamp, "", {93, 19, 8, 3}},
    {"FD1LIST", list, "", {104, 6, 248, 160}},
    {"FD1BROWSE", button, "...", {352, 7, 18, 17}},
    {"FD1EJECT", button, "Eject", {370, 7, 34, 17}},
    {"FD2ACC", lamp, "", {93, 41, 8, 3}},
    {"FD2LIST", list, "", {104, 28, 248, 160}},
    {"FD2BROWSE", button, "...", {352, 29, 18, 17}},
    {"FD2EJECT", button, "Eject", {370, 29, 34, 17}},
    {"RESETBTN", button, "Reset", {}},
    {"POWERBTN", button, "Power", {}},
}};

constexpr size_t font_face_capacity = 64;

}  // namespace

bool toolwin_control::exists() const {
    // Lamps and lists ignore the style. The built-in Reset and Power buttons are all zeros, so
    // their empty area rules them out although style 0 is valid.
    const bool has_form = kind != button || style() == button_ordinary || style() == button_of_skin;
    return has_form && area().x.length() > 0 && area().y.length() > 0;
}

toolwin_skin toolwin_read_skin(std::string_view skin_file,
                               const std::function<void(std::span<const profile_key>)>& read_section) {
    toolwin_skin skin{
        "", textcode_sjis_from_utf8("ＭＳ Ｐゴシック"), 12, 0x600000, 0xFF0000, built_in_controls};
    if (skin_file.empty()) return skin;

    read_section(std::array{
        profile_text("MAIN", skin.bitmap_file),
        profile_text("FONT", skin.font_face, font_face_capacity),
        profile_number("FONTSIZE", skin.font_size),
        profile_hex("COLOR1", skin.dark_lamp),
        profile_hex("COLOR2", skin.lit_lamp),
    });
    const bool has_own_bitmap = !skin.bitmap_file.empty();
    if (has_own_bitmap) skin.bitmap_file.insert(0, path_cut_file_name(skin_file));

    for (toolwin_control& control : skin.controls) {
        // The built-in places suit the built-in bitmap only. Zeros leave a control that the file
        // does not name with an empty area, so exists() is false for it.
        if (has_own_bitmap) control.numbers = {};
        read_section(std::array{profile_list(control.key, control.numbers)});
    }
    return skin;
}
