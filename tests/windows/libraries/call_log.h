// The libraries in this folder stand in for outside ones. Each writes the calls it gets to "calls.txt".
#pragma once

#include <cstdio>

inline void log_call(const char* format, auto... arguments) {
    FILE* const file = std::fopen("calls.txt", "ab");
    if (!file) return;
    std::fprintf(file, format, arguments...);
    std::fclose(file);
}
