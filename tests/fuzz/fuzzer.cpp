// libFuzzer's way in. It leaves alone arguments that start with two dashes:
//
//   --subject=NAME   what to fuzz
//   --seeds=FOLDER   first write the subject's seeds there
#include "tests/fuzz/fuzzer.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <map>

#include "support/bits.h"
#include "support/files.h"
#include "support/path.h"
#include "tests/harness/memory_host.h"

namespace {

const fuzz_subject* chosen_subject;
std::string permitted_folder;

std::map<std::string_view, const fuzz_subject*>& subjects() {
    static std::map<std::string_view, const fuzz_subject*> by_name;
    return by_name;
}

std::string_view option_value(std::span<char*> arguments, std::string_view prefix) {
    for (const std::string_view argument : arguments) {
        if (argument.starts_with(prefix)) return argument.substr(prefix.size());
    }
    return {};
}

// A guest may format a disk whose header claims terabytes. The host's disk is full before that.
void limit_file_size() {
    constexpr rlimit limit{96 * megabyte, 96 * megabyte};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

uint32_t fuzz_input::number() {
    const uint8_t form = byte();
    const unsigned low_bits = bit_field(form, 0, 5);
    switch (form >> 5) {
    case 0: return low_bits;
    case 1: return low_bits % 4;
    case 2: return byte();
    case 3: return bit(low_bits);
    case 4: return bit(low_bits) - 1;
    case 5: return ~low_bits;
    case 6: return word();
    default: return reader_.read<uint32_t>();
    }
}

size_t fuzz_input::offset_in(size_t size) {
    constexpr size_t reaches[] = {64, 1024, SIZE_MAX};
    const size_t reach = std::min(size, one_of(reaches));
    const size_t offset = reach > UINT16_MAX ? reader_.read<uint32_t>() : word();
    return reach > 0 ? offset % reach : 0;
}

void fuzz_input::edit(byte_span bytes) {
    size_t offset = offset_in(bytes.size());
    // Between empty buffers, the fields lie around whatever is not 0.
    if (const uint8_t spread = byte(); spread >= 0xA0) {
        const size_t next_used = text_of_bytes(bytes).find_first_not_of('\0', offset);
        offset = std::min(next_used, bytes.size()) + (spread - 0xC0);
    }
    const byte_span field = clipped(bytes, offset, one_of({1, 1, 2, 4}));
    const uint32_t value = number();
    std::ranges::copy(bytes_of(value).first(field.size()), field.begin());
}

byte_vector fuzz_input::damaged(byte_vector file) {
    const uint8_t harm = byte();
    for (unsigned edits = harm % 8; edits > 0; --edits) edit(file);
    if (harm >= 0xE0) file.resize(offset_in(file.size()));
    return file;
}

fuzz_subject::fuzz_subject(std::string_view name, void (*run_input)(fuzz_input&), seed_list (*make_seeds)())
    : run(run_input), seeds(make_seeds) {
    subjects()[name] = this;
}

seed_list seeds_for_kinds(unsigned kinds, size_t length) {
    seed_list seeds;
    for (unsigned kind = 0; kind < kinds; ++kind) {
        seeds.push_back({low_byte(kind)});
        seeds.push_back(noise_bytes(length, kind));
        seeds.back().front() = kind;
    }
    return seeds;
}

byte_vector seed_of(byte_vector bytes, std::string_view text) {
    append_bytes(bytes, bytes_of_text(text));
    return bytes;
}

void require(bool condition, std::string_view promise) {
    if (condition) return;
    std::cerr << "Broken promise: " << promise << std::endl;
    std::abort();
}

void confine_files_to(std::string_view folder) {
    permitted_folder = folder;
}

const temp_folder& program_folder() {
    static const temp_folder folder;
    progdir_set(folder.path("program.exe"));
    return folder;
}

// The linker sends the file layer's calls of open() through here. A descriptor opened with O_PATH reads and
// writes nothing: the file layer looks through one at what a path leads to before it opens anything.
extern "C" int __real_open(const char* path, int flags, mode_t mode);
extern "C" int __wrap_open(const char* path, int flags, mode_t mode) {
    const int handle = __real_open(path, flags, mode);
    if (handle >= 0 && !(flags & O_PATH) && !permitted_folder.empty()) {
        const std::string place = std::filesystem::weakly_canonical(path);
        require(place.starts_with(permitted_folder), "files stay in their folder, unlike " + place);
    }
    return handle;
}

// Watching returned frames makes every processor exception slow, and a long quarantine costs fresh pages.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0:quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerInitialize(int* count, char*** values) {
    const std::span arguments(*values, *count);
    const auto found = subjects().find(option_value(arguments, "--subject="));
    if (found == subjects().end()) {
        for (const auto& [name, subject] : subjects()) std::cerr << "--subject=" << name << '\n';
        std::exit(EXIT_FAILURE);
    }
    chosen_subject = found->second;

    if (const std::string_view folder = option_value(arguments, "--seeds="); !folder.empty()) {
        for (unsigned number = 0; const byte_vector& seed : chosen_subject->seeds())
            require(hostfile_save(path_join(folder, "seed" + std::to_string(number++)), seed),
                    "seeds are saved");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    limit_file_size();  // not before now, because libFuzzer takes the signal for itself as it starts
    fuzz_input input({bytes, size});
    try {
        chosen_subject->run(input);
    } catch (const host_aborted&) {
        // The processor has told the user why it cannot go on.
    }
    return 0;
}
