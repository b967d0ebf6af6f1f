// Ties controls to settings. A dialog lists its bindings in a table:
//
//   bind_check(IDC_RESUME, frontend_config.e_resume).marks(changed::window),
//   bind_check(IDC_REVERSE, {machine_config.LCD_MODE, lcd_mode_reversed}).then(palette_make_lcd_gradient),
//   bind_radios(IDC_11KHZ, machine_config.SampleHz, {11025, 22050, 44100}),
//
// Controls are filled from the settings when the dialog opens. On OK a value is stored only if it differs; it
// then sets its bits in `settings_changed_flags`, and its action runs once all values have been stored.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "frontend/logic/setting_field.h"
#include "frontend/win32.h"
#include "machine/core/settings.h"

struct control_binding {
    int id = 0;
    std::function<void(HWND dialog)> prepare{};  // once: lists and ranges
    std::function<void(HWND dialog)> show{};
    std::function<bool(HWND dialog)> store{};  // true when the setting has changed
    std::function<void(HWND dialog)> on_slide{};
    std::function<void(HWND dialog, int id, int notification)> on_command{};  // from any control
    std::function<void(HDC dc)> on_draw{};                                    // of an owner-drawn control
    uint32_t change_bits = changed::setting;
    std::function<void()> on_change{};

    control_binding&& marks(uint32_t bits) && {
        change_bits = bits;
        return std::move(*this);
    }

    control_binding&& then(std::function<void()> action) && {
        on_change = std::move(action);
        return std::move(*this);
    }
};

struct value_range {
    int32_t min;
    int32_t max;
};

control_binding bind_check(int id, setting_field field);

// A choice among `values`: radio buttons with consecutive numbers, or a drop-down list. A setting that is
// none of them shows as the nearest. A list without `values` stands for 0, 1, 2 and so on.
control_binding bind_radios(int first_id, setting_field field, std::vector<uint32_t> values);
control_binding bind_list(int id, setting_field field, std::vector<std::string> texts,
                          std::vector<uint32_t> values = {});

// A drop-down list for a setting that is worked out from the position, and back. `choose` gives true when
// that changed the setting.
control_binding bind_choice(int id, std::vector<std::string> texts, std::function<size_t()> position,
                            std::function<bool(size_t position)> choose);

// An edit control or, with suggestions, a combo box. What is typed is brought into the range.
control_binding bind_number(int id, setting_field field, value_range range,
                            std::vector<uint32_t> suggestions = {});

// Likewise; texts that differ only in case count as equal. `capacity` includes the terminator.
control_binding bind_text(int id, std::string& text, size_t capacity,
                          std::vector<std::string> suggestions = {});

// A track bar. The control `text_id`, if there is one, shows its position plus `shown_offset`.
control_binding bind_slider(int id, int text_id, setting_field field, value_range range,
                            int shown_offset = 0);

control_binding bind_midi_out(int id, std::string& name);
control_binding bind_midi_in(int id, std::string& name);

// A push button.
control_binding bind_button(int id, std::function<void(HWND dialog)> action);

// No control: stores a working copy that other controls have changed.
template <typename T>
control_binding bind_copy(const T& working_copy, T& setting) {
    return {.store = [&](HWND) { return std::exchange(setting, working_copy) != working_copy; }};
}

// The dialog framework calls these for a form's table. A dialog may also call them on a table of its own that
// is bound to a working copy, marking nothing.
void bindings_prepare(HWND dialog, std::span<const control_binding> bindings);
void bindings_show(HWND dialog, std::span<const control_binding> bindings);
bool bindings_store(HWND dialog, std::span<const control_binding> bindings);  // true when any has changed
