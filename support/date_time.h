#pragma once

#include <cstdint>

// A local date and time. The layout is that of the Windows SYSTEMTIME record.
struct date_time {
    uint16_t year;
    uint16_t month;    // 1-12
    uint16_t weekday;  // 0 is Sunday
    uint16_t day;      // from 1
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t millisecond;
};
static_assert(sizeof(date_time) == 16);
