/*
 * Keeps timed callbacks in due order and cuts the processor's run into slices that end at the
 * earliest one. Due times count from the start of the current slice, and clocks already run are
 * the slice length less cpu_clocks_left. After a slice, event_advance takes its length off the
 * pending times, sets up the next slice and then calls what has come due. Scheduling an event
 * ahead of the others shortens the slice at once.
 */
#include "machine/core/event.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cpu/cpu.h"
#include "machine/core/settings.h"

namespace {

constexpr int32_t longest_slice = 0x400000;

// Limits far beyond any real delay, which keep the clock arithmetic inside 32 bits.
constexpr int32_t latest_due = 0x70000000;
constexpr int32_t longest_overrun = 0x01000000;

constexpr uint32_t flag_fired = 0x02;

struct id_list {
    std::array<event_id, event_id_count> ids;
    size_t count;

    event_id* begin() { return ids.data(); }
    event_id* end() { return ids.data() + count; }
    void append(event_id id) { ids[count++] = id; }
};

struct {
    id_list pending;  // in due order
    std::array<event_item, event_id_count> items;
} event_queue;

event_item& item_of(event_id id) {
    return event_queue.items[static_cast<size_t>(id)];
}

int32_t clocks_run_in_slice() {
    return cpu_slice_clocks - cpu_clocks_left;
}

void set_slice_end(int32_t clocks) {
    // Must come first, as the clocks run are worked out from the old length. With 400 of 1000 run,
    // a new end of 700 leaves 300.
    cpu_clocks_left = clocks - clocks_run_in_slice();
    cpu_slice_clocks = clocks;
}

}  // namespace

void event_schedule(event_id id, int64_t clocks, event_callback callback, event_from origin) {
    event_item& item = item_of(id);
    // The item keeps its last due time after leaving the list, so it has to be read before the
    // next line replaces it.
    const int64_t due = clocks + (origin == event_from::now ? clocks_run_in_slice() : item.clocks);
    item = {static_cast<int32_t>(std::clamp<int64_t>(due, -longest_overrun, latest_due)), 0, callback};

    // The old entry goes before the search, which needs a sorted list; it would also leave the
    // event listed twice.
    event_cancel(id);
    id_list& pending = event_queue.pending;
    // Stops at a strictly later event, so events due together stay in the order they were
    // scheduled.
    event_id* const place =
        std::ranges::find_if(pending, [&](event_id other) { return item_of(other).clocks > item.clocks; });
    pending.append(id);
    // Moves the appended id into place: a, c, b becomes a, b, c.
    std::rotate(place, pending.end() - 1, pending.end());
    if (place == pending.begin()) set_slice_end(item.clocks);
}

void event_schedule_ms(event_id id, int32_t ms, event_callback callback, event_from origin) {
    event_schedule(id, int64_t{ms} * (pccore_config.cpu_clock_hz / 1000), callback, origin);
}

void event_cancel(event_id id) {
    event_queue.pending.count -= std::ranges::remove(event_queue.pending, id).size();
}

bool event_is_pending(event_id id) {
    return std::ranges::find(event_queue.pending, id) != event_queue.pending.end();
}

int32_t event_clocks_until(event_id id) {
    // An overdue event also gives a negative number, so -1 alone does not prove that it is not
    // pending.
    return event_is_pending(id) ? item_of(id).clocks - clocks_run_in_slice() : -1;
}

void event_end_slice() {
    if (cpu_clocks_left > 0) set_slice_end(clocks_run_in_slice());
}

void event_advance() {
    const int32_t elapsed = cpu_slice_clocks;
    cpu_clocks_done += elapsed;

    id_list& pending = event_queue.pending;
    id_list fired;
    fired.count = 0;
    size_t kept = 0;
    int32_t next_slice = longest_slice;
    for (const event_id id : pending) {
        event_item& item = item_of(id);
        item.clocks = static_cast<int32_t>(std::min<int64_t>(int64_t{item.clocks} - elapsed, latest_due));
        if (item.clocks <= 0) {
            item.flags = flag_fired;
            fired.append(id);
        } else {
            // Compacts the list in place; the write position does not pass the one being read, and
            // the order survives.
            pending.ids[kept++] = id;
            next_slice = std::min(next_slice, item.clocks);
        }
    }
    pending.count = kept;

    // What the processor overran comes off the next slice.
    cpu_clocks_left += next_slice;
    cpu_slice_clocks = next_slice;

    // Callbacks run once the list and slice are consistent, so they may schedule events
    // themselves. Rescheduling one that has fired but not yet been called clears its flag, and it
    // waits for its new time.
    for (const event_id id : fired) {
        event_item& item = item_of(id);
        if (std::exchange(item.flags, 0) == flag_fired) item.callback();
    }
}

void event_clear_all() {
    event_queue = {};
}

std::span<const event_id> event_pending_ids() {
    return event_queue.pending;
}

const event_item& event_get(event_id id) {
    return item_of(id);
}

bool event_restore(event_id id, const event_item& item) {
    id_list& pending = event_queue.pending;
    // Events must be restored in due order, because they are appended without a search.
    const int32_t earliest = pending.count > 0 ? item_of(pending.end()[-1]).clocks : -longest_overrun;
    const int32_t latest = id == event_id::frame ? longest_slice : latest_due;
    if (event_is_pending(id) || item.clocks < earliest || item.clocks > latest) return false;
    item_of(id) = item;
    pending.append(id);
    return true;
}

bool event_clocks_are_valid() {
    return cpu_slice_clocks >= -longest_overrun && cpu_slice_clocks <= latest_due &&
           std::abs(int64_t{cpu_slice_clocks} - cpu_clocks_left) <= longest_overrun;
}

bool event_slice_is_valid() {
    const std::span<const event_id> pending = event_pending_ids();
    // The list is sorted, so the first event is the one a slice must not run past.
    return pending.empty() || cpu_slice_clocks <= item_of(pending.front()).clocks;
}
