// What the whole front end shares: the program's file, its resources and its main window.
#pragma once

#include <string>
#include <string_view>

#include "frontend/win32.h"
#include "support/bytes.h"

inline constexpr char help_file_name[] = "vkz.chm";  // in the program's folder

inline std::string program_path;
inline HWND main_window;

// Where resources come from, and the instance of every window class: the resource library if there is one,
// else the program itself.
inline HMODULE resource_module = GetModuleHandleA(nullptr);

// The program's path with another extension, given without its dot.
std::string program_path_with(std::string_view extension);

// Empty when there is no such resource.
std::string resource_text(unsigned id);
byte_view resource_bytes(const char* type, const char* name);

// With the arrow cursor and no background. `icon` and `menu` are resource numbers, or 0 for none.
bool window_register_class(const char* name, WNDPROC procedure, UINT style, unsigned icon, unsigned menu = 0,
                           int extra_bytes = 0);
