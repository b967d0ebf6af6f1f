/*
 * Helpers for the program's path, its resources and its window classes. What they load by number
 * or name comes from `resource_module`, so that has to be settled before they are called.
 */
#include "frontend/program.h"

#include "support/path.h"

std::string program_path_with(std::string_view extension) {
    return path_cut_extension(program_path).append(".").append(extension);
}

std::string resource_text(unsigned id) {
    // If loading fails the buffer stays empty, and longer texts are cut to 127 characters.
    char text[128] = "";
    LoadStringA(resource_module, id, text, sizeof(text));
    return text;
}

byte_view resource_bytes(const char* type, const char* name) {
    const HRSRC resource = FindResourceA(resource_module, name, type);
    const HGLOBAL data = resource ? LoadResource(resource_module, resource) : nullptr;
    if (!data) return {};
    // The view points into the module itself: nothing is to be freed, and it lasts as long as the
    // module stays loaded.
    return {static_cast<const uint8_t*>(LockResource(data)), SizeofResource(resource_module, resource)};
}

bool window_register_class(const char* name, WNDPROC procedure, UINT style, unsigned icon, unsigned menu,
                           int extra_bytes) {
    WNDCLASSA window_class{};
    window_class.style = style;
    window_class.lpfnWndProc = procedure;
    window_class.cbWndExtra = extra_bytes;
    window_class.hInstance = resource_module;
    window_class.hIcon = icon ? LoadIconA(resource_module, MAKEINTRESOURCEA(icon)) : nullptr;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A `menu` of 0 becomes a null pointer, which means no class menu.
    window_class.lpszMenuName = MAKEINTRESOURCEA(menu);
    window_class.lpszClassName = name;
    return RegisterClassA(&window_class) != 0;
}
