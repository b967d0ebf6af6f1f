// What the fuzzers' subjects are made of. scripts/fuzz runs them.
//
// An input is not a file but a recipe: a run of choices, numbers and pieces of data that a subject turns into
// a damaged file or a guest's doings. Any bytes make a recipe, so few runs are lost at a signature check.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "tests/harness/files.h"

// Past its end, everything is 0 or empty.
class fuzz_input {
public:
    explicit fuzz_input(byte_view bytes) : reader_(bytes) {}

    bool has_more() const { return reader_.left() > 0; }
    uint8_t byte() { return reader_.read<uint8_t>(); }
    uint16_t word() { return reader_.read<uint16_t>(); }
    bool flag() { return byte() & 1; }
    byte_view bytes(size_t count) { return reader_.take(count); }
    byte_view piece() { return bytes(byte()); }
    byte_view rest() { return bytes(reader_.left()); }

    // Mostly small, or at the edge of a width.
    uint32_t number();

    template <typename T, size_t Count>
    const T& one_of(const T (&choices)[Count]) {
        return choices[byte() % Count];
    }

    // A place in `size` bytes, more often near the start, where the headers are.
    size_t offset_in(size_t size);

    // Overwrites a field of 1, 2 or 4 bytes.
    void edit(byte_span bytes);

    // A few such edits, and sometimes the end cut off.
    byte_vector damaged(byte_vector file);

private:
    byte_reader reader_;
};

using seed_list = std::vector<byte_vector>;

// Defining one adds it to the program. It is named as its file.
struct fuzz_subject {
    fuzz_subject(std::string_view name, void (*run)(fuzz_input&), seed_list (*seeds)());

    void (*run)(fuzz_input&);
    seed_list (*seeds)();
};

// For a subject whose first byte chooses among `kinds`: for each, the recipe that does no harm and one of
// `length` bytes of noise.
seed_list seeds_for_kinds(unsigned kinds, size_t length);

// The bytes, followed by the text.
byte_vector seed_of(byte_vector bytes, std::string_view text);

// Ends the program with a finding unless the condition holds.
void require(bool condition, std::string_view promise);

// From now on it is a finding when the emulator opens a file outside this folder.
void confine_files_to(std::string_view folder);

// The program's folder, for subjects that need no machine.
const temp_folder& program_folder();
