/*
 * Shows the Windows open and save dialogs and returns the chosen path, or nothing. Opening and
 * saving differ only in the function and flags they hand to run_file_dialog, which translates the
 * spec into an OPENFILENAMEA. Saving under a number first searches for a free name and then goes
 * the same way as an ordinary save.
 */
#include "frontend/dialogs/framework/file_dialogs.h"

#include <cderr.h>
#include <commdlg.h>

#include "frontend/desktop/modal.h"
#include "frontend/dialogs/framework/controls.h"
#include "support/host/file.h"
#include "support/path.h"
#include "support/sjis.h"
#include "support/strings.h"

namespace {

// Disk images and ROMs may be named by relative paths, and are opened again for every access.
class current_directory_keeper {
public:
    // Called without a buffer, GetCurrentDirectoryW returns the length including the terminator,
    // which is the size the second call needs.
    current_directory_keeper() : directory_(GetCurrentDirectoryW(0, nullptr), L'\0') {
        GetCurrentDirectoryW(directory_.size(), directory_.data());
    }
    ~current_directory_keeper() { SetCurrentDirectoryW(directory_.c_str()); }

private:
    std::wstring directory_;
};

// Windows expects pairs of null-terminated strings with one more null at the end. For the S98
// filter the list is "S98 log (*.s98)", a null, "*.s98" and a null; the string's own terminator
// supplies the last one.
std::string filter_list(std::span<const file_filter> filters) {
    std::string list;
    for (const auto& [description, patterns] : filters)
        list += std::string(description) + '\0' + patterns + '\0';
    return list;
}

std::optional<opened_file> run_file_dialog(HWND owner, const file_dialog_spec& spec, std::string_view path,
                                           decltype(GetOpenFileNameA)* run, DWORD flags) {
    const std::string filters = filter_list(spec.filters);
    char chosen[path_capacity];
    sjis_copy(chosen, path);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = spec.first_filter;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = sizeof(chosen);
    dialog.lpstrTitle = spec.title;
    dialog.lpstrDefExt = spec.default_extension;
    dialog.Flags = flags;

    // Lives until the function returns, so it covers the second attempt as well.
    const current_directory_keeper keeper;
    bool accepted = run(&dialog);
    // Cancelling leaves the extended error at 0, so only a refused proposal leads to a second
    // attempt.
    if (!accepted && CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
        // The dialog does not even open on a proposal that cannot name a file, such as "C:\disks\".
        chosen[0] = '\0';
        accepted = run(&dialog);
    }
    if (!accepted) return {};
    // The dialog writes the state of the read-only box back into Flags, so it is read from there
    // and not from the parameter.
    return opened_file{chosen, (dialog.Flags & OFN_READONLY) != 0};
}

}  // namespace

std::optional<opened_file> dialog_open_file(HWND owner, const file_dialog_spec& spec, std::string_view path) {
    return run_file_dialog(owner, spec, path, GetOpenFileNameA,
                           OFN_FILEMUSTEXIST | (spec.offers_read_only ? 0 : OFN_HIDEREADONLY));
}

std::optional<std::string> dialog_save_file(HWND owner, const file_dialog_spec& spec, std::string_view path) {
    const auto file =
        run_file_dialog(owner, spec, path, GetSaveFileNameA, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    return file ? std::optional(file->path) : std::nullopt;
}

std::string first_unused_numbered_path(std::string_view path) {
    constexpr unsigned last_number = 9999;
    // Only the file name is used as a format, so a percent sign in a folder name stays as it is.
    const std::string name_template(path_file_name(path));
    for (unsigned number = 0;; ++number) {
        const std::string candidate = path_cut_file_name(path) + str_format(name_template.c_str(), number);
        // If numbers 0 and 1 are taken, VKZ_0002 is proposed. The search stops at 9999 and
        // proposes that name even when it is in use; the save dialog then asks before overwriting.
        if (number == last_number || !hostfile_attributes(candidate)) return candidate;
    }
}

std::optional<std::string> dialog_save_numbered_file(HWND owner, const file_dialog_spec& spec,
                                                     std::string_view path) {
    return dialog_save_file(owner, spec, first_unused_numbered_path(path));
}

void file_error_box(HWND owner, const char* title, const std::string& path, const char* reason) {
    error_box(owner, "Couldn't create " + path + "\n\n" + reason, title);
}

void dialog_choose_define_file(HWND dialog, int id) {
    static constexpr file_filter filters[] = {{"MIMPI define file(*.def)", "*.def"}};
    const auto file =
        dialog_open_file(dialog, {"Open MIMPI define file", "def", filters}, control_text(dialog, id));
    control_set_text(dialog, id, file ? file->path : "");
}
