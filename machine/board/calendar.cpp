/*
 * Keeps two clocks for the guest: a virtual one counted up from emulated frames, and a cached copy
 * of the host's. calendar_init() starts the virtual time from the host's clock;
 * calendar_advance_frame() moves it on and marks the copy stale. A read picks one of the two by
 * the setting and packs it as BCD.
 */
#include "machine/board/calendar.h"

#include <array>
#include <utility>

#include "machine/core/host.h"

calendar_state calendar;

namespace {

constexpr uint32_t frame_tenths_per_second = 564;  // 56.4 frames

unsigned days_in_month(const date_time& date) {
    constexpr std::array<uint8_t, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month can be 0 or 13-15, as calendar_set_bcd() takes over four bits as they are.
    if (date.month < 1 || date.month > days.size()) return 30;
    return days[date.month - 1] + (date.month == 2 && date.year % 4 == 0);
}

// Counts a field up. True when it has passed `last` and starts again at `first`.
bool carries(uint16_t& field, unsigned first, unsigned last) {
    const bool wraps = field >= last;
    field = wraps ? first : field + 1;
    return wraps;
}

void add_second(date_time& time) {
    // The && stops at the first field that does not wrap, so the minute moves only when the second
    // returns to 0, and the code below runs only at midnight.
    if (!(carries(time.second, 0, 59) && carries(time.minute, 0, 59) && carries(time.hour, 0, 23))) return;
    time.weekday = (time.weekday + 1) % 7;
    if (carries(time.day, 1, days_in_month(time)) && carries(time.month, 1, 12)) ++time.year;
}

calendar_bcd to_bcd(const date_time& time) {
    // Month 10 with weekday 3 gives A3h; the month is not BCD.
    return {bin_to_bcd(time.year % 100), static_cast<uint8_t>(time.month << 4 | time.weekday),
            bin_to_bcd(time.day),        bin_to_bcd(time.hour),
            bin_to_bcd(time.minute),     bin_to_bcd(time.second)};
}

}  // namespace

unsigned calendar_full_year(uint8_t bcd_year) {
    constexpr unsigned earliest_year = 1980;
    const unsigned year = 1900 + bcd_to_bin(bcd_year);
    // 79h gives 1979, which is too early and becomes 2079; 80h stays 1980.
    return year < earliest_year ? year + 100 : year;
}

void calendar_init() {
    calendar = {.virtual_time = host_local_time(), .host_time = {}, .frame_tenths = 0, .host_time_stale = 1};
}

void calendar_advance_frame() {
    calendar.host_time_stale = 1;
    calendar.frame_tenths += 10;
    if (calendar.frame_tenths >= frame_tenths_per_second) {
        // The rest is kept for the next second: the 57th frame makes 570, which leaves 6.
        calendar.frame_tenths %= frame_tenths_per_second;
        add_second(calendar.virtual_time);
    }
}

calendar_bcd calendar_read_bcd() {
    if (!machine_config.calendar) return calendar_get_virtual_bcd();
    // The host's clock is read at most once a frame, so a guest that reads twice within a frame
    // gets the same time.
    if (std::exchange(calendar.host_time_stale, 0)) calendar.host_time = host_local_time();
    return to_bcd(calendar.host_time);
}

calendar_bcd calendar_get_virtual_bcd() {
    return to_bcd(calendar.virtual_time);
}

calendar_bcd calendar_get_host_bcd() {
    return to_bcd(host_local_time());
}

void calendar_set_bcd(const calendar_bcd& time) {
    date_time& now = calendar.virtual_time;
    now.year = calendar_full_year(time.year);
    now.month = bit_field(time.month_weekday, 4, 4);
    now.weekday = bit_field(time.month_weekday, 0, 4);
    now.day = bcd_to_bin(time.day);
    now.hour = bcd_to_bin(time.hour);
    now.minute = bcd_to_bin(time.minute);
    now.second = bcd_to_bin(time.second);
}
