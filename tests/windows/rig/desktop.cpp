/*
 * Acts on the desktop from outside the program: it finds windows and reads their text and place,
 * copies the screen, and produces key and mouse events. Waiting is done by polling in
 * `eventually`, on which `await_window` and `close_dialog` are built. Input goes to the system and
 * not to a chosen window, so the right one must be in front. The input functions do not wait for
 * its effect, so a test has to wait for that itself.
 */
#include "tests/windows/rig/desktop.h"

#include "frontend/desktop/placement.h"
#include "support/files.h"
#include "support/formats/bmp.h"
#include "support/strings.h"

namespace {

void send_key(WORD key, DWORD flags) {
    // This range holds the arrows and the keys around them. They share scan codes with the numeric
    // keypad, and only the extended flag tells them apart.
    const bool is_extended = key >= VK_PRIOR && key <= VK_DELETE;
    keybd_event(key, MapVirtualKeyA(key, MAPVK_VK_TO_VSC), flags | (is_extended ? KEYEVENTF_EXTENDEDKEY : 0),
                0);
}

}  // namespace

bool eventually(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tried before the clock is looked at, so it runs at least once, and one that
    // already holds costs no wait.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(50);
    }
    return true;
}

HWND find_window(const std::string& caption) {
    HWND window = nullptr;
    do {
        // Each search goes on after the last window found, so a hidden one with the same caption
        // does not hide a visible one behind it.
        window = FindWindowExA(nullptr, window, nullptr, caption.c_str());
    } while (window && !IsWindowVisible(window));
    return window;
}

HWND await_window(const std::string& caption) {
    HWND window = nullptr;
    return eventually([&] { return (window = find_window(caption)) != nullptr; }) ? window : nullptr;
}

std::string window_text(HWND window) {
    char text[4096] = "";
    // The message is sent directly because GetWindowText does not fetch the text of a control in
    // another process.
    SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    return text;
}

rect frame_of(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return rect_of(frame);
}

rect client_of(HWND window) {
    WINDOWINFO info{};
    info.cbSize = sizeof(info);
    GetWindowInfo(window, &info);
    // This rectangle is in screen coordinates, unlike that of GetClientRect, so it can be compared
    // with `frame_of`.
    return rect_of(info.rcClient);
}

bool close_dialog(HWND dialog, int button) {
    // Posted and not sent, so a dialog that is slow to close cannot hold the caller beyond the
    // time limit. A null dialog gives false.
    return dialog && PostMessageA(dialog, WM_COMMAND, button, 0) &&
           eventually([&] { return !IsWindow(dialog); });
}

uint32_t screenshot::at(point where) const {
    // No pixel can equal this value, as the others are cut to 24 bits.
    if (where.x < 0 || where.x >= size.x || where.y < 0 || where.y >= size.y) return UINT32_MAX;
    return pixels[where.y * size.x + where.x] & 0xFFFFFF;
}

void screenshot::save(const std::string& bmp_path) const {
    const bmp_info info = bmp_info_header(size.x, -size.y, 32);
    byte_vector file = bmp_headers(info);
    for (const uint32_t pixel : pixels) append_le<uint32_t>(file, pixel & 0xFFFFFF);
    (void)hostfile_save(bmp_path, file);
}

screenshot capture(const rect& screen_area) {
    const extent size = size_of(screen_area);
    screenshot shot{size, std::vector<uint32_t>(size.x * size.y)};
    const HDC screen = GetDC(nullptr);
    const memory_dc copy(CreateCompatibleDC(screen));
    // The negative height puts the top row first, which is the order that `at` counts in.
    const bmp_info info = bmp_info_header(size.x, -size.y, 32);
    void* bits = nullptr;
    const gdi_object<HBITMAP> bitmap(CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info),
                                                      DIB_RGB_COLORS, &bits, nullptr, 0));
    // If the bitmap cannot be made, the picture keeps its size but is all black.
    if (bitmap) {
        const gdi_selection selected(copy.get(), bitmap.get());
        BitBlt(copy.get(), 0, 0, size.x, size.y, screen, screen_area.x.start, screen_area.y.start, SRCCOPY);
        std::copy_n(static_cast<const uint32_t*>(bits), shot.pixels.size(), shot.pixels.begin());
        for (uint32_t& pixel : shot.pixels) pixel &= 0xFFFFFF;  // themed controls leave an alpha value
    }
    ReleaseDC(nullptr, screen);
    return shot;
}

void key_down(WORD key) {
    send_key(key, 0);
}

void key_up(WORD key) {
    send_key(key, KEYEVENTF_KEYUP);
}

void type_keys(std::initializer_list<WORD> keys) {
    for (const WORD key : keys) {
        key_down(key);
        key_up(key);
    }
}

void mouse_event_at(point where, DWORD buttons) {
    // Place and buttons in one event: the X server's late report of an earlier place cannot come between.
    const auto scaled = [](int position, int length) { return (position * 0x10000 + length - 1) / length; };
    // Rounding up brings the same pixel back when the system divides again. On a screen 800 wide,
    // pixel 1 becomes 82, and 82 * 800 / 0x10000 is 1, whereas 81 would give 0.
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons,
                scaled(where.x, GetSystemMetrics(SM_CXSCREEN)),
                scaled(where.y, GetSystemMetrics(SM_CYSCREEN)), 0, 0);
}

void mouse_buttons(DWORD buttons) {
    mouse_event(buttons, 0, 0, 0, 0);
}

void click_at(point where) {
    mouse_event_at(where, MOUSEEVENTF_LEFTDOWN);
    mouse_event_at(where, MOUSEEVENTF_LEFTUP);
}

point cursor_position() {
    POINT cursor{};
    GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

void move_real_mouse(point distance) {
    // The full stop after the name keeps ".exe" from being added, and "--" lets a negative
    // distance pass as a number. The call does not wait for the tool to finish, so the motion
    // comes later.
    WinExec(str_format("Z:/usr/bin/xdotool. mousemove_relative -- %d %d", distance.x, distance.y).c_str(),
            SW_HIDE);
}
