// The calls that DOS makes of a network redirector. Each gets the caller's registers and says how it ended.
#include "cpu/cpu.h"
#include "storage/hostdrive/drive_state.h"
#include "storage/hostdrive/hostdrv.h"
#include "support/files.h"
#include "support/sjis.h"

namespace {

// Serves both as the prefix by which serve_path_call recognises this drive and as the remote name
// given by query_redirection.
constexpr char network_name[] = R"(\\HOSTDRV\)";
constexpr std::string_view volume_label = "_HOSTDRIVE_";
constexpr uint8_t dos_attribute_bits = 0x3F;

// Values below 0x100 go into AX as they are, so a plain success leaves AX at 0. intr_hostdrv
// treats the values from 0x100 on separately, and they never reach the guest.
enum class outcome : uint16_t {
    success = 0,

    // DOS error codes, for AX
    file_not_found = 0x02,
    path_not_found = 0x03,
    access_denied = 0x05,
    no_more_files = 0x12,
    write_fault = 0x1D,
    read_fault = 0x1E,

    value_in_ax = 0x100,  // success, with AX as the call has set it
    ignored,              // ours, but the registers stay as they are
    not_ours,
};
using enum outcome;

// ---- The data area

const data_area_layout& layout() {
    // Any major version other than 3 gets the DOS 4 layout.
    return hostdrv.dos_major == 3 ? dos3_data_area : dos4_data_area;
}

template <plain_record T>
T read_field(uint16_t offset) {
    return (hostdrv.data_area + offset).read<T>();
}

// Nothing when it has no end.
std::optional<std::string> read_path(uint16_t offset) {
    const auto field = read_field<dos_path_field>(offset);
    if (!str_field_is_terminated(field)) return {};
    return std::string(str_field(field));
}

// The resolver decides what the path may name: something that exists, a file yet to be created, or
// the folder that holds a search pattern. A path without a terminator gives nothing under each of
// them.
std::optional<search_entry> resolve(uint16_t offset, decltype(hostdrv_resolve)* resolver = hostdrv_resolve) {
    const std::optional<std::string> path = read_path(offset);
    return path ? resolver(*path) : std::nullopt;
}

// The one file or folder that the call names.
std::optional<search_entry> named_entry(decltype(hostdrv_resolve)* resolver = hostdrv_resolve) {
    if (fcb_has_wildcard(read_field<fcb_name>(layout().first_fcb_name))) return {};
    return resolve(layout().first_name, resolver);
}

far_pointer current_directory() {
    // The data area holds a pointer to the record, so a change has to be written through that
    // pointer, as set_current_directory does.
    return read_field<far_pointer>(layout().current_directory);
}

uint8_t shown_attributes(uint32_t attributes) {
    // On a drive without write permission, files and folders alike appear read-only, whatever the
    // host says.
    return (attributes & dos_attribute_bits) | bits_if(!hostdrv_is_writable(), file_attribute::read_only);
}

// ---- Calls that name a file or folder

outcome set_current_directory(const std::string& path) {
    auto record = current_directory().read<current_directory_record>();
    // The root offset comes from guest memory and is checked before it is used as an index. The
    // extra byte is the terminator: "\DIR" at offset 10 needs bytes 10 to 14.
    if (!range_fits(record.root_offset, path.size() + 1, record.path.size())) return path_not_found;
    std::copy_n(path.c_str(), path.size() + 1, &record.path[record.root_offset]);
    current_directory().write(record);
    return success;
}

outcome change_directory(register_frame&) {
    constexpr char root[] = "\\";
    constexpr size_t longest_path = 56;
    const std::optional<std::string> path = read_path(layout().first_name);
    if (!path || path->size() > longest_path) return path_not_found;
    // An empty path stands for the root. It is replaced by "\" in the data area as well as in the
    // directory record, without a lookup.
    if (path->empty()) {
        (hostdrv.data_area + layout().first_name).write(root);
        return set_current_directory(root);
    }
    const std::optional<search_entry> entry = named_entry();
    return entry && entry->is_folder() && *path != root ? set_current_directory(*path) : path_not_found;
}

// The host file keeps the attributes that it has.
outcome set_attributes(register_frame&) {
    // A missing file is reported before a missing permission. With permission the call succeeds
    // and changes nothing.
    if (!named_entry()) return file_not_found;
    return hostdrv_is_writable() ? success : access_denied;
}

outcome get_attributes(register_frame& frame) {
    const std::optional<search_entry> entry = named_entry();
    if (!entry) return file_not_found;
    frame.ax = shown_attributes(entry->attributes) & ~file_attribute::volume_label;
    return value_in_ax;
}

outcome refuse_rename(register_frame&) {
    return resolve(layout().first_name) && resolve(layout().second_name) ? access_denied : path_not_found;
}

outcome refuse_delete(register_frame&) {
    // An existing file gives access_denied, while a folder or a missing name gives path_not_found.
    const std::optional<search_entry> entry = resolve(layout().first_name);
    return entry && !entry->is_folder() ? access_denied : path_not_found;
}

// The list of redirections has one entry, this drive.
outcome query_redirection(register_frame& frame) {
    constexpr uint16_t get_list_entry = 0x5F02;
    constexpr uint16_t disk_device_and_user_value[] = {4, 1};
    // The word right behind the register frame on the stack holds the function that the program
    // asked of DOS. Other redirection functions are left to whoever else answers them.
    if (segoff_read16(guest::ss, guest::bp + sizeof(frame)) != get_list_entry) return not_ours;
    // BX is the index into the list. A program counts up from 0, finds this drive, and gets
    // no_more_files at 1.
    if (frame.bx != 0) return no_more_files;
    (far_pointer{guest::bx, guest::ds} + 2).write(disk_device_and_user_value);
    // The drive number counts from 0 for A, so 3 is written as "D:" with a terminator.
    far_pointer{frame.si, frame.ds}.write(std::array<uint8_t, 3>{low_byte('A' + hostdrv.drive), ':', 0});
    far_pointer{frame.di, frame.es}.write(network_name);
    return success;
}

// ---- Opening

// Bits of an open mode.
constexpr uint16_t mode_access = 0x0007;
constexpr uint16_t mode_write_only = 0x0001;
constexpr uint16_t mode_read_write = 0x0002;
constexpr uint16_t mode_sharing = 0x00F0;
constexpr uint16_t mode_fcb = 0x8000;

// Bits of a file's device word.
constexpr uint16_t device_drive = 0x003F;
// Joined with the drive number in the low six bits: drive 3 gives 0x8043. serve_file_call later
// recognises the file by those six bits.
constexpr uint16_t device_remote_and_unchanged = 0x8040;

far_pointer table_entry_of(const register_frame& frame) {
    return {frame.di, frame.es};
}

// Access 1 writes and 2 does both; the remaining values of the three bits count as reading.
file_access access_of(uint16_t open_mode) {
    if ((open_mode & mode_access) == mode_write_only) return file_access::write;
    return (open_mode & mode_access) == mode_read_write ? file_access::read_write : file_access::read;
}

std::optional<search_entry> named_file(decltype(hostdrv_resolve)* resolver) {
    const std::optional<search_entry> entry = named_entry(resolver);
    return entry && !entry->is_folder() ? entry : std::nullopt;
}

outcome open_into_table(const register_frame& frame, const search_entry& entry, uint16_t mode,
                        file_access access, open_action action) {
    // Creating counts as writing even if the mode asks for reading, as open_or_create_file can
    // request both together.
    const bool writes = access != file_access::read || action == open_action::create;
    if (writes && !hostdrv_is_writable()) return access_denied;
    const std::optional<uint16_t> slot = hostdrv_open_file(entry.host_path(), access, action);
    // The guest's table entry is written only after the host file is open, so a failure leaves the
    // entry as it was.
    if (!slot) return path_not_found;

    const bool is_fcb = mode & mode_fcb;
    // An FCB open gets the whole sharing field set: mode 0x8002 becomes 0x80F2.
    set_bits(mode, mode_sharing, is_fcb);
    // This is the processor's own CF, which the driver sees on return. It is separate from CF in
    // frame.flags, where intr_hostdrv reports an error. intr_hostdrv has cleared it beforehand and
    // touches only ZF afterwards, so the value set here survives.
    cpu_set_flags(flag_cf, is_fcb);  // the driver has more to do for such a file
    // The reference count is taken over from the existing entry, because close_file counts it
    // down. The other fields are replaced.
    table_entry_of(frame).write(file_table_entry{
        .references = table_entry_of(frame).read<file_table_entry>().references,
        .open_mode = mode,
        .attributes = shown_attributes(entry.attributes),
        .device = static_cast<uint16_t>(device_remote_and_unchanged | hostdrv.drive),
        .driver = 0,
        .slot = *slot,
        .time = entry.dos_time(),
        .date = entry.dos_date(),
        .size = action == open_action::create ? 0 : entry.size,
        .position = 0,
        .place_on_disk = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        .name = read_field<fcb_name>(layout().first_fcb_name),
    });
    return success;
}

outcome open_file(register_frame& frame) {
    const std::optional<search_entry> entry = named_file(hostdrv_resolve);
    if (!entry) return path_not_found;
    // The mode lies in the guest's table entry before the call. It has to be read here, as
    // open_into_table overwrites the entry.
    const uint16_t mode = table_entry_of(frame).read<file_table_entry>().open_mode;
    return open_into_table(frame, *entry, mode, access_of(mode), open_action::open);
}

outcome create_file(register_frame& frame) {
    const std::optional<search_entry> entry = named_file(hostdrv_resolve_for_creation);
    if (!entry) return path_not_found;
    const uint16_t mode = table_entry_of(frame).read<file_table_entry>().open_mode;
    // The host file is opened for both directions whatever the mode says. The mode still goes into
    // the table entry, where read_file and write_file check it.
    return open_into_table(frame, *entry, mode, file_access::read_write, open_action::create);
}

outcome open_or_create_file(register_frame& frame) {
    enum : uint8_t { open_if_found = 1, replace_if_found = 2, if_found = 3, create_if_missing = 0x10 };
    enum : uint16_t { was_opened = 1, was_created = 2, was_replaced = 3 };

    const std::optional<search_entry> entry = named_file(hostdrv_resolve_for_creation);
    const auto wanted = read_field<uint8_t>(layout().open_action);
    // The low bits of `wanted` apply to an existing file, bit 4 to a missing one. 0x11 opens or
    // creates, 0x12 replaces or creates, 0x01 fails on a missing file, and 0x10 fails on an
    // existing one.
    if (!entry || (!entry->exists && !(wanted & create_if_missing))) return path_not_found;
    const bool keeps_contents = entry->exists && (wanted & if_found) == open_if_found;
    if (entry->exists && !keeps_contents && (wanted & if_found) != replace_if_found) return access_denied;

    // Only seven bits are taken, so mode_fcb is never set on this path and CF stays clear.
    const uint16_t mode = bit_field(read_field<uint8_t>(layout().open_mode), 0, 7);
    const outcome result = open_into_table(frame, *entry, mode, access_of(mode),
                                           keeps_contents ? open_action::open : open_action::create);
    // CX tells what happened: 1 for opened, 2 for created, 3 for replaced. It keeps the caller's
    // value when the open fails.
    if (result == success)
        frame.cx = keeps_contents ? was_opened : entry->exists ? was_replaced : was_created;
    return result;
}

// ---- Calls on an open file

far_pointer transfer_address() {
    return read_field<far_pointer>(layout().transfer_address);
}

outcome close_file(register_frame&, file_table_entry& file) {
    // Several handles can share one entry. Going from 2 to 1 keeps the host file open, and
    // reaching 0 frees its slot. The test for zero keeps the unsigned count from wrapping.
    if (file.references > 0) --file.references;
    if (file.references == 0) hostdrv_close_file(file.slot);
    return success;
}

outcome read_file(register_frame& frame, file_table_entry& file) {
    if (file.open_mode & mode_write_only) return access_denied;
    // The position can lie beyond the end, where a plain subtraction would wrap around.
    const uint32_t left = file.position < file.size ? file.size - file.position : 0;
    // CX returns the count actually read: at position 900 of 1000 bytes, a request for 512 becomes
    // 100. At the end of the file it is 0, which is a success and not an error.
    frame.cx = std::min<uint32_t>(frame.cx, left);
    if (frame.cx == 0) return success;

    byte_vector bytes(frame.cx);
    const hostfile* const host_file = hostdrv_file(file.slot);
    // On failure neither the guest's buffer nor the position has changed.
    if (!host_file || !hostfile_read_at(*host_file, file.position, bytes)) return read_fault;
    transfer_address().write_bytes(bytes);
    file.position += frame.cx;
    return success;
}

// Writing no bytes makes the position the end of the file.
outcome write_file(register_frame& frame, file_table_entry& file) {
    if (!hostdrv_is_writable() || !(file.open_mode & (mode_write_only | mode_read_write)))
        return access_denied;
    byte_vector bytes(frame.cx);
    const far_pointer source = transfer_address();
    segoff_read_block(source.segment, source.offset, bytes);

    const hostfile* const host_file = hostdrv_file(file.slot);
    // The range check keeps position plus count within 32 bits, so the addition below cannot wrap.
    // hostfile_truncate is given no position, so it follows the write, which is given one even
    // when there are no bytes.
    if (!host_file || !range_fits(file.position, bytes.size(), UINT32_MAX) ||
        !hostfile_write_at(*host_file, file.position, bytes) ||
        (bytes.empty() && !hostfile_truncate(*host_file)))
        return write_fault;
    file.position += frame.cx;
    // A write inside the file leaves its size alone and one past the end raises it. With no bytes
    // the size becomes the position, whether that is smaller or larger: position 300 in a file of
    // 1000 bytes makes it 300.
    if (bytes.empty() || file.position > file.size) file.size = file.position;
    return success;
}

outcome seek_from_end(register_frame& frame, file_table_entry& file) {
    // CX holds the high word and DX the low one. In a file of 1000 bytes, a distance of 100 gives
    // position 900, and a distance of 1000 or more gives 0.
    const uint32_t distance = make_dword(frame.dx, frame.cx);
    file.position = distance < file.size ? file.size - distance : 0;
    // The new position goes back in DX:AX: 0x00012345 puts 0x2345 into AX and 1 into DX. Hence
    // value_in_ax, since a plain success would overwrite AX with 0.
    frame.ax = bit_field(file.position, 0, 16);
    frame.dx = bit_field(file.position, 16, 16);
    return value_in_ax;
}

template <outcome Outcome>
outcome just_answer(register_frame&, file_table_entry&) {
    return Outcome;
}

// ---- Searching

// Bits of a search block's drive byte.
constexpr uint8_t search_drive = 0x1F;
constexpr uint8_t search_redirected = 0x40;
constexpr uint8_t search_remote = 0x80;

// The search block left in the guest's memory carries the drive, pattern and attributes from which
// find_next goes on. The place in the listing is not in it but in hostdrv.search_position.
void report_found(const search_entry& entry, const fcb_name& pattern, uint8_t attributes) {
    (hostdrv.data_area + layout().search_block)
        .write(search_block{low_byte(hostdrv.drive | search_remote | search_redirected), pattern, attributes,
                            UINT32_MAX});
    // The entry is read first so that fields not set below keep their contents.
    auto found = read_field<directory_entry>(layout().found_entry);
    found.name = entry.name;
    found.attributes = shown_attributes(entry.attributes);
    found.time = entry.dos_time();
    found.date = entry.dos_date();
    found.cluster = UINT16_MAX;
    found.size = entry.size;
    (hostdrv.data_area + layout().found_entry).write(found);
}

std::optional<search_entry> next_in_search() {
    constexpr std::string_view dots[] = {".", ".."};
    // Positions 0 and 1 are "." and "..", and the listing starts at 2. With three listed files the
    // last position is 4, and at 5 the search is over.
    if (hostdrv.search_position >= std::size(dots) + hostdrv_listing.size()) return {};
    const uint32_t position = hostdrv.search_position++;
    if (position < std::size(dots)) return hostdrv_made_up_folder(dots[position]);
    return hostdrv_listing[position - std::size(dots)];
}

bool continue_search(const fcb_name& pattern, uint8_t attributes) {
    constexpr uint32_t shown_on_request =
        file_attribute::hidden | file_attribute::system | file_attribute::directory;
    while (const std::optional<search_entry> entry = next_in_search()) {
        // An entry is skipped if it is hidden, a system file or a folder and the caller did not
        // ask for that kind. With attributes 0x10, folders show and hidden files do not. Read-only
        // and archive never hide an entry.
        if ((entry->attributes & shown_on_request & ~attributes) || !fcb_matches(pattern, entry->name))
            continue;
        report_found(*entry, pattern, attributes);
        return true;
    }
    // The position stays at 2 or more, so a further find_next on the emptied listing ends at once.
    hostdrv_listing.clear();
    return false;
}

// The pattern is the last component of the first name.
std::optional<search_entry> folder_of_pattern(std::string_view dos_path) {
    const size_t separator = sjis_find_last_char(dos_path, "\\");
    // "\DIR\*.TXT" resolves "\DIR\". Without a separator the empty path is resolved, which is the
    // root.
    return hostdrv_resolve(dos_path.substr(0, separator == dos_path.npos ? 0 : separator + 1));
}

outcome find_first(register_frame&) {
    hostdrv_listing.clear();
    const auto pattern = read_field<fcb_name>(layout().first_fcb_name);
    const auto attributes = read_field<uint8_t>(layout().search_attributes);
    // Only a request for the label alone gets it, and the pattern is not compared. A find_next
    // afterwards carries the same attributes, under which "." and ".." are skipped, and the
    // listing is empty, so the label remains the only result.
    if (attributes == file_attribute::volume_label) {
        search_entry label{};
        label.name = fcb_padded(volume_label);
        label.attributes = file_attribute::volume_label;
        report_found(label, pattern, attributes);
        return success;
    }

    const std::optional<search_entry> folder = resolve(layout().first_name, folder_of_pattern);
    if (!folder) return path_not_found;
    hostdrv_listing = hostdrv_list_folder(folder->host_path());
    hostdrv.search_position = 0;
    return continue_search(pattern, attributes) ? success : path_not_found;
}

outcome find_next(register_frame&) {
    const auto search = read_field<search_block>(layout().search_block);
    // The block in guest memory tells whose search it is: for drive 3 report_found has written
    // 0xC3, that is 0x80, 0x40 and the drive.
    if (!(search.drive & search_redirected) || (search.drive & search_drive) != hostdrv.drive)
        return not_ours;
    return continue_search(search.pattern, search.attributes) ? success : no_more_files;
}

// ---- Dispatch

outcome serve_path_call(register_frame& frame, bool permitted, outcome (*serve)(register_frame&)) {
    const auto directory = current_directory().read<current_directory_record>();
    // Ownership is tested before permission, so a call for another drive is passed on and not
    // answered with access_denied.
    if (!str_field(directory.path).starts_with(network_name)) return not_ours;
    return permitted ? serve(frame) : access_denied;
}

outcome serve_file_call(register_frame& frame, outcome (*serve)(register_frame&, file_table_entry&)) {
    auto file = table_entry_of(frame).read<file_table_entry>();
    if ((file.device & device_drive) != hostdrv.drive) return not_ours;
    const outcome result = serve(frame, file);
    // `serve` works on a copy of the entry. It is written back whatever the outcome, which is how
    // changes to position, size and reference count reach the guest.
    table_entry_of(frame).write(file);
    return result;
}

// In AL, at INT 2Fh.
enum function : uint8_t {
    fn_installed = 0x00,
    fn_change_directory = 0x05,
    fn_close = 0x06,
    fn_commit = 0x07,
    fn_read = 0x08,
    fn_write = 0x09,
    fn_lock = 0x0A,
    fn_unlock = 0x0B,
    fn_set_attributes = 0x0E,
    fn_get_attributes = 0x0F,
    fn_rename = 0x11,
    fn_delete = 0x13,
    fn_open = 0x16,
    fn_create = 0x17,
    fn_find_first = 0x1B,
    fn_find_next = 0x1C,
    fn_redirection = 0x1E,
    fn_seek_from_end = 0x21,
    fn_extended_attributes = 0x2D,
    fn_open_or_create = 0x2E,
};

outcome serve_call(register_frame& frame, bool permitted) {
    constexpr uint16_t installed = 0x00FF;
    switch (low_byte(frame.ax)) {
    // AL = FFh is the usual answer of INT 2Fh for an installed handler. No drive is compared here.
    case fn_installed: frame.ax = installed; return value_in_ax;
    case fn_change_directory: return serve_path_call(frame, permitted, change_directory);
    case fn_close: return serve_file_call(frame, close_file);
    case fn_commit: return serve_file_call(frame, just_answer<success>);  // nothing is held back
    case fn_read: return serve_file_call(frame, read_file);
    case fn_write: return serve_file_call(frame, write_file);
    case fn_lock:
    case fn_unlock:
    // These calls are claimed for this drive but do nothing, and the caller's registers are not
    // written back.
    case fn_extended_attributes: return serve_file_call(frame, just_answer<ignored>);
    case fn_set_attributes: return serve_path_call(frame, permitted, set_attributes);
    case fn_get_attributes: return serve_path_call(frame, permitted, get_attributes);
    case fn_rename: return serve_path_call(frame, permitted, refuse_rename);
    case fn_delete: return serve_path_call(frame, permitted, refuse_delete);
    case fn_open: return serve_path_call(frame, permitted, open_file);
    case fn_create: return serve_path_call(frame, permitted, create_file);
    case fn_find_first: return serve_path_call(frame, permitted, find_first);
    // Goes without serve_path_call: the search block identifies the drive, and no permission is
    // needed as no file is named.
    case fn_find_next: return find_next(frame);
    case fn_redirection: return serve_path_call(frame, permitted, query_redirection);
    case fn_seek_from_end: return serve_file_call(frame, seek_from_end);
    case fn_open_or_create: return serve_path_call(frame, permitted, open_or_create_file);
    default: return not_ours;
    }
}

}  // namespace

void intr_hostdrv() {
    // CF carries the permission in and is used for an answer on the way out, so it is read before
    // being cleared. If the drive is closed, the cleared ZF says that the call was not for it.
    const bool permitted = cpu_flags() & flag_cf;
    cpu_set_flags(flag_cf | flag_zf, false);
    if (!hostdrv.is_open) return;

    const far_pointer stack{guest::bp, guest::ss};
    auto frame = stack.read<register_frame>();
    const outcome result = serve_call(frame, permitted);
    cpu_set_flags(flag_zf, result != not_ours);
    // The frame is a copy, so returning here leaves the caller's registers and flags on the stack
    // untouched.
    if (result == not_ours || result == ignored) return;

    if (result != value_in_ax) frame.ax = static_cast<uint16_t>(result);
    // The caller finds its error in the saved flags, while the processor's own flags speak to the
    // driver.
    set_bits(frame.flags, flag_cf, result != success && result != value_in_ax);
    stack.write(frame);
}
