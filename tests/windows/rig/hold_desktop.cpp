// Keeps the desktop of the project's Wine prefix for as long as it runs.
//
// Wine starts its desktop for the first program that needs one and ends it a second after the last has
// gone. Tests that start one by one would start and end it again and again, and the desktop would hold the
// output of the test that started it open. The test script starts this program first, waits for its line,
// and ends it with the Wine server after the last test.
#include <windows.h>

#include <cstdio>

int main() {
    if (!GetDesktopWindow()) return 1;
    std::puts("The desktop is up.");
    std::fflush(stdout);
    Sleep(INFINITE);
}
