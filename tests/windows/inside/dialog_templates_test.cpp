// What every dialog template owes its user, whatever it is for.
#include <gtest/gtest.h>

#include <map>

#include "frontend/dialogs/framework/dialog.h"
#include "frontend/program.h"
#include "frontend/resources/ids.h"
#include "support/strings.h"
#include "tests/windows/rig/desktop.h"

namespace {

using owned_window = owned_handle<HWND, DestroyWindow>;

// Window classes are compared without regard to case, as Windows itself does. A name too long for
// the buffer is cut short and simply does not match.
bool is_of_class(HWND control, const char* name) {
    char found[64] = "";
    GetClassNameA(control, found, sizeof(found));
    return lstrcmpiA(found, name) == 0;
}

// The room that a label or button needs for its text.
int width_needed(HWND control) {
    constexpr int check_mark_width = 18;
    const memory_dc dc(CreateCompatibleDC(nullptr));
    // A new device context has the system font, so the control's own must be selected before its
    // text is measured.
    const gdi_selection font(dc.get(), reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT text{};
    // With DT_CALCRECT nothing is drawn and only `text` is widened. The '&' of a mnemonic takes no
    // room in the result.
    DrawTextA(dc.get(), window_text(control).c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    // The low style bits mean a button type only if the control says that it is a button, hence
    // the question before it. Types above BS_DEFPUSHBUTTON, such as check boxes and radio buttons,
    // have a mark beside the text.
    const bool has_mark = (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) &&
                          (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) > BS_DEFPUSHBUTTON;
    return text.right + (has_mark ? check_mark_width : 0);
}

bool holds(interval outer, interval inner) {
    return outer.start <= inner.start && inner.end <= outer.end;
}

// Walks the children in their Z order, which for a dialog is that of its template.
// `follows_mnemonic` carries over from one control to the next, so a label must come directly
// before the list or slider it names.
void check_controls(HWND dialog) {
    const rect client = client_of(dialog);
    std::map<char, std::string> mnemonics;
    bool follows_mnemonic = false;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        const std::string text = window_text(control);
        SCOPED_TRACE(str_format("control %d \"%s\"", GetDlgCtrlID(control), text.c_str()));
        const rect frame = frame_of(control);
        EXPECT_TRUE(holds(client.x, frame.x) && holds(client.y, frame.y));
        EXPECT_LE(width_needed(control), frame.x.length());

        if (is_of_class(control, "ComboBox") || is_of_class(control, "msctls_trackbar32")) {
            EXPECT_TRUE(follows_mnemonic);
            EXPECT_TRUE(GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP);
        }
        const size_t mark = text.find('&');
        // This is set only after the check above, which needs the state that the control before
        // left behind.
        follows_mnemonic = mark != text.npos;
        if (follows_mnemonic) {
            // An existing entry is not replaced, so the message names the control that had the key
            // first. "&Open" and "f&old" would both claim 'O'.
            const auto [holder, is_new] = mnemonics.emplace(ascii_upper(text[mark + 1]), text);
            EXPECT_TRUE(is_new) << "shares its key with " << holder->second;
        }
    }
}

}  // namespace

TEST(dialog_templates, clip_nothing_and_can_be_worked_from_the_keyboard) {
    dialog_register_class();
    const owned_window parent(
        CreateWindowA("Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr));
    // The identifiers must run without a gap: a number with no template fails the creation below,
    // and a template outside the two ends goes untested.
    for (int id = IDD_CONFIGURE; id <= IDD_ABOUT; ++id) {
        SCOPED_TRACE(str_format("template %d", id));
        const owned_window dialog(
            CreateDialogA(resource_module, MAKEINTRESOURCEA(id), parent.get(), nullptr));
        ASSERT_TRUE(dialog);
        check_controls(dialog.get());
    }
}
