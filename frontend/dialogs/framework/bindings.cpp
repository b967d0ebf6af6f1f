/*
 * Builds the records that tie dialog controls to settings, and runs whole tables of them. Each
 * bind function packs a control number and a few closures into a control_binding; the closures run
 * later, when the dialog opens, is used or is confirmed. bindings_prepare has to come before
 * bindings_show, because a selection or slider position needs its list or range to exist.
 * bindings_store then reads the controls back and reports changes. Text bindings capture the
 * setting's string by reference, so that string must outlive the table.
 */
#include "frontend/dialogs/framework/bindings.h"

#include <commctrl.h>

#include <algorithm>
#include <numeric>

#include "frontend/dialogs/framework/controls.h"
#include "frontend/logic/frontend_config.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

// Halfway between two values counts as the higher.
size_t nearest_index(std::span<const uint32_t> values, uint32_t value) {
    // An exact match is looked for first, so a listed value finds its entry whatever the order of
    // the list. The walk after it expects ascending values. With 11025, 22050 and 44100, a setting
    // of 30000 passes the midpoint 16537 but not 33075, which gives index 1. Values beyond either
    // end give the first or last index.
    if (const auto exact = std::ranges::find(values, value); exact != values.end())
        return exact - values.begin();
    size_t index = 0;
    while (index + 1 < values.size() && value >= (values[index] + values[index + 1]) / 2) ++index;
    return index;
}

// Takes 64 bits so that the value is limited before it is narrowed: 5000000000 with a maximum of
// 100 gives 100, not a wrapped number.
int32_t clamp_into(value_range range, int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, range.min, range.max));
}

control_binding bind_device(int id, std::string& name, void (*fill)(HWND, int, std::string_view)) {
    // Only the storing half of bind_text is kept. The device filler selects the stored name while
    // it builds the list, so there is nothing left to show, and a later bindings_show does not
    // touch this control.
    control_binding binding = bind_text(id, name, midi_device_name_capacity);
    binding.prepare = [=, &name](HWND dialog) { fill(dialog, id, name); };
    binding.show = nullptr;
    return binding;
}

}  // namespace

control_binding bind_check(int id, setting_field field) {
    return {
        .id = id,
        .show = [=](HWND dialog) { control_set_checked(dialog, id, field.get()); },
        .store = [=](HWND dialog) { return field.set(control_is_checked(dialog, id)); },
    };
}

control_binding bind_radios(int first_id, setting_field field, std::vector<uint32_t> values) {
    // The buttons' numbers must be consecutive and in the order of `values`, which must not be
    // empty. Three values starting at number 1000 give 1002 as the last button.
    const int last_id = first_id + static_cast<int>(values.size()) - 1;
    const auto show = [=](HWND dialog) {
        CheckRadioButton(dialog, first_id, last_id, first_id + nearest_index(values, field.get()));
    };
    const auto store = [=](HWND dialog) {
        // The last button is not tested: when no earlier one is checked, its value is stored, so
        // the index stays inside `values`.
        int id = first_id;
        while (id < last_id && !control_is_checked(dialog, id)) ++id;
        return field.set(values[id - first_id]);
    };
    return {.id = first_id, .show = show, .store = store};
}

control_binding bind_list(int id, setting_field field, std::vector<std::string> texts,
                          std::vector<uint32_t> values) {
    // Without values, each position stands for itself: three texts get 0, 1 and 2.
    if (values.empty()) {
        values.resize(texts.size());
        std::iota(values.begin(), values.end(), 0);
    }
    return bind_choice(
        id, std::move(texts), [=] { return nearest_index(values, field.get()); },
        [=](size_t position) { return field.set(values[position]); });
}

control_binding bind_choice(int id, std::vector<std::string> texts, std::function<size_t()> position,
                            std::function<bool(size_t position)> choose) {
    // When nothing is selected in the list, storing counts it as the first entry.
    return {
        .id = id,
        .prepare = [=](HWND dialog) { dialog_fill_combo_texts(dialog, id, texts); },
        .show = [=](HWND dialog) { combo_select(dialog, id, position()); },
        .store = [=](HWND dialog) { return choose(combo_selection(dialog, id).value_or(0)); },
    };
}

control_binding bind_number(int id, setting_field field, value_range range,
                            std::vector<uint32_t> suggestions) {
    // Clamping happens on storing, not while typing. With a range of 0 to 100, a typed 500 is
    // stored as 100.
    const auto store = [=](HWND dialog) {
        return field.set(clamp_into(range, str_parse_decimal(control_text(dialog, id))));
    };
    return {
        .id = id,
        .prepare = [=](HWND dialog) { dialog_fill_combo_numbers(dialog, id, suggestions); },
        .show = [=](HWND dialog) { control_set_text(dialog, id, std::to_string(field.get())); },
        .store = store,
    };
}

control_binding bind_text(int id, std::string& text, size_t capacity, std::vector<std::string> suggestions) {
    // Typing the same text in other letter case counts as no change, and the old spelling is kept.
    const auto store = [=, &text](HWND dialog) {
        const std::string typed = control_text(dialog, id, capacity);
        if (sjis_equal_nocase(typed, text)) return false;
        text = typed;
        return true;
    };
    return {
        .id = id,
        .prepare = [=](HWND dialog) { dialog_fill_combo_texts(dialog, id, suggestions); },
        .show = [=, &text](HWND dialog) { control_set_text(dialog, id, text); },
        .store = store,
    };
}

control_binding bind_slider(int id, int text_id, setting_field field, value_range range, int shown_offset) {
    const auto position = [=](HWND dialog) {
        return clamp_into(range, SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
    };
    const auto show_position = [=](HWND dialog) {
        // A text_id of 0 means that the slider has no label.
        if (text_id) control_set_text(dialog, text_id, std::to_string(position(dialog) + shown_offset));
    };
    const auto set_range = [=](HWND dialog) {
        // TBM_SETRANGE takes both ends packed into one LPARAM, so each has to fit in 16 bits.
        SendDlgItemMessageA(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(range.min, range.max));
    };
    // The label is written after the position has been set, because it reads the position back
    // from the track bar.
    const auto show = [=](HWND dialog) {
        SendDlgItemMessageA(dialog, id, TBM_SETPOS, TRUE, clamp_into(range, field.get()));
        show_position(dialog);
    };
    // These initialisers go by position: id, prepare, show, store, on_slide. Reordering the fields
    // of control_binding would break this line. Sliding updates only the label; the setting waits
    // for store.
    return {id, set_range, show, [=](HWND dialog) { return field.set(position(dialog)); }, show_position};
}

control_binding bind_midi_out(int id, std::string& name) {
    return bind_device(id, name, dialog_fill_midi_out_list);
}

control_binding bind_midi_in(int id, std::string& name) {
    return bind_device(id, name, dialog_fill_midi_in_list);
}

control_binding bind_button(int id, std::function<void(HWND dialog)> action) {
    // The dialog passes the notifications of all controls to each binding, so the sender has to be
    // compared here.
    const auto on_command = [=](HWND dialog, int sender, int notification) {
        if (sender == id && notification == BN_CLICKED) action(dialog);
    };
    return {.id = id, .on_command = on_command};
}

void bindings_prepare(HWND dialog, std::span<const control_binding> bindings) {
    for (const control_binding& binding : bindings) {
        if (binding.prepare) binding.prepare(dialog);
    }
}

void bindings_show(HWND dialog, std::span<const control_binding> bindings) {
    for (const control_binding& binding : bindings) {
        if (binding.show) binding.show(dialog);
    }
}

bool bindings_store(HWND dialog, std::span<const control_binding> bindings) {
    // Storing and reacting are separate passes, so an on_change action that reads several settings
    // sees all of them with their new values. The pointers refer to the caller's table, which
    // stays put during the call.
    std::vector<const control_binding*> changed_ones;
    for (const control_binding& binding : bindings) {
        if (binding.store && binding.store(dialog)) changed_ones.push_back(&binding);
    }
    for (const control_binding* binding : changed_ones) {
        settings_changed_flags |= binding->change_bits;
        if (binding->on_change) binding->on_change();
    }
    return !changed_ones.empty();
}
