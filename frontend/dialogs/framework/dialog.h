// Modal dialogs and property sheets. A dialog, or one page of a sheet, is described by a form: its template,
// its table of bindings, and whatever else it does.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "frontend/dialogs/framework/bindings.h"
#include "frontend/dialogs/framework/controls.h"

struct dialog_form {
    int template_id;
    std::vector<control_binding> bindings{};
    int first_focus = 0;  // 0: the first tab stop

    std::function<void(HWND dialog)> on_open{};  // after the controls have been filled

    // A control's notification; none are passed on while the dialog is opening.
    std::function<void(HWND dialog, int id, int notification)> on_command{};

    // OK, after the bindings have been stored. A page that was never opened stores nothing.
    std::function<void(HWND dialog, bool any_changed)> on_apply{};
};

void dialog_register_class();

// True for OK. Cancel, the close box and Esc change nothing.
bool dialog_run(HWND owner, const dialog_form& form);

// There is no Apply button. The owner is repainted afterwards.
void dialog_run_sheet(HWND owner, const char* caption, std::span<const dialog_form> pages);
