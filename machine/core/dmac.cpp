/*
 * Moves bytes between memory and devices on four channels. Port writes set addresses, counts,
 * modes and masks; dmac_service_channels compares masks and ready bytes with what devices were
 * last told, and starts or stops channels. dmac_transfer_step then moves bytes for the running
 * channels, while dmac_fetch_block serves a device that pulls its own data. Devices are reached
 * through the procs of the last one attached to a channel.
 */
#include "machine/core/dmac.h"

#include <utility>

#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/variant.h"
#include "machine/core/wiring.h"

dmac_block dmac;

constinit const dma_procs dma_no_device{
    .write = [](uint8_t) {},
    .read = [] { return open_bus; },
    .notify = [](dma_notice) { return false; },
};

namespace {

constexpr unsigned channel_count = 4;
constexpr uint8_t all_channels = 0x0F;
constexpr uint8_t single_mask_sets = 0x04;
// Four bank bits make a 20-bit address, eight a 24-bit one.
constexpr uint8_t bank_mask = is_pc9821 ? 0xFF : 0x0F;

std::span<dmac_attachment> attachments() {
    return std::span(dmac.attachments).first(dmac.attachment_count);
}

// A channel belongs to the device that attached to it last.
void reload_procs(unsigned channel) {
    // The whole list is scanned so that the last match wins. When that device leaves, an earlier
    // one on the same channel takes over again.
    dma_device owner = dma_device::none;
    for (const dmac_attachment& attachment : attachments()) {
        if (attachment.channel == channel) owner = attachment.device;
    }
    dmac.channel[channel].procs = dma_procs_of(owner);
}

// Bits outside the mask keep their value. With FFFFh, 1FFFFh steps to 10000h instead of 20000h.
void step_address(dmac_channel& channel, uint32_t carry_mask) {
    copy_bits(channel.address, carry_mask, channel.address + (channel.mode & dma_mode_decrement ? -1 : 1));
}

// ---- Ports

unsigned channel_number(uint16_t port) {
    // Port 09h is 1001b, whose bits 2-3 give channel 2.
    return bit_field(port, 2, 2);
}

dmac_channel& channel_named_in(uint8_t value) {
    return dmac.channel[value % channel_count];
}

// One flip-flop serves the addresses and counts of the four channels, for reads and writes alike.
// A single odd access therefore swaps the halves of the next one, until port 19h clears it.
unsigned take_byte_index() {
    return std::exchange(dmac.high_byte_next, !dmac.high_byte_next);
}

void write_address(uint16_t port, uint8_t value) {
    dmac_channel& channel = dmac.channel[channel_number(port)];
    const unsigned index = take_byte_index();
    set_byte(channel.address, index, value);
    set_byte(channel.base_address, index, value);
}

void write_count(uint16_t port, uint8_t value) {
    dmac_channel& channel = dmac.channel[channel_number(port)];
    const unsigned index = take_byte_index();
    set_byte(channel.count, index, value);
    set_byte(channel.base_count, index, value);
    dmac.status &= ~bit(channel_number(port));
}

uint8_t read_address(uint16_t port) {
    return byte_at(dmac.channel[channel_number(port)].address, take_byte_index());
}

uint8_t read_count(uint16_t port) {
    return byte_at(dmac.channel[channel_number(port)].count, take_byte_index());
}

uint8_t read_status(uint16_t) {
    // Reading leaves the flags set; a write to the count or a start clears a channel's flag.
    return dmac.status;
}

void write_request(uint16_t, uint8_t value) {
    channel_named_in(value).request = value;
}

void write_single_mask(uint16_t, uint8_t value) {
    // 06h masks channel 2 and 02h unmasks it.
    set_bits(dmac.mask, bit(value % channel_count), value & single_mask_sets);
    dmac_service_channels();
}

void write_mode(uint16_t, uint8_t value) {
    channel_named_in(value).mode = value;
}

void clear_flip_flop(uint16_t, uint8_t) {
    dmac.high_byte_next = 0;
}

void master_clear(uint16_t, uint8_t) {
    dmac.mask = all_channels;
}

void write_all_masks(uint16_t, uint8_t value) {
    dmac.mask = value;
    dmac_service_channels();
}

void write_bank(uint16_t port, uint8_t value) {
    // Port 21h gives (16 + 1) % 4 = 1 and 27h gives (19 + 1) % 4 = 0. The bank is byte 2 of the
    // address, above the two bytes that write_address sets.
    set_byte(dmac.channel[(port / 2 + 1) % channel_count].address, 2, value & bank_mask);
}

void write_bank_mode(uint16_t, uint8_t value) {
    channel_named_in(value).bank_mode = value;
}

}  // namespace

void dmac_bind_device(dma_device device, unsigned channel) {
    // A device holds one channel at a time, and binding again moves it to the end of the list,
    // which makes it the owner.
    dmac_unbind_device(device);
    if (dmac.attachment_count == dmac.attachments.size()) return;
    dmac.attachments[dmac.attachment_count++] = {device, static_cast<uint8_t>(channel)};
    reload_procs(channel);
}

void dmac_unbind_device(dma_device device) {
    const auto list = attachments();
    const auto found = std::ranges::find(list, device, &dmac_attachment::device);
    if (found == list.end()) return;
    const unsigned channel = found->channel;
    // Closing the gap keeps the order that ownership depends on. The channel was copied beforehand
    // because this overwrites the entry.
    std::shift_left(found, list.end(), 1);
    --dmac.attachment_count;
    reload_procs(channel);
}

void dmac_service_channels() {
    bool any_change = false;
    for (unsigned number = 0; number < channel_count; ++number) {
        dmac_channel& channel = dmac.channel[number];
        const bool should_work = channel.ready && !bit_is_set(dmac.mask, number);
        if (should_work == bit_is_set(dmac.working, number)) continue;

        // Set even if the device then refuses to start, so it is not asked again until the channel
        // has been masked or not ready in between.
        set_bits(dmac.working, bit(number), should_work);
        if (!should_work) {
            dmac.running &= ~bit(number);
            channel.procs.notify(dma_notice::stop);
            any_change = true;
        } else if (channel.procs.notify(dma_notice::start)) {
            dmac.status &= ~bit(number);
            dmac.running |= bit(number);
            any_change = true;
        }
    }
    // The processor chooses its loop, with or without the transfer step, once a slice.
    if (any_change) event_end_slice();
}

void dmac_transfer_step(uint32_t carry_mask) {
    // Tested afresh on each pass, since a notice may change which channels run.
    for (unsigned number = 0; dmac.running >> number != 0; ++number) {
        if (!bit_is_set(dmac.running, number)) continue;
        dmac_channel& channel = dmac.channel[number];
        // A count of zero still has one byte to move, so the device hears of the end before that
        // byte. Count 1 moves a byte and becomes 0; the next step gives the notice, moves the
        // second byte and wraps the count to FFFFh.
        if (channel.count == 0) {
            dmac.status |= bit(number);
            dmac.running &= ~bit(number);
            channel.procs.notify(dma_notice::terminal_count);
        }
        --channel.count;
        if (channel.mode & dma_mode_from_memory) {
            channel.procs.write(phys_read8(channel.address));
        } else {
            const uint8_t byte = channel.procs.read();  // verifying only reads it
            if (channel.mode & dma_mode_to_memory) phys_write8(channel.address, byte);
        }
        step_address(channel, carry_mask);
    }
}

size_t dmac_fetch_block(unsigned number, byte_span buffer) {
    dmac_channel& channel = dmac.channel[number];
    // Here a count of N gives N bytes. With 10 left and room for 16, ten are copied and the notice
    // follows; another call copies none and gives no second notice.
    buffer = clipped(buffer, 0, channel.count);
    for (uint8_t& byte : buffer) {
        byte = phys_read8(channel.address);
        step_address(channel, UINT32_MAX);
    }
    channel.count -= buffer.size();
    if (!buffer.empty() && channel.count == 0) channel.procs.notify(dma_notice::terminal_count);
    return buffer.size();
}

void dmac_reset_state() {
    dmac = {};
    dmac.mask = all_channels;
    // The routines are called without a null check, so clearing the block must be followed by
    // this. The attachments are gone too, and devices have to bind again.
    for (dmac_channel& channel : dmac.channel) channel.procs = dma_no_device;
}

void dmac_bind() {
    constexpr auto none = nullptr;
    ioport_attach_out_lowdecode(0x01, every_second_port, {write_address, write_count});
    ioport_attach_in_lowdecode(0x01, every_second_port, {read_address, read_count});
    ioport_attach_out_lowdecode(0x11, every_second_port,
                                {none, write_request, write_single_mask, write_mode, clear_flip_flop,
                                 master_clear, none, write_all_masks});
    ioport_attach_in_lowdecode(0x11, every_second_port,
                               {read_status, none, none, none, none, none, none, none});
    ioport_attach_out_lowdecode(
        0x21, every_second_port,
        {write_bank, write_bank, write_bank, write_bank, write_bank_mode, none, none, none});
}

bool dmac_state_is_valid() {
    // The running bits bound the loop in dmac_transfer_step, and the attachment count must be
    // checked before attachments() makes a span of it.
    return dmac.high_byte_next <= 1 && dmac.running <= all_channels &&
           dmac.attachment_count <= dmac.attachments.size() &&
           std::ranges::all_of(attachments(),
                               [](dmac_attachment each) { return each.channel < channel_count; });
}
