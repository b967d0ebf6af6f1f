// The date and time that the guest sees: a virtual calendar that advances with emulated frames or, with the
// "calendar" setting on, the host's clock.
#pragma once

#include <cstdint>

#include "support/date_time.h"

// As the calendar chip and the BIOS give it.
struct calendar_bcd {
    uint8_t year;           // 80-99 and 00-79 stand for 1980-2079
    uint8_t month_weekday;  // the month in the high half, as a plain number
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;

    bool operator==(const calendar_bcd&) const = default;
};

unsigned calendar_full_year(uint8_t bcd_year);

struct calendar_state {
    date_time virtual_time;
    date_time host_time;  // as last read
    uint32_t frame_tenths;
    uint32_t host_time_stale;
};
static_assert(sizeof(calendar_state) == 40);  // saved byte for byte
extern calendar_state calendar;

void calendar_init();
void calendar_advance_frame();

calendar_bcd calendar_read_bcd();  // whichever the setting chooses
calendar_bcd calendar_get_virtual_bcd();
calendar_bcd calendar_get_host_bcd();
void calendar_set_bcd(const calendar_bcd& time);
