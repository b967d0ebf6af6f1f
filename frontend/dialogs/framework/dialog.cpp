/*
 * Runs modal dialogs and property sheets from dialog_form descriptions. The address of the form
 * travels through the creation parameter to WM_INITDIALOG, where open_form fills the controls and
 * keeps the address in DWLP_USER. The dialog and page procedures fetch it from there for later
 * messages and share handle_controls; OK goes through apply_form. Forms are not copied, so they
 * must live as long as the window, which holds for callers because both run functions return only
 * after it has closed.
 */
#include "frontend/dialogs/framework/dialog.h"

#include <commctrl.h>
#include <prsht.h>

#include "frontend/program.h"
#include "frontend/resources/ids.h"

namespace {

// Null until the dialog is open.
const dialog_form* form_of(HWND dialog) {
    return reinterpret_cast<const dialog_form*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The answer to WM_INITDIALOG: true leaves the focus to Windows.
bool open_form(HWND dialog, const dialog_form& form) {
    bindings_prepare(dialog, form.bindings);
    bindings_show(dialog, form.bindings);
    if (form.on_open) form.on_open(dialog);
    // The form is attached only after the controls are filled. Filling them sends notifications
    // such as EN_CHANGE, and until this line form_of gives null, so those are dropped.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&form));
    if (form.first_focus) SetFocus(GetDlgItem(dialog, form.first_focus));
    return !form.first_focus;
}

void apply_form(HWND dialog, const dialog_form& form) {
    // The bindings store first, so on_apply works with the new settings.
    const bool any_changed = bindings_store(dialog, form.bindings);
    if (form.on_apply) form.on_apply(dialog, any_changed);
}

// What dialogs and pages have in common.
bool handle_controls(HWND dialog, const dialog_form& form, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        // Each binding gets each notification, whichever control sent it, and must check the
        // sender itself.
        for (const control_binding& binding : form.bindings) {
            if (binding.on_command) binding.on_command(dialog, LOWORD(wparam), HIWORD(wparam));
        }
        if (form.on_command) form.on_command(dialog, LOWORD(wparam), HIWORD(wparam));
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The slider that moved is not looked up. Every binding with on_slide refreshes its label,
        // which does no harm for those that stayed put.
        for (const control_binding& binding : form.bindings) {
            if (binding.on_slide) binding.on_slide(dialog);
        }
        return true;
    case WM_DRAWITEM:
        for (const control_binding& binding : form.bindings) {
            if (binding.on_draw && binding.id == LOWORD(wparam))
                binding.on_draw(reinterpret_cast<DRAWITEMSTRUCT*>(lparam)->hDC);
        }
        return true;
    default: return false;
    }
}

INT_PTR CALLBACK dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) return open_form(dialog, *reinterpret_cast<const dialog_form*>(lparam));
    const dialog_form* const form = form_of(dialog);
    // Some messages, WM_SETFONT for one, arrive before WM_INITDIALOG. Returning false leaves them
    // to the default handling.
    if (!form) return false;

    const int id = LOWORD(wparam);
    // Windows also sends IDCANCEL for Esc and the close box, so those end here too without storing
    // anything. Neither number reaches a form's on_command.
    if (message == WM_COMMAND && (id == IDOK || id == IDCANCEL)) {
        if (id == IDOK) apply_form(dialog, *form);
        // The id becomes the result of DialogBoxParamA, which dialog_run compares with IDOK.
        return EndDialog(dialog, id);
    }
    return handle_controls(dialog, *form, message, wparam, lparam);
}

INT_PTR CALLBACK page_proc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // For a page, lparam points to the page's description rather than to the form; create_page
        // put the form into that description's own lParam.
        const auto* const description = reinterpret_cast<const PROPSHEETPAGEA*>(lparam);
        return open_form(page, *reinterpret_cast<const dialog_form*>(description->lParam));
    }
    const dialog_form* const form = form_of(page);
    if (!form) return false;

    // OK on the sheet arrives as PSN_APPLY at each page that has been created, so the pages are
    // applied one after another, each with its own any_changed.
    if (message == WM_NOTIFY &&
        reinterpret_cast<const NMHDR*>(lparam)->code == static_cast<UINT>(PSN_APPLY)) {
        apply_form(page, *form);
        return true;
    }
    return handle_controls(page, *form, message, wparam, lparam);
}

int CALLBACK propsheet_init_callback(HWND sheet, UINT message, LPARAM) {
    // Takes the question mark button off the title bar. The sheet creates its own window, so its
    // style can be reached only through this callback.
    if (message == PSCB_INITIALIZED)
        SetWindowLongA(sheet, GWL_EXSTYLE, GetWindowLongA(sheet, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
    return 0;
}

HPROPSHEETPAGE create_page(const dialog_form& form) {
    auto page = sized_record<PROPSHEETPAGEA>();
    page.hInstance = resource_module;
    page.pszTemplate = MAKEINTRESOURCEA(form.template_id);
    page.pfnDlgProc = page_proc;
    page.lParam = reinterpret_cast<LPARAM>(&form);
    return CreatePropertySheetPageA(&page);
}

}  // namespace

void dialog_register_class() {
    InitCommonControls();
    // DefDlgProcA keeps its data, DWLP_USER included, in the extra window bytes, so a dialog class
    // needs at least DLGWINDOWEXTRA of them.
    window_register_class(DIALOG_CLASS, DefDlgProcA, CS_SAVEBITS | CS_DBLCLKS, IDI_UTILITY, 0,
                          DLGWINDOWEXTRA);
}

bool dialog_run(HWND owner, const dialog_form& form) {
    // A dialog that could not be created gives 0 or -1, which counts as not confirmed.
    return DialogBoxParamA(resource_module, MAKEINTRESOURCEA(form.template_id), owner, dialog_proc,
                           reinterpret_cast<LPARAM>(&form)) == IDOK;
}

void dialog_run_sheet(HWND owner, const char* caption, std::span<const dialog_form> pages) {
    std::vector<HPROPSHEETPAGE> handles;
    // PropertySheetA takes over these handles and destroys the pages, so they are not freed here.
    for (const dialog_form& form : pages) handles.push_back(create_page(form));

    auto sheet = sized_record<PROPSHEETHEADERA>();
    // The icon handle and the callback set below are ignored without PSH_USEHICON and
    // PSH_USECALLBACK.
    sheet.dwFlags = PSH_NOAPPLYNOW | PSH_USEHICON | PSH_USECALLBACK;
    sheet.hwndParent = owner;
    sheet.hInstance = resource_module;
    sheet.hIcon = LoadIconA(resource_module, MAKEINTRESOURCEA(IDI_UTILITY));
    sheet.pszCaption = caption;
    sheet.nPages = handles.size();
    sheet.phpage = handles.data();
    sheet.pfnCallback = propsheet_init_callback;
    PropertySheetA(&sheet);
    InvalidateRect(owner, nullptr, TRUE);
}
