// The host's open and save dialogs. Each starts at `path`, gives nothing when it is cancelled, and leaves the
// current directory where it was.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frontend/win32.h"

struct file_filter {
    const char* description;
    const char* patterns;  // separated by semicolons
};

struct file_dialog_spec {
    const char* title;
    const char* default_extension;  // without its dot
    std::span<const file_filter> filters;
    unsigned first_filter = 1;      // counted from 1
    bool offers_read_only = false;  // shows the box that opens the file read-only
};

struct opened_file {
    std::string path;
    bool read_only;  // that box was ticked
};

std::optional<opened_file> dialog_open_file(HWND owner, const file_dialog_spec& spec, std::string_view path);
std::optional<std::string> dialog_save_file(HWND owner, const file_dialog_spec& spec, std::string_view path);

// The file name in `path` is a printf template such as "VKZ_%04d.BMP". The first name not in use is proposed.
std::optional<std::string> dialog_save_numbered_file(HWND owner, const file_dialog_spec& spec,
                                                     std::string_view path);
std::string first_unused_numbered_path(std::string_view path);

// Tells the user that the file chosen in the dialog with that title has not been made.
void file_error_box(HWND owner, const char* title, const std::string& path,
                    const char* reason = "The file could not be written.");

// Browses for the MIDI instrument map named in a text control. Cancelling empties the control.
void dialog_choose_define_file(HWND dialog, int id);
