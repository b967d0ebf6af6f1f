// Keeps the desktop of the project's Wine prefix for as long as it runs.
//
// Wine starts its desktop for the first program that needs one and ends it a second after the last has
// gone. Tests that start one by one would start and end it again and again, and the desktop would hold the
// output of the test that started it open. The test script starts this program first, waits for its line,
// and ends it with the Wine server after the last test. Should Wine fail to start the desktop, it can make
// no window, and this program ends at once.
#include <windows.h>

#include <cstdio>

int main() {
    const HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!window) return 1;
    DestroyWindow(window);
    std::puts("The desktop is up.");
    std::fflush(stdout);
    Sleep(INFINITE);
}
