// Dealing with libraries and devices that are not ours, and may be incomplete or never answer.
#pragma once

#include "frontend/win32.h"

// False when the library has no such entry point.
template <typename Function>
bool find_entry_point(const owned_library& library, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library.get(), name)));
    return function != nullptr;
}

// Asks again and again, giving up the time slice in between. False when the time has run out. A busy host may
// spend all of it on other programs, so a few questions are asked however long they take.
bool wait_until(auto is_done, DWORD longest_ms) {
    constexpr unsigned fewest_questions = 16;
    const DWORD start = GetTickCount();
    for (unsigned questions = 1; !is_done(); ++questions) {
        if (questions >= fewest_questions && GetTickCount() - start > longest_ms) return false;
        Sleep(0);
    }
    return true;
}
