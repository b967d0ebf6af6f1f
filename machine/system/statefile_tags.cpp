/*
 * Turns the pending events and the DMA controller's block into bytes that can be read back by
 * another run, by putting a four-character tag wherever the live data has a routine's address. Two
 * tables pair tags with routines, and saving and loading search the same tables in opposite
 * directions. Events become a count followed by one record each; loading empties the queue and
 * schedules them again one by one. The DMA block is stored whole, with tags written over the
 * pointers of a copy, and loading turns them back into pointers inside the live block. Results are
 * combined with OR, so an unknown tag is reported while the rest is still restored.
 */
#include "machine/system/statefile_tags.h"

#include "audio/boards/amd98.h"
#include "audio/boards/fifo86.h"
#include "audio/boards/musicgen.h"
#include "audio/boards/opn_timer.h"
#include "audio/chips/codec.h"
#include "audio/midi/mpu98ii.h"
#include "display/hardware/gdc/gdc_draw.h"
#include "machine/board/input/keyboard.h"
#include "machine/board/input/mouse.h"
#include "machine/board/pit.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/core/dmac.h"
#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/core/wiring.h"
#include "machine/system/pccore.h"
#include "storage/disk/sasi.h"
#include "storage/disk/scsi.h"
#include "storage/floppy/fdc.h"
#include "storage/floppy/seek_sound.h"

namespace {

// An event that is not listed here stays out of the file.
constexpr struct tagged_event {
    // The id alone does not pick a row: frame and board_timer have two rows each with the same id
    // tag, and the callback tells them apart. Saving therefore matches id and callback, and
    // loading matches both tags.
    event_id id;
    statefile_tag id_tag;
    event_callback callback;
    statefile_tag callback_tag;
} tagged_events[] = {
    {event_id::frame, tag("main"), pccore_vsync_end_event, tag("esc0")},
    {event_id::frame, tag("main"), pccore_vsync_start_event, tag("esc1")},
    {event_id::system_timer, tag("pit "), pit_system_event, tag("epit")},
    {event_id::beep, tag("beep"), pit_beep_event, tag("ebep")},
    {event_id::rs232c, tag("r232"), pit_rs232c_event, tag("ers1")},
    {event_id::board_timer, tag("mgen"), musicgen_event, tag("emgn")},
    {event_id::board_timer, tag("mgen"), amd98_event, tag("eamd")},
    {event_id::fm_timer_a, tag("fm-a"), opntimer_a_event, tag("efma")},
    {event_id::fm_timer_b, tag("fm-b"), opntimer_b_event, tag("efmb")},
    {event_id::mouse, tag("mous"), mouse_interrupt_event, tag("emus")},
    {event_id::keyboard, tag("keyb"), keyboard_byte_event, tag("ekey")},
    {event_id::mpu_busy, tag("midw"), mpu98ii_busy_end, tag("emd0")},
    {event_id::mpu_tick, tag("midi"), mpu98ii_tick, tag("emd1")},
    {event_id::irq0_pulse, tag("picm"), pic_event_pulse_end, tag("epic")},
    {event_id::codec, tag("4231"), codec_dma_event, tag("ecsd")},
    {event_id::gdc_drawing, tag("gdcs"), gdcdraw_done_event, tag("egsw")},
    {event_id::floppy_head, tag("fdbb"), seeksnd_busy_end, tag("efbo")},
    {event_id::fdc_interrupt, tag("fdci"), fdc_interrupt_event, tag("efiw")},
    {event_id::pc9861k_channel1, tag("kch1"), pc9861k_channel1_event, tag("epk1")},
    {event_id::pc9861k_channel2, tag("kch2"), pc9861k_channel2_event, tag("epk2")},
    {event_id::fifo86, tag("pcm8"), fifo86_event, tag("ep86")},
    {event_id::sasi, tag("sasi"), sasi_completion_event, tag("esas")},
    {event_id::scsi, tag("scsi"), scsi_completion_event, tag("escs")},
};

// One event as it lies in the file. The reserved words are written as zero and ignored on loading.
struct stored_event {
    statefile_tag id_tag;
    int32_t clocks;
    uint32_t flags;
    uint32_t reserved0;
    statefile_tag callback_tag;
    uint32_t reserved1;
};
// Six fields of four bytes leave no padding, so the record can be written as raw bytes. Another
// size would put every record after the first out of step with files already saved.
static_assert(sizeof(stored_event) == 24);

struct stored_event_counts {
    // Events whose routine has no row are left out of this number, so it equals the records that
    // follow.
    uint32_t pending;
    uint32_t fired;  // none between frames
};

// Tags of the write, read and notify routines.
constexpr struct tagged_dma_device {
    // Both 640K and 1M floppy transfers use one set of routines in dma_procs_of, so a single row
    // serves them. Where rows share a tag, the first one wins.
    dma_device device;
    std::array<statefile_tag, 3> tags;
} tagged_dma_devices[] = {
    {dma_device::none, {tag("dodm"), tag("didm"), tag("dedm")}},
    {dma_device::codec, {tag("dodm"), tag("didm"), tag("decs")}},
    {dma_device::floppy_1m, {tag("difd"), tag("dofd"), tag("defd")}},
    {dma_device::sasi, {tag("disa"), tag("dosa"), tag("desa")}},
};

// What takes the place of a routine's 64-bit pointer.
struct stored_routine {
    // A tag and its filler take eight bytes, so three of them cover a dma_procs exactly. The bit
    // casts below compile only while the two sizes agree.
    statefile_tag tag;
    uint32_t reserved;
};
using stored_dma_procs = std::array<stored_routine, 3>;

// Finds one routine by comparing it with the same member of each listed device. The index must
// belong to that member, 0 for write, 1 for read and 2 for notify, because it selects the tag from
// the row.
template <typename Routine>
stored_routine store_routine(const dma_procs& procs, Routine dma_procs::*routine, unsigned index) {
    for (const tagged_dma_device& each : tagged_dma_devices) {
        if (dma_procs_of(each.device).*routine == procs.*routine) return {each.tags[index], 0};
    }
    // A routine that no row has is stored as an empty entry, and saving carries on.
    return {};
}

// The reverse of store_routine: the tag at the given index selects a row, and that device's
// routine goes into the channel.
template <typename Routine>
int restore_routine(dma_procs& procs, Routine dma_procs::*routine, const stored_dma_procs& stored,
                    unsigned index) {
    for (const tagged_dma_device& each : tagged_dma_devices) {
        if (each.tags[index] != stored[index].tag) continue;
        procs.*routine = dma_procs_of(each.device).*routine;
        return statefile_ok;
    }
    // The member still holds the bytes of a tag, which are no address, so it has to be replaced
    // even when the tag is unknown.
    procs.*routine = dma_no_device.*routine;
    return statefile_unknown_data;
}

}  // namespace

int statefile_save_events(statefile_handle& section) {
    // Collected first, because the count goes into the file ahead of the records and is known only
    // after unlisted events are dropped.
    std::vector<stored_event> stored;
    for (const event_id id : event_pending_ids()) {
        const event_item& item = event_get(id);
        const auto known = std::ranges::find_if(tagged_events, [&](const tagged_event& each) {
            return each.id == id && each.callback == item.callback;
        });
        if (known == std::end(tagged_events)) continue;
        stored.push_back({known->id_tag, item.clocks, item.flags, 0, known->callback_tag, 0});
    }
    statefile_write(section, bytes_of(stored_event_counts{static_cast<uint32_t>(stored.size()), 0}));
    for (const stored_event& event : stored) statefile_write(section, bytes_of(event));
    return statefile_ok;
}

int statefile_load_events(statefile_handle& section) {
    const auto counts = section.stored.read<stored_event_counts>();
    // Checked before the queue is cleared, so a refused count leaves the current events alone. It
    // also bounds the loop below.
    if (counts.pending > event_id_count || counts.fired > event_id_count) return statefile_failed;

    event_clear_all();
    // Fired events are not read back; a file that claims some is only marked as holding unknown
    // data.
    int result = counts.fired == 0 ? statefile_ok : statefile_unknown_data;
    for (uint32_t i = 0; i < counts.pending; ++i) {
        const auto stored = section.stored.read<stored_event>();
        const auto known = std::ranges::find_if(tagged_events, [&](const tagged_event& each) {
            return each.id_tag == stored.id_tag && each.callback_tag == stored.callback_tag;
        });
        // The callback comes from the table and not from the file. An unlisted pair of tags skips
        // this event only, and the loop goes on to the next.
        result |=
            known == std::end(tagged_events)
                ? statefile_unknown_data
                : statefile_result(event_restore(known->id, {stored.clocks, stored.flags, known->callback}));
    }
    // The reads above are not checked one at a time; a section that ended early shows up here.
    return result | statefile_result(section.stored.ok());
}

int statefile_save_dmac(statefile_handle& section) {
    // The tags go into a copy, so the running controller keeps its pointers.
    dmac_block stored = dmac;
    for (dmac_channel& channel : stored.channel) {
        channel.procs =
            std::bit_cast<dma_procs>(stored_dma_procs{store_routine(channel.procs, &dma_procs::write, 0),
                                                      store_routine(channel.procs, &dma_procs::read, 1),
                                                      store_routine(channel.procs, &dma_procs::notify, 2)});
    }
    statefile_write(section, bytes_of(stored));
    return statefile_ok;
}

int statefile_load_dmac(statefile_handle& section) {
    if (statefile_read(section, bytes_of(dmac)) != statefile_ok) return statefile_failed;
    int result = statefile_ok;
    for (dmac_channel& channel : dmac.channel) {
        // Copied out before any routine is restored, since restore_routine writes to the very
        // bytes that hold the tags.
        const auto stored = std::bit_cast<stored_dma_procs>(channel.procs);
        // The single bars matter: with a logical OR, the first unknown tag would leave the other
        // two routines unrestored.
        result |= restore_routine(channel.procs, &dma_procs::write, stored, 0) |
                  restore_routine(channel.procs, &dma_procs::read, stored, 1) |
                  restore_routine(channel.procs, &dma_procs::notify, stored, 2);
    }
    return result;
}
