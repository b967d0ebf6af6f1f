// The test's desktop: finding windows, looking at them, and the user's keyboard and mouse.
// A test never sleeps for a fixed time. It waits for a condition, and for as long as a busy machine may need.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "frontend/logic/rect.h"
#include "frontend/win32.h"

inline constexpr std::chrono::seconds usual_patience(240);

// Tries until the condition holds. False when patience runs out.
[[nodiscard]] bool eventually(const std::function<bool()>& condition,
                              std::chrono::seconds patience = usual_patience);

// Tries until `read` gives `expected`, and gives what it gave last: EXPECT_EQ(settled(read, 5), 5).
template <typename T>
T settled(auto read, const T& expected) {
    T value{};
    (void)eventually([&] { return (value = read()) == expected; });
    return value;
}

// A visible top-level window with that caption: now, or as soon as there is one. Null when there is none.
HWND find_window(const std::string& caption);
HWND await_window(const std::string& caption);

std::string window_text(HWND window);  // also of a control
rect frame_of(HWND window);
rect client_of(HWND window);  // in screen coordinates

// Presses a dialog's button, and waits for the dialog to go.
[[nodiscard]] bool close_dialog(HWND dialog, int button);

struct screenshot {
    extent size;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    // Outside the picture, a value that is no colour.
    uint32_t at(point where) const;

    void save(const std::string& bmp_path) const;
};
screenshot capture(const rect& screen_area);

// Virtual keys. Cursor keys and their kin are the separate ones, not the keypad's.
void key_down(WORD key);
void key_up(WORD key);
void type_keys(std::initializer_list<WORD> keys);  // each pressed and released

void mouse_event_at(point where, DWORD buttons = 0);  // MOUSEEVENTF_LEFTDOWN and so on
void mouse_buttons(DWORD buttons);
void click_at(point where);
point cursor_position();

// Moves the X server's pointer, which works while a program confines the cursor too.
void move_real_mouse(point distance);
