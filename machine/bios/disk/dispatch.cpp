/*
 * Routes a disk call to the SASI, SCSI or floppy routines, or to an interface's ROM if the work
 * area lists one for the device type. A ROM gets the registers on the stack and can come back
 * through diskbios_serve_rom, which runs the same commands on them. A hard disk command that has
 * not ended gives no status; its call is then repeated with the same registers until it has.
 */
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "machine/bios/disk/disk.h"
#include "machine/bios/service.h"
#include "storage/disk/scsi.h"

namespace {

constexpr uint16_t rom_entry = 0x0018;

// What an INT leaves on the stack.
struct return_frame {
    uint16_t ip, cs, flags;
};
constexpr uint16_t flags_above_return = offsetof(return_frame, flags);

// What a ROM finds at SS:BP, below the caller's return address and flags.
constexpr std::array frame_registers{&guest::ax, &guest::bx, &guest::cx, &guest::dx, &guest::bp,
                                     &guest::es, &guest::di, &guest::si, &guest::ds};
using register_frame = std::array<uint16_t, frame_registers.size()>;

// The registers must be stored before they are overwritten. Nine words take 18 bytes, AX lowest. A
// table byte of D8h enters the ROM at D800:0018.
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

std::optional<uint8_t> run_command(uint8_t type, guest_word caller) {
    // Dropping bit 7 sends both ways of addressing a disk to one routine: 00h and 80h, or 20h and
    // A0h.
    if ((type & ~device::physical) == device::hard_disk) return hdbios_sasi(caller);
    if ((type & ~device::physical) == device::scsi_disk) return hdbios_scsi(caller);
    const auto access = floppy_access_of(type);
    return access ? fdbios_command(*access) : disk_status::equipment_check;
}

// False while the call goes on.
bool serve(uint8_t type, guest_word caller) {
    const guest_byte caller_flags{uint16_t(caller.offset + flags_above_return), caller.segment};
    if (type == device::scsi_device) {
        caller_flags = scsi_bios_command(caller_flags);
        return true;
    }
    const std::optional<uint8_t> status = run_command(type, caller);
    if (!status) return false;
    guest::ah = *status;
    // CF goes into the stacked FLAGS, since the return from the interrupt reloads them from there.
    caller_flags.set(flag_cf, *status >= disk_status::first_failure);
    return true;
}

// The ROM returns into the BIOS's own entry instead, with the registers of the call, and that goes on with it
// while its caller waits.
void return_through_bios(const register_frame& frame, guest_word place, guest_word caller) {
    // The registers move down six bytes to make room for a return frame. With place at 0100h they
    // go to 00FAh and the new frame to 010Ch, ending at 0112h, where the caller's begins.
    const uint16_t below = place.offset - sizeof(return_frame);
    write_guest_record(place.segment, below, frame);
    const uint16_t caller_flags = read_guest_record<return_frame>(caller.segment, caller.offset).flags;
    write_guest_record(place.segment, below + sizeof(frame),
                       return_frame{bios_rom::disk_trap, bios_rom::segment, caller_flags});
    guest::sp = guest::bp = below;
}

}  // namespace

void diskbios_dispatch() {
    const guest_word caller{guest::sp, guest::ss};
    const uint8_t rom = work_area::disk_roms[guest::al >> 4];
    // A held call must go on here; passing it to the ROM again would start it over.
    if (rom && !hdbios_holds(caller)) return pass_on_to_rom(rom);
    if (!serve(guest::al & device::type_mask, caller)) repeat_trap();
}

void diskbios_serve_rom(uint8_t device_type) {
    const guest_word place{guest::bp, guest::ss};
    auto frame = read_guest_record<register_frame>(place.segment, place.offset);
    const guest_word caller = place[frame.size()];
    // This brings in the call's registers and keeps the ROM's in frame; the second exchange puts
    // the ROM's back and leaves the results in frame.
    exchange_registers(frame);
    const bool has_ended = serve(device_type, caller);
    exchange_registers(frame);
    if (!has_ended) return return_through_bios(frame, place, caller);
    write_guest_record(place.segment, place.offset, frame);
}
