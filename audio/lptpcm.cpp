/*
 * Plays the bytes written to the printer port as sound. A write queues its level with the clock at
 * which it came; when a block is mixed the queue is replayed, each level held up to the frame
 * where the next one starts. The stream must leave the mixer before the device is deleted, as it
 * was added with a bare pointer to it.
 */
#include "audio/lptpcm.h"

#include <utility>

#include "audio/mixer.h"
#include "cpu/cpu.h"
#include "support/ring.h"

namespace {

constexpr size_t most_changes = 512;
constexpr int32_t level_of_one = 32;

struct level_change {
    uint32_t clocks;  // from the start of the next block that is mixed
    int32_t level;
};

struct lptpcm_device : comm_port {
    int32_t level = 0;
    int32_t level_at_block_start = 0;
    ring<level_change, most_changes> changes{};
};

void mix_levels(void* handle, std::span<mix_frame> frames) {
    auto& device = *static_cast<lptpcm_device*>(handle);
    // The queued changes follow on from the level that held when this block began. The latest
    // level becomes the start of the next block.
    int32_t level = std::exchange(device.level_at_block_start, device.level);
    size_t filled = 0;
    // Filling never goes back, so when several changes fall within one frame, the last sets the
    // level that goes on.
    const auto fill_to = [&](size_t end) {
        while (filled < end) frames[filled++].add(level);
    };

    while (!device.changes.empty()) {
        const level_change change = device.changes.pop();
        fill_to(std::min<uint64_t>(mix_frames_in(change.clocks), frames.size()));
        level = change.level;
    }
    if (level != 0) fill_to(frames.size());
}

unsigned write_level(comm_port& port, uint8_t byte) {
    auto& device = static_cast<lptpcm_device&>(port);
    device.level = byte * level_of_one;
    device.changes.push({cpu_clock_now() - mix_clock_base(), device.level});
    // Mixing is what empties the ring, so a full one calls for it before the next write.
    if (device.changes.size() == most_changes) mix_catch_up();
    return 1;
}

void release(comm_port& port) {
    auto* const device = static_cast<lptpcm_device*>(&port);
    mix_remove_stream(device, mix_levels);
    delete device;
}

}  // namespace

comm_port* lptpcm_create() {
    auto* const device = new lptpcm_device{comm_port_null};
    device->kind = comm_kind::printer_pcm;
    device->write = write_level;
    device->status = [](comm_port&) -> uint8_t { return 0; };
    device->release = release;
    mix_add_stream(device, mix_levels);
    return device;
}
