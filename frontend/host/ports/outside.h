// Dealing with libraries and devices that are not ours, and may be incomplete or never answer.
#pragma once

#include "frontend/win32.h"

// False when the library has no such entry point.
template <typename Function>
bool find_entry_point(const owned_library& library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)));
    return function != nullptr;
}

// Asks again and again, giving up the time slice in between. False when the time has run out.
bool wait_until(auto is_done, DWORD longest_ms) {
    for (const DWORD start = GetTickCount(); !is_done(); Sleep(0)) {
        if (GetTickCount() - start > longest_ms) return false;
    }
    return true;
}
