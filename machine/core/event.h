// The event scheduler. All emulated time is counted in processor clocks: a device arms its event, and the
// processor's slice is cut so that it stops exactly when the nearest event falls due.
#pragma once

#include <cstdint>
#include <span>

enum class event_id : uint32_t {
    frame = 0,
    system_timer = 1,
    beep = 2,
    rs232c = 3,
    board_timer = 4,  // PC-9801-14 and AMD-98
    fm_timer_a = 5,
    fm_timer_b = 6,
    mouse = 13,
    keyboard = 14,
    mpu_busy = 15,
    mpu_tick = 16,
    irq0_pulse = 17,
    s98_log = 18,
    codec = 19,
    gdc_drawing = 20,
    floppy_head = 21,
    fdc_interrupt = 22,
    pc9861k_channel1 = 23,
    pc9861k_channel2 = 24,
    fifo86 = 25,
    sasi = 26,
    scsi = 27,
};
inline constexpr size_t event_id_count = 32;

// Called when its event has fallen due, unless another callback has armed the event again in the meantime.
using event_callback = void (*)();

// What a delay is counted from. A periodic event that counts from its previous due time does not drift.
enum class event_from { previous_due, now };

// Arming a pending event moves it. Events due at the same time fire in the order they were armed.
void event_schedule(event_id id, int64_t clocks, event_callback callback, event_from origin);
void event_schedule_ms(event_id id, int32_t ms, event_callback callback, event_from origin);
void event_cancel(event_id id);
bool event_is_pending(event_id id);
int32_t event_clocks_until(event_id id);  // -1 when it is not pending

// Stops the processor after the present instruction, so that a change is seen before the next.
void event_end_slice();

// After every slice: fires what is due and sets the next slice.
void event_advance();

void event_clear_all();

// ---- For the state file

struct event_item {
    int32_t clocks;  // the due time, counted from the start of the slice
    uint32_t flags;
    event_callback callback;
};

std::span<const event_id> event_pending_ids();  // in due order
const event_item& event_get(event_id id);

// Appends an event to the pending list. False when it cannot be what a saved list held at this place.
[[nodiscard]] bool event_restore(event_id id, const event_item& item);

// Whether the processor's clock counters are within reason, and whether they also agree with the list.
[[nodiscard]] bool event_clocks_are_valid();
[[nodiscard]] bool event_slice_is_valid();
