/*
 * Turns the counts of an 8253 counter into scheduled processor clocks, and raises the board's
 * interrupt when they have run out.
 */
#include "audio/boards/board_timer.h"

#include <algorithm>

#include "machine/core/pic.h"
#include "machine/core/settings.h"

void board_timer::write_control(uint8_t value) const {
    pit_counter_control(pit[counter], value);
}

void board_timer::write_count(uint8_t value) const {
    if (pit_counter_write(pit[counter], value)) start(event_from::now);
}

void board_timer::run_out() const {
    // A periodic counter restarts from the moment it was due, so that late events do not add up to
    // a drift.
    if (pit[counter].is_periodic()) start(event_from::previous_due);
    pic_raise_irq(irq);
}

uint16_t board_timer::counts_left() const {
    const int64_t clocks = std::max(event_clocks_until(event_id::board_timer), 0);
    return clocks / pccore_config.clock_multiple / prescaler * base_clock_8mhz_family /
           pccore_config.base_clock_hz;
}

void board_timer::start(event_from origin) const {
    constexpr uint32_t full_count = 0x10000;
    // With a least_count of 9, counts from 0 to 8 all run as 65536.
    const int64_t count = pit[counter].count < least_count ? full_count : pit[counter].count;
    event_schedule(event_id::board_timer,
                   count * pccore_config.cpu_clock_hz / base_clock_8mhz_family * prescaler, event, origin);
}
