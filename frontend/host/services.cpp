// The small things that the emulation asks of its host: the time, and ways to report and to end.
#include <bit>

#include "frontend/desktop/modal.h"
#include "machine/core/host.h"

uint32_t host_tick_ms() {
    return timeGetTime();
}

date_time host_local_time() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return std::bit_cast<date_time>(now);
}

void host_quit() {
    PostQuitMessage(0);
}

// Task-modal, so that no menu command can run in the middle of an instruction.
void cpu_message_box(const char* caption, const char* text) {
    message_box(nullptr, text, caption, MB_OK | MB_TASKMODAL);
}

void host_abort() {
    ClipCursor(nullptr);
    ExitProcess(1);
}
