/*
 * Holds the state of the host drive and a table of open host files, whose index is the slot number
 * stored in the guest's file table. Opening the drive reads the driver's information block; files
 * then take and free slots until closing empties everything. A saved section has the header, the
 * drive state, the slots and the listing in that order, and loading opens the files again by their
 * paths.
 */
#include "storage/hostdrive/hostdrv.h"

#include "machine/board/command_port.h"
#include "machine/core/settings.h"
#include "storage/hostdrive/drive_state.h"

hostdrv_state hostdrv;
std::vector<search_entry> hostdrv_listing;

namespace {

constexpr far_pointer driver_info_pointer{0x0600, 0};
// Slot numbers travel as uint16_t, so they run from 0 to 0xFFFF.
constexpr size_t most_slots = 0x10000;

struct file_slot {
    hostfile file{};
    file_access access{};
    std::string path{};

    // The path decides, not the file: after a load, a slot can be taken without an open file.
    bool is_free() const { return path.empty(); }
};
std::vector<file_slot> slots;

hostfile open_existing(std::string_view path, file_access access) {
    const std::string& root = machine_config.hdrvroot;
    // Without write permission the file is still opened, but for reading. This matters to
    // load_slot, as open_into_table refuses such a request beforehand.
    const bool may_write = access != file_access::read && hostdrv_is_writable();
    return may_write ? hostfile_open_within(root, path) : hostfile_open_read_within(root, path);
}

// ---- The state section: this header, `hostdrv`, the slots and the listing

struct stored_header {
    uint32_t state_size;
    uint32_t slot_count;
    uint32_t listing_size;
};

// Stands behind the length of its path, unless that is 0 and the slot free.
struct stored_slot {
    uint32_t handle;  // means nothing to a later run
    file_access access;
    std::array<char, path_capacity> path;
};
static_assert(sizeof(stored_slot) == 268);

void save_slot(statefile_handle& section, const file_slot& slot) {
    statefile_write(section, bytes_of(static_cast<uint32_t>(slot.path.size())));
    if (slot.is_free()) return;
    stored_slot stored{0, slot.access, {}};
    // The copy stops one byte short of the array, so the zeroed last byte ends the path.
    slot.path.copy(stored.path.data(), stored.path.size() - 1);
    statefile_write(section, bytes_of(stored));
}

// A state file may come from anywhere, so it gets at no file that the guest could not open now. A slot
// whose file stays closed remains taken, or the guest's handle would lead to the next file that it opens.
file_slot load_slot(byte_reader& reader) {
    if (reader.read<uint32_t>() == 0) return {};
    const auto stored = reader.read<stored_slot>();
    const std::string path(str_field(stored.path));
    return {hostdrv_contains(path) ? open_existing(path, stored.access) : hostfile(), stored.access, path};
}

}  // namespace

std::optional<uint16_t> hostdrv_open_file(std::string_view host_path, file_access access,
                                          open_action action) {
    // With no free slot, find_if ends at slots.size(): if 0 and 1 are taken, the number is 2. The
    // table grows only once the file is open, so a failed open leaves it unchanged.
    const size_t number = std::ranges::find_if(slots, &file_slot::is_free) - slots.begin();
    if (number == most_slots) return {};
    hostfile file = action == open_action::create ? hostfile_create_within(machine_config.hdrvroot, host_path)
                                                  : open_existing(host_path, access);
    if (!file) return {};

    if (number == slots.size()) slots.emplace_back();
    slots[number] = {std::move(file), access, std::string(host_path)};
    return number;
}

const hostfile* hostdrv_file(uint16_t slot) {
    // Also null for a taken slot whose file was not opened again; reads and writes then report a
    // fault.
    return slot < slots.size() && slots[slot].file ? &slots[slot].file : nullptr;
}

void hostdrv_close_file(uint16_t slot) {
    // The slot is emptied in place, since erasing it would shift the later numbers that the guest
    // still holds.
    if (slot < slots.size()) slots[slot] = {};
}

void open_hostdrv() {
    if (hostdrv.is_open || machine_config.hdrvroot.empty()) return vkzsysport_set_answer("ng");
    // Address 0000:0600h holds a pointer to the block, not the block itself: drive, major and
    // minor version at offsets 0 to 2, then a far pointer at 3.
    const far_pointer info = driver_info_pointer.read<far_pointer>();
    hostdrv = {.is_open = true,
               .drive = info.read<uint8_t>(),
               .dos_major = (info + 1).read<uint8_t>(),
               .dos_minor = (info + 2).read<uint8_t>(),
               .data_area = (info + 3).read<far_pointer>(),
               .search_position = 0};
    vkzsysport_set_answer("ok");
}

void close_hostdrv() {
    hostdrv = {};
    hostdrv_listing = {};
    slots.clear();
}

int hostdrv_state_save(statefile_handle& section) {
    if (!hostdrv.is_open) return statefile_ok;
    statefile_write(section, bytes_of(stored_header{sizeof(hostdrv), static_cast<uint32_t>(slots.size()),
                                                    static_cast<uint32_t>(hostdrv_listing.size())}));
    statefile_write(section, bytes_of(hostdrv));
    for (const file_slot& slot : slots) save_slot(section, slot);
    for (const search_entry& entry : hostdrv_listing) statefile_write(section, bytes_of(entry));
    return statefile_ok;
}

int hostdrv_state_load(statefile_handle& section) {
    close_hostdrv();
    byte_reader& reader = section.stored;
    const auto header = reader.read<stored_header>();
    // A drive state of another size is refused before its bytes are taken over. The drive is then
    // left closed.
    if (header.state_size != sizeof(hostdrv) || header.slot_count > most_slots) return statefile_failed;

    hostdrv = reader.read<hostdrv_state>();
    while (reader.ok() && slots.size() < header.slot_count) slots.push_back(load_slot(reader));
    // Nothing limits listing_size beforehand; the loop ends as soon as the section runs out of
    // data.
    while (reader.ok() && hostdrv_listing.size() < header.listing_size)
        hostdrv_listing.push_back(reader.read<search_entry>());
    return statefile_result(reader.ok());
}
