#include <array>
#include <utility>

#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "storage/disk/scsi.h"

namespace {

constexpr uint16_t rom_entry = 0x0018;
constexpr uint16_t flags_above_return = 4;

// What a ROM finds at SS:BP, below the caller's return address and flags.
constexpr std::array frame_registers{&guest::ax, &guest::bx, &guest::cx, &guest::dx, &guest::bp,
                                     &guest::es, &guest::di, &guest::si, &guest::ds};
using register_frame = std::array<uint16_t, frame_registers.size()>;

void pass_on_to_rom(uint8_t segment_high) {
    guest::sp -= sizeof(register_frame);
    const guest_word frame{guest::sp, guest::ss};
    for (unsigned index = 0; const uint16_t* value : frame_registers) frame[index++] = *value;
    guest::bp = guest::sp;
    guest::ds = 0;
    guest::bx = work_area::disk_roms.offset;
    guest::ax = guest::cs = make_word(0, segment_high);
    guest::ip = rom_entry;
}

void exchange_registers(register_frame& frame) {
    for (unsigned index = 0; uint16_t * value : frame_registers) std::swap(frame[index++], *value);
}

uint8_t run_command(uint8_t type) {
    if ((type & ~device::physical) == device::hard_disk) return hdbios_sasi();
    if ((type & ~device::physical) == device::scsi_disk) return hdbios_scsi();
    const auto access = floppy_access_of(type);
    return access ? fdbios_command(*access) : disk_status::equipment_check;
}

void serve(uint8_t type, guest_byte caller_flags) {
    if (type == device::scsi_device) {
        caller_flags = scsi_bios_command(caller_flags);
    } else {
        guest::ah = run_command(type);
        caller_flags.set(flag_cf, guest::ah >= disk_status::first_failure);
    }
}

}  // namespace

void diskbios_dispatch() {
    if (const uint8_t rom = work_area::disk_roms[guest::al >> 4]) return pass_on_to_rom(rom);
    serve(guest::al & device::type_mask, guest_byte{guest::sp, guest::ss}[flags_above_return]);
}

void diskbios_serve_rom(uint8_t device_type) {
    const guest_byte place{guest::bp, guest::ss};
    auto frame = read_guest_record<register_frame>(place.segment, place.offset);
    exchange_registers(frame);
    serve(device_type, place[sizeof(frame) + flags_above_return]);
    exchange_registers(frame);
    write_guest_record(place.segment, place.offset, frame);
}
