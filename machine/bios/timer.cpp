// INT 1Ch: the calendar and the interval timer.
//
//   AH = 00h  read the date and time to ES:BX      02h  call ES:BX once, after CX ticks of 10 ms
//        01h  set them from ES:BX                  03h  start the next tick (used by INT 08h)
#include "machine/bios/bios.h"
#include "machine/bios/service.h"
#include "machine/board/calendar.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"

namespace {

enum function : uint8_t {
    fn_read_calendar = 0x00,
    fn_set_calendar = 0x01,
    fn_start_interval = 0x02,
    fn_start_tick = 0x03,
};

constexpr unsigned year_switch = 8;  // the first calendar chips had no year, so a memory switch keeps it
constexpr unsigned user_timer_vector = 0x07;
constexpr uint8_t system_timer_square_wave = 0x36;
constexpr unsigned ticks_per_second = 100;

void set_calendar() {
    const auto time = read_guest_record<calendar_bcd>(guest::es, guest::bx);
    memory_switch(year_switch) = time.year;
    calendar_set_bcd(time);
}

void start_tick() {
    const uint16_t count = pccore_config.base_clock_hz / ticks_per_second;
    ioport_out8(port::system_timer, low_byte(count));
    ioport_out8(port::system_timer, high_byte(count));
    mask_master_irq(irq_timer, false);
}

void start_interval() {
    interrupt_vector(user_timer_vector).point_at(guest::es, guest::bx);
    work_area::timer_ticks = guest::cx;
    ioport_out8(port::timer_control, system_timer_square_wave);
    start_tick();
}

}  // namespace

void timer_bios_service() {
    switch (guest::ah) {
    case fn_read_calendar: write_guest_record(guest::es, guest::bx, calendar_read_bcd()); break;
    case fn_set_calendar: set_calendar(); break;
    case fn_start_interval: start_interval(); break;
    case fn_start_tick: start_tick(); break;
    }
}
