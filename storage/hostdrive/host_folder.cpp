/*
 * Walks DOS paths through a host folder one component at a time. Each step lists the folder
 * reached so far, matches the component against the FCB names derived from the host names, and
 * appends the host name found there. The entry carried along holds the host path of the place
 * reached, and an empty result ends the walk. Creating a file takes the same walk to the parent
 * folder, and accepts a name from the guest only when the lookup finds nothing. Listings are not
 * kept between lookups.
 */
#include "storage/hostdrive/host_folder.h"

#include <algorithm>
#include <set>

#include "machine/core/settings.h"
#include "support/host/codepage.h"
#include "support/host/folder.h"
#include "support/sjis.h"

namespace {

// Bits of `valid_fields`.
constexpr uint32_t valid_size_and_attributes = 0x03;
constexpr uint32_t valid_date = 0x04;
constexpr uint32_t valid_time = 0x08;

// ---- Names that Windows takes for a file in the folder, and for nothing else.
//
// They are judged in UTF-16, as Windows will see them: outside Japan, the second byte of a Shift-JIS
// character can be a backslash.

bool is_device_name(std::u16string_view name) {
    // Windows looks at the part before the first dot, without trailing spaces, so "nul .txt" is
    // judged as NUL. For a stem of spaces alone, npos + 1 wraps to 0 and the whole stem is erased.
    std::u16string stem(name.substr(0, name.find(u'.')));
    stem.erase(stem.find_last_not_of(u' ') + 1);
    for (char16_t& c : stem) c = c < 0x80 ? ascii_upper(c) : c;

    constexpr std::u16string_view devices[] = {u"CON",    u"PRN",    u"AUX",    u"NUL",
                                               u"CLOCK$", u"CONIN$", u"CONOUT$"};
    // Windows takes superscript digits for port numbers too. The stem must have exactly four
    // characters, so COM1 is a device and COM10 is not.
    constexpr std::u16string_view port_numbers = u"0123456789¹²³";
    const bool is_port = stem.size() == 4 && (stem.starts_with(u"COM") || stem.starts_with(u"LPT")) &&
                         port_numbers.find(stem.back()) != port_numbers.npos;
    return is_port || std::ranges::find(devices, stem) != std::end(devices);
}

bool is_ordinary_name(std::u16string_view name) {
    // The first test refuses the empty name, "." and "..", since none of them has a character
    // other than dots and spaces.
    return name.find_first_not_of(u". ") != name.npos && name.find_first_of(u"\\/:") == name.npos &&
           !is_device_name(name);
}

bool is_ordinary_name(std::string_view name) {
    return is_ordinary_name(codepage_decode(codepage::ansi, name));
}

// Whether the guest could ever see the host name. The rest are never opened, not even to be looked at.
bool is_visible_name(std::string_view name) {
    return fcb_from_host_name(name) && is_ordinary_name(name);
}

// ---- Paths

search_entry describe(const folder_entry& found, const fcb_name& name) {
    const date_time& time = found.written;
    search_entry entry{name,
                       true,
                       valid_size_and_attributes | bits_if(time.year != 0, valid_date | valid_time),
                       found.size,
                       found.attributes,
                       time.year,
                       low_byte(time.month),
                       low_byte(time.day),
                       low_byte(time.hour),
                       low_byte(time.minute),
                       low_byte(time.second),
                       0,
                       {}};
    sjis_copy(entry.host_name, found.name);
    return entry;
}

// A path that had to be cut short would name some other file.
std::optional<search_entry> with_host_path(search_entry entry, std::string_view path) {
    if (path.empty() || path.size() >= entry.host_name.size()) return {};
    // Zeroing the array first leaves a terminator behind the path and no remains of the bare name
    // from the listing.
    entry.host_name = {};
    std::ranges::copy(path, entry.host_name.begin());
    return entry;
}

std::optional<search_entry> find_in_folder(const search_entry& folder, const fcb_name& name) {
    const std::vector<search_entry> listing = hostdrv_list_folder(folder.host_path());
    // The listing has dropped later duplicates of a DOS name, so this picks the same file that a
    // search shows to the guest.
    const auto found = std::ranges::find(listing, name, &search_entry::name);
    if (found == listing.end()) return {};
    return with_host_path(*found, path_join(folder.host_path(), found->host_path()));
}

std::optional<search_entry> new_file_in(const search_entry& folder, const fcb_name& name) {
    const std::optional<std::string> host_name = fcb_to_host_name(name);
    if (!host_name || !is_ordinary_name(*host_name)) return {};

    // A file that is not listed under this name may still answer to it, as LONGNA~1.TXT does.
    const std::string path = path_join(folder.host_path(), *host_name);
    if (hostfile_attributes(path)) return {};
    // `exists` stays 0, by which open_or_create_file tells a new file from one to be opened or
    // replaced.
    search_entry entry{};
    entry.name = name;
    return with_host_path(entry, path);
}

}  // namespace

uint16_t search_entry::dos_date() const {
    // Seven bits of year counted from 1980, four of month, five of day: 17 May 1996 gives 16 << 9
    // | 5 << 5 | 17 = 0x20B1.
    return bits_if(valid_fields & valid_date, (year - 1980u) << 9 | month << 5 | day);
}

uint16_t search_entry::dos_time() const {
    // Seconds are stored halved to fit five bits: 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF,
    // which reads back as 13:45:30.
    return bits_if(valid_fields & valid_time, hour << 11 | minute << 5 | second / 2);
}

search_entry hostdrv_made_up_folder(std::string_view name) {
    search_entry folder{};
    folder.name = fcb_padded(name);
    folder.exists = true;
    folder.attributes = file_attribute::directory;
    return folder;
}

std::vector<search_entry> hostdrv_list_folder(std::string_view host_path) {
    std::vector<search_entry> entries;
    std::set<fcb_name> taken;
    folder_entry found;
    const hostdir listing = hostdir_first(machine_config.hdrvroot, host_path, found, is_visible_name);
    for (bool more = listing != nullptr; more; more = hostdir_next(listing, found)) {
        // The dereference relies on is_visible_name as the filter of the listing, which refuses
        // names that have no FCB form.
        const fcb_name name = *fcb_from_host_name(found.name);
        if (taken.insert(name).second) entries.push_back(describe(found, name));
    }
    return entries;
}

std::optional<search_entry> hostdrv_resolve(std::string_view dos_path) {
    // An empty `hdrvroot` makes with_host_path return nothing, so no path resolves.
    std::optional<search_entry> current = with_host_path(hostdrv_made_up_folder(""), machine_config.hdrvroot);
    // "\DIR\FILE.TXT" takes two rounds, one for each separator and the component behind it. A lone
    // separator at the end is accepted, but only behind a folder.
    while (current && !dos_path.empty()) {
        if (!dos_path.starts_with('\\') || !current->is_folder()) return {};
        dos_path.remove_prefix(1);
        if (dos_path.empty()) break;

        const std::string_view component = dos_path.substr(0, sjis_find_char(dos_path, "\\"));
        dos_path.remove_prefix(component.size());
        const std::optional<fcb_name> name = fcb_from_dos_name(component);
        current = name ? find_in_folder(*current, *name) : std::nullopt;
    }
    return current;
}

std::optional<search_entry> hostdrv_resolve_for_creation(std::string_view dos_path) {
    const size_t separator = sjis_find_last_char(dos_path, "\\");
    if (separator == dos_path.npos) return {};
    // The separator is kept so that the parent must be a folder: "\A.TXT\" fails to resolve when
    // A.TXT is a file, while "\A.TXT" would not.
    const std::optional<search_entry> folder = hostdrv_resolve(dos_path.substr(0, separator + 1));
    const std::optional<fcb_name> name = fcb_from_dos_name(dos_path.substr(separator + 1));
    if (!folder || !name) return {};

    const std::optional<search_entry> existing = find_in_folder(*folder, *name);
    return existing ? existing : new_file_in(*folder, *name);
}

bool hostdrv_contains(std::string_view host_path) {
    // With the separator at its end, the root C:\HOST does not match C:\HOSTS\A.TXT.
    const std::string root = path_add_separator(machine_config.hdrvroot);
    if (root.empty() || !host_path.starts_with(root)) return false;

    const std::u16string below = codepage_decode(codepage::ansi, host_path.substr(root.size()));
    // The last component is tested too. A doubled or trailing backslash yields an empty component,
    // which is refused.
    for (size_t start = 0, end = 0; end != below.npos; start = end + 1) {
        end = below.find(u'\\', start);
        if (!is_ordinary_name(below.substr(start, end - start))) return false;
    }
    return true;
}

bool hostdrv_is_writable() {
    constexpr uint8_t guest_may_write = 0x02;
    return machine_config.hdrv_acc & guest_may_write;
}
