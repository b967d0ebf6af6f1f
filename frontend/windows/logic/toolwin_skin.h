// A skin of the tool window: a bitmap, and a text file that places the controls on it.
//
//   [ToolWindow]
//   MAIN=panel.bmp             beside this file; with it, only the controls named below exist
//   FONT=Tahoma                and FONTSIZE=12, in pixels
//   COLOR1=600000              a dark lamp; COLOR2 is a lit one
//   FD1EJECT=370,7,34,17,0     x, y, width, height, style
#pragma once

#include <array>
#include <functional>

#include "frontend/logic/profile_key.h"
#include "frontend/logic/rect.h"

enum toolwin_slot : unsigned {
    slot_hdd_lamp,
    slot_fd1_lamp,
    slot_fd1_list,
    slot_fd1_browse,
    slot_fd1_eject,
    slot_fd2_lamp,
    slot_fd2_list,
    slot_fd2_browse,
    slot_fd2_eject,
    slot_reset,
    slot_power,
    slot_count,
};

inline constexpr unsigned toolwin_drives = 2;

// The slot of drive 0 or 1 that corresponds to one of the first drive's.
constexpr toolwin_slot drive_slot(toolwin_slot first_drives, unsigned drive) {
    return static_cast<toolwin_slot>(first_drives + drive * (slot_fd2_lamp - slot_fd1_lamp));
}

enum class toolwin_control_kind { lamp, button, list };

// Styles of a button. With any other there is none.
inline constexpr int button_ordinary = 0;
inline constexpr int button_of_skin = 1;  // shows the bitmap that lies under it

struct toolwin_control {
    const char* key;
    toolwin_control_kind kind;
    const char* text;
    std::array<int16_t, 5> numbers;

    rect area() const { return rect_at({numbers[0], numbers[1]}, {numbers[2], numbers[3]}); }
    int style() const { return numbers[4]; }
    bool exists() const;
};

struct toolwin_skin {
    std::string bitmap_file;  // empty for the built-in bitmap
    std::string font_face;    // in Shift-JIS
    int32_t font_size;
    uint32_t dark_lamp;  // 0x00RRGGBB
    uint32_t lit_lamp;
    std::array<toolwin_control, slot_count> controls;
};

// `read_section` fills settings from the file's section. Without a file, the built-in skin.
toolwin_skin toolwin_read_skin(std::string_view skin_file,
                               const std::function<void(std::span<const profile_key>)>& read_section);
