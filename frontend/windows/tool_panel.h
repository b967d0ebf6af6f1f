// The inside of the tool window: a skin's bitmap with its lamps, lists and buttons.
#pragma once

#include "frontend/win32.h"
#include "frontend/windows/logic/file_history.h"
#include "frontend/windows/logic/toolwin_skin.h"

class tool_panel {
public:
    using drop_handler = void (*)(unsigned drive, const std::string& path);

    // An empty name gives the built-in skin, and a bitmap that cannot be loaded the built-in bitmap.
    tool_panel(const std::string& skin_file, drop_handler on_drop);
    tool_panel(const tool_panel&) = delete;
    ~tool_panel();

    std::optional<extent> size() const;  // nothing when there is no bitmap at all

    // Each has the number IDC_TOOL_FIRST + its slot.
    void create_controls(HWND window);

    void paint(HDC dc) const;
    void draw_button(const DRAWITEMSTRUCT& item) const;
    void take_focus() const;  // for the control that had it last

    void fill_list(unsigned drive, const fdd_history& history) const;
    size_t selected_line(unsigned drive) const;  // beyond the last when there is none

    void light_lamp(unsigned slot, unsigned frames);  // for that long from now
    void age_lamps(unsigned frames);

private:
    static LRESULT CALLBACK control_proc(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR slot, DWORD_PTR panel);
    LRESULT handle_control(HWND control, unsigned slot, UINT message, WPARAM wparam, LPARAM lparam);
    bool takes_focus(unsigned slot) const;
    unsigned next_focus(unsigned slot, bool backwards) const;
    void paint_lamp(unsigned slot) const;

    toolwin_skin skin_;
    drop_handler on_drop_;
    gdi_object<HBITMAP> bitmap_;
    gdi_object<HFONT> font_;
    std::array<HWND, slot_count> controls_{};
    std::array<unsigned, slot_count> lit_frames_{};  // of the lamps
    unsigned focus_ = 0;
};
