// Reading members of ZIP archives: stored or deflated, on one disk, named case-sensitively.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "support/host/file.h"

// Where a member's data lies in its archive.
struct zip_member {
    uint64_t data_offset;
    uint32_t packed_size;
    uint32_t size;
    bool deflated;
};

std::optional<zip_member> zip_find_member(const hostfile& archive, std::string_view name);

// Unpacks a deflated member piece by piece.
class zip_inflater {
public:
    explicit zip_inflater(const zip_member& member);
    ~zip_inflater();

    // Reads from any position; going back starts the decoder again. Corrupt data ends the member early.
    size_t read(const hostfile& archive, uint64_t position, byte_span buffer);

private:
    struct decoder;
    size_t inflate_next(const hostfile& archive, byte_span buffer);

    zip_member member_;
    std::unique_ptr<decoder> decoder_;
};
